#pragma once

namespace rh {

// craft, tap, open and camp.
void RegisterEconomyCommands();

} // namespace rh
