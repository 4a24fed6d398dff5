#pragma once

namespace rh {

class Component;
class GameObject;

// Canvas units a floating panel stands above the point it follows.
inline constexpr float kFloatingPanelRise = 200.0f;

// Puts `panel`'s UI element over the main camera's projection of `anchor`, raised by `rise` canvas
// units, flat on the canvas. False (and the panel left where it stood) without an anchor, a camera or a
// UI element to move.
bool ChangePositionPanel(Component& panel, const GameObject* anchor, float rise = kFloatingPanelRise);

} // namespace rh
