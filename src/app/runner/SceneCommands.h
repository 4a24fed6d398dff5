#pragma once

namespace rh {

// scene: which scene plays, the level index the preferences hold, the level already answered.
void RegisterSceneCommands();

} // namespace rh
