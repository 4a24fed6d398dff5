#pragma once

namespace rh {

// Registers the navigation subsystem's components (and the engine's navigation modifier, which authored
// scenes place beside them). Safe to call more than once.
void RegisterNavigationTypes();

} // namespace rh
