#pragma once
#include <string>

namespace rh {

class Runner;

// One concern of the autoplay bot (finishing the level, keeping the camp growing, opening what can be
// opened). Each round the bot asks its policies in order; the first that makes a move ends the round, so
// the order of the list is the order of priorities.
class AutoplayPolicy {
public:
    virtual ~AutoplayPolicy() = default;
    // One decision: the move made, as a short line for the log ("open Wrecked Car"), or empty when this
    // policy has nothing to do now.
    virtual std::string Step(Runner& runner) = 0;
    // A word or two for the summary line of the bot's moves.
    virtual std::string Name() const = 0;
};

} // namespace rh
