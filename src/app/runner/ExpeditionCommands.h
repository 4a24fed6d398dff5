#pragma once

#include <string>

namespace rh {

// Presses the hub's expedition button, sets the panel's slider to `count` and presses OK, as a player
// does; the problem in words when that cannot be done (the panel's maximum goes to `offered`).
std::string SendExpeditionThroughPanel(int count, int* offered = nullptr);

// expedition, vehicles, call-plane, bonus: sending survivors away as the expedition panel does, and where the
// vehicles are.
void RegisterExpeditionCommands();

} // namespace rh
