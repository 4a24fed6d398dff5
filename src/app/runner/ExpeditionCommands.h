#pragma once

namespace rh {

// expedition, vehicles: sending survivors away as the expedition panel does, and where the vehicles are.
void RegisterExpeditionCommands();

} // namespace rh
