#pragma once

namespace rh {

// Registers the UI widgets and camera gestures under their class names. Safe to call more than once.
void RegisterUiComponents();

} // namespace rh
