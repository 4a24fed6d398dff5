#pragma once
#include "platform/input/Input.h"

namespace rh {

class Camera;

// Moves the main camera over the ground (the plane y = 0): a mouse or one-finger drag pans it so the
// ground point under the pointer stays under the pointer; the wheel and a two-finger pinch zoom along
// the view, between kMinHeight and kMaxHeight above the ground. A press that moves less than
// kDragThreshold pixels is a tap and leaves the camera alone.
class CameraDrag {
public:
    static constexpr float kDragThreshold = 6.0f; // pixels
    static constexpr float kMinHeight = 8.0f;
    static constexpr float kMaxHeight = 70.0f;
    static constexpr float kWheelStep = 0.88f; // distance factor per wheel step

    // `pointerBlocked`: the UI has the pointer this frame, so nothing pans.
    void Apply(const Input& input, Camera& camera, bool pointerBlocked);

private:
    void Pan(Camera& camera, Vector2 from, Vector2 to);
    void Zoom(Camera& camera, float factor);

    bool pressed_ = false;
    bool dragging_ = false;
    Vector2 pressAt_;
    int finger_ = -1;
};

} // namespace rh
