#pragma once
#include "app/runner/AutoplayPolicy.h"

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace rh {

class Runner;

// Plays a level without a player, the way a player glancing at the camp every few seconds would: it
// presses only what the panels offer. What it does is decided by a list of policies (AutoplayPolicy), tried
// in order each round; docs/runner.md tells the default list.
class AutoplayBot {
public:
    // The default policies, in their order of priority.
    AutoplayBot();
    explicit AutoplayBot(std::vector<std::unique_ptr<AutoplayPolicy>> policies);

    // One decision round; returns a line describing what it did, empty when nothing.
    std::string Step(Runner& runner);
    // "survivors 4 (3 busy) | Store 12/30 ... | Workbench 2 ..."
    static std::string Progress(Runner& runner);
    // Plays `seconds` of game time, deciding every 5 s, and prints what it does and the progress every
    // 30 s, then how many moves each policy made.
    void Play(Runner& runner, double seconds, std::ostream& out);

    const std::vector<std::unique_ptr<AutoplayPolicy>>& policies() const { return policies_; }

    // Called by Play after every step with the seconds played so far; false ends the play there (the
    // economy report samples the camp through it and stops at the win).
    std::function<bool(double played)> watch;

private:
    std::vector<std::unique_ptr<AutoplayPolicy>> policies_;
    std::map<std::string, int> moves_; // per policy name
};

// The policies the bot plays with unless told otherwise, highest priority first.
std::vector<std::unique_ptr<AutoplayPolicy>> DefaultAutoplayPolicies();

} // namespace rh
