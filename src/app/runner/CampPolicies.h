#pragma once
#include "app/runner/AutoplayPolicy.h"

namespace rh {

// Taps every container and path block that may be tapped and presses the open button of the panel that
// appears when the panel says its requirements are met (a gate is thus opened as soon as the camp can pay
// for it). Containers behind a closed path block cannot be tapped, as for a player.
class OpenContainersPolicy final : public AutoplayPolicy {
public:
    std::string Step(Runner& runner) override;
    std::string Name() const override { return "open"; }
};

// Grows the camp: when no craft runs, starts the lowest-level camp item that can rise, is below
// `maxLevel` and can be paid in full (the train has a policy of its own). With `spareGoal` it pays only out
// of what the level's goal (the train, the path blocks) does not still need.
class CampCraftPolicy final : public AutoplayPolicy {
public:
    CampCraftPolicy(int maxLevel, bool spareGoal, std::string name)
        : maxLevel_(maxLevel), spareGoal_(spareGoal), name_(std::move(name)) {}
    std::string Step(Runner& runner) override;
    std::string Name() const override { return name_; }

private:
    int maxLevel_;
    bool spareGoal_;
    std::string name_;
};

} // namespace rh
