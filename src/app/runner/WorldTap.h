#pragma once

#include <string>

namespace rh {

class GameObject;
class Runner;

// A touch on the screen where the world object `target` stands, through the UI's event system and the
// world's tap layer as a finger's touch goes: fails, saying why, when the object is off the screen, a
// panel covers it, or the touch hits something else.
bool TapObjectOnScreen(Runner& r, GameObject& target, const std::string& path);

} // namespace rh
