#pragma once

namespace rh {

// train and end-level: the escape train's state and the level-complete button.
void RegisterTrainCommands();

} // namespace rh
