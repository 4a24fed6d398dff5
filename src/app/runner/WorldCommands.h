#pragma once

namespace rh {

// trade and checkpoint: the checkpoint's market, used through its panel as a player would.
void RegisterWorldCommands();

} // namespace rh
