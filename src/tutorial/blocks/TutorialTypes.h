#pragma once

namespace rh {

// Registers this folder's component types with the type registry. Safe to call twice: the registry keeps
// the first registration of a name.
void RegisterTutorialTypes();

} // namespace rh
