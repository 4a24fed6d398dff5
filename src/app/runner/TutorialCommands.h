#pragma once

namespace rh {

// tutorial: where the level's lesson stands, so that a script can play it with click and tap.
void RegisterTutorialCommands();

} // namespace rh
