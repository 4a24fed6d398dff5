// The autoplay bot's list of policies: asked in order each round, the first that moves ends the round,
// and later policies are not asked.
#include "../ui/FirstLevelTest.h"
#include "app/runner/AutoplayBot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace rh::test {
namespace {

// Answers a fixed move and counts how often it was asked.
class ScriptedPolicy final : public AutoplayPolicy {
public:
    ScriptedPolicy(std::string name, std::string move, int& asked)
        : name_(std::move(name)), move_(std::move(move)), asked_(asked) {}
    std::string Step(Runner&) override {
        ++asked_;
        return move_;
    }
    std::string Name() const override { return name_; }

private:
    std::string name_, move_;
    int& asked_;
};

using AutoplayPolicies = FirstLevelTest;

TEST_F(AutoplayPolicies, TheFirstPolicyThatMovesEndsTheRound) {
    struct Case {
        const char* name;
        std::vector<std::string> moves; // per policy, in order
        std::string line;               // what the round reports
        std::vector<int> asked;         // how often each policy was asked
    };
    const Case cases[] = {
        {"the first moves", {"a", "b", "c"}, "bot: a", {1, 0, 0}},
        {"a later one moves", {"", "b", "c"}, "bot: b", {1, 1, 0}},
        {"nobody moves", {"", "", ""}, "", {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> asked(c.moves.size(), 0);
        std::vector<std::unique_ptr<AutoplayPolicy>> list;
        for (std::size_t i = 0; i < c.moves.size(); ++i)
            list.push_back(std::make_unique<ScriptedPolicy>("p" + std::to_string(i), c.moves[i], asked[i]));
        AutoplayBot bot(std::move(list));
        EXPECT_EQ(bot.Step(*runner), c.line);
        EXPECT_EQ(asked, c.asked);
    }
}

} // namespace
} // namespace rh::test
