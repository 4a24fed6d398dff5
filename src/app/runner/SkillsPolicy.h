#pragma once
#include "app/runner/AutoplayPolicy.h"

#include <set>

namespace rh {

// Buys the survivors' shared skills through the skills panel, the lowest skill first, with the food the
// goal does not still need (the train's food load). A skill the panel refuses (the medical centre is too
// low for it, say) is not asked for again until the camp has changed (a craft finished).
class SkillsPolicy final : public AutoplayPolicy {
public:
    std::string Step(Runner& runner) override;
    std::string Name() const override { return "skills"; }

private:
    std::set<int> refused_; // skills the panel refused since `craftsSeen_`
    int craftsSeen_ = -1;   // the camp's sum of levels when they were refused
};

} // namespace rh
