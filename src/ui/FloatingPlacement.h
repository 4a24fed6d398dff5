#pragma once

namespace rh {

class Component;
class GameObject;

// Canvas units a floating panel stands above the point it follows.
inline constexpr float kFloatingPanelRise = 200.0f;

class RectTransform;

// The room floating panels keep to: the hub's folder of floating panels, authored between the counters
// at the top and the bar of buttons at the bottom; none without a hub.
RectTransform* KeepClearArea();

// Puts `panel`'s UI element over the main camera's projection of `anchor`, raised by `rise` canvas
// units, flat on the canvas, then slides it inside KeepClearArea() (never over the HUD, never off the
// screen) where it fits. False (and the panel left where it stood) without an anchor, a camera or a
// UI element to move.
bool ChangePositionPanel(Component& panel, const GameObject* anchor, float rise = kFloatingPanelRise);

} // namespace rh
