#pragma once
#include <string>

namespace rh {

class Runner;

// The autoplay bot's answer to the level's lesson, given as a player would give it: it presses what the
// current step points at on the screen (through the UI, as a finger), taps the world object it points
// at, orders open the container a step waits for, and otherwise lets the camp work. Returns what it did
// (empty when it only waits); nothing while no lesson step plays.
std::string AnswerLessonStep(Runner& runner);
// True while a lesson step plays: the bot answers the lesson before it plays freely.
bool LessonPlaying();

} // namespace rh
