#pragma once

namespace rh {

// open-block and blocks: the gates and rubble that close parts of the level.
void RegisterBlockCommands();

} // namespace rh
