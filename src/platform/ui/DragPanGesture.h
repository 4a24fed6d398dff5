#pragma once
#include "platform/math/Vector2.h"
#include "platform/reflect/Fields.h"
#include "platform/scene/Component.h"

namespace rh {

class Camera;

// Drag-to-pan for the camera on its object: one pointer dragged over the world (not pressed on UI)
// slides the camera over the ground plane so that the ground under the finger follows it (speed 1),
// once the pointer has moved past the drag threshold. With limits the camera's x and z stay inside
// [minPosition, maxPosition]. Switched off by disabling the component; a drag under way then ends.
class DragPanGesture : public Component {
public:
    float speed = 1.0f;
    float groundHeight = 0.0f;
    float dragThreshold = 0.0f; // pixels; 0 takes the UI's threshold
    bool useLimits = false;
    Vector2 minPosition{-50.0f, -50.0f}; // camera x, z
    Vector2 maxPosition{50.0f, 50.0f};

    void OnDisable() override;
    void Update() override;
    // Moves the camera as a drag from `from` to `to` (pixels) does, within the limits.
    void Pan(Vector2 from, Vector2 to);
    void ClampToLimits();
    bool dragging() const { return dragging_; }

    template <class V> static void Fields(V& v) {
        v("speed", &DragPanGesture::speed);
        v("groundHeight", &DragPanGesture::groundHeight);
        v("dragThreshold", &DragPanGesture::dragThreshold);
        v("useLimits", &DragPanGesture::useLimits);
        v("minPosition", &DragPanGesture::minPosition);
        v("maxPosition", &DragPanGesture::maxPosition);
    }

private:
    Camera* ViewCamera() const;
    int pointer_ = -2; // the pointer being followed; none is -2 (the mouse is -1)
    bool dragging_ = false;
};

} // namespace rh
