#pragma once

namespace rh {

// Registers the camera and touch-input components. Safe to call more than once.
void RegisterCameraInputTypes();

} // namespace rh
