#pragma once
#include <ostream>
#include <string>

namespace rh {

class Runner;

// Plays a level without a player: keeps one craft job running (the lowest-level item that can still rise
// and is not waiting on a prerequisite) and orders the opening of containers whose requirements are met.
// It asks only what the panels would show, so it is also a check that a level can be played through.
class AutoplayBot {
public:
    // One decision round; returns a line describing what it started, empty when nothing.
    std::string Step(Runner& runner);
    // "survivors 4 (3 busy) | Store 12/30 ... | Workbench 2 ..."
    static std::string Progress(Runner& runner);
    // Plays `seconds` of game time, deciding every 5 s as a player glancing at the camp would, and prints
    // what it does and the progress every 30 s.
    void Play(Runner& runner, double seconds, std::ostream& out);

private:
    int crafts_ = 0;
    int openings_ = 0;
};

} // namespace rh
