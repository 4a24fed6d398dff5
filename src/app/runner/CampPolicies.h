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

// Grows the camp: when no craft runs, starts the lowest-level camp item that can rise and is below
// `maxLevel` (the train and the skills have policies of their own). A cap keeps the camp from spending for
// ever what the level's goal needs stored.
class CampCraftPolicy final : public AutoplayPolicy {
public:
    explicit CampCraftPolicy(int maxLevel, std::string name) : maxLevel_(maxLevel), name_(std::move(name)) {}
    std::string Step(Runner& runner) override;
    std::string Name() const override { return name_; }

private:
    int maxLevel_;
    std::string name_;
};

} // namespace rh
