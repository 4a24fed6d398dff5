#pragma once

namespace rh {

// settings, sounds, events: the player's switches and what the sound and analytics services were asked.
void RegisterServicesCommands();

} // namespace rh
