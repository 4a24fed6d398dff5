#pragma once

namespace rh {

// save, load, focus-lost, save-status and save-loop.
void RegisterPersistenceCommands();

} // namespace rh
