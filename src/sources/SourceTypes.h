#pragma once

namespace rh {

// Registers the resource sources, the loot containers, their tap handler helpers and the opening badge
// with the type registry. Safe to call twice.
void RegisterSourceTypes();

} // namespace rh
