#pragma once
#include "app/runner/AutoplayPolicy.h"

namespace rh {

// A prompt that covers the screen (the rating prompt) is answered first, as a player closes it to go on
// playing: "later".
class PromptsPolicy final : public AutoplayPolicy {
public:
    std::string Step(Runner& runner) override;
    std::string Name() const override { return "prompts"; }
};

// The level's goal, last step: presses the level-complete panel's button once the panel is shown.
class EndLevelPolicy final : public AutoplayPolicy {
public:
    std::string Step(Runner& runner) override;
    std::string Name() const override { return "end level"; }
};

// The level's goal: the escape train. When no craft runs it builds the next car that is not built (or
// the camp item the car waits on first), and loads the fillings of the built cars through the loading
// panel as soon as the camp holds a useful amount of fuel or food. The parts come by themselves once
// their containers are open (the open policy): survivors fetch them into the train storage.
class TrainPolicy final : public AutoplayPolicy {
public:
    std::string Step(Runner& runner) override;
    std::string Name() const override { return "train"; }
};

} // namespace rh
