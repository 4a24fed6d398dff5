#pragma once

namespace rh {

// Registers every component and asset type of the game with the type registry. Safe to call twice.
void RegisterGameTypes();

} // namespace rh
