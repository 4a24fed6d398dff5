#pragma once

namespace rh {

// Registers the resource sources, the loot containers, the tap handler and its helpers with the type
// registry. Safe to call twice.
void RegisterSourceTypes();

} // namespace rh
