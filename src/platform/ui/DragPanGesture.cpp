/*
 * Pans a camera from the event system's per-frame view of the pointers. Update follows the one
 * pointer that is down or just lifted and, once it passes the threshold, hands each step's start
 * and end pixels to Pan, which projects both onto the ground and shifts the transform. The pointer
 * id and the dragging flag carry the gesture from frame to frame.
 */
#include "platform/ui/DragPanGesture.h"

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/CameraGround.h"
#include "platform/ui/EventSystem.h"

#include <algorithm>

namespace rh {

namespace {
// Equals the initial value of pointer_ in the class.
constexpr int kNoPointer = -2;
}

Camera* DragPanGesture::ViewCamera() const {
    if (Camera* c = GetComponent<Camera>())
        return c;
    EventSystem* es = EventSystem::Of(engine());
    return es ? es->MainCamera() : nullptr;
}

void DragPanGesture::OnDisable() {
    pointer_ = kNoPointer;
    dragging_ = false;
}

void DragPanGesture::ClampToLimits() {
    if (!useLimits)
        return;
    Transform& t = transform();
    Vector3 p = t.position();
    // The limits are put in order first, because std::clamp is undefined when low exceeds high.
    // The y of each limit bounds z.
    p.x = std::clamp(p.x, std::min(minPosition.x, maxPosition.x), std::max(minPosition.x, maxPosition.x));
    p.z = std::clamp(p.z, std::min(minPosition.y, maxPosition.y), std::max(minPosition.y, maxPosition.y));
    t.SetPosition(p);
}

void DragPanGesture::Pan(Vector2 from, Vector2 to) {
    Camera* cam = ViewCamera();
    if (!cam)
        return;
    auto a = GroundUnder(*cam, from, groundHeight);
    auto b = GroundUnder(*cam, to, groundHeight);
    if (!a || !b)
        return;
    // Both points come from the unmoved camera. A finger going from ground x 3 to 5 gives -2, so
    // the camera moves against the finger.
    const Vector3 d = (*a - *b) * speed;
    Transform& t = transform();
    t.SetPosition(t.position() + Vector3(d.x, 0.0f, d.z));
    ClampToLimits();
}

void DragPanGesture::Update() {
    EventSystem* es = EventSystem::Of(engine());
    if (!es)
        return;
    int down = 0;
    const EventSystem::Pointer* only = nullptr;
    // A pointer lifted in this frame still counts, so its last movement is panned before the
    // gesture ends below.
    for (const auto& p : es->pointers())
        if (p.down || p.releasedThisFrame) {
            ++down;
            only = &p;
        }
    // Two fingers belong to the pinch; a press on the UI belongs to the UI.
    if (down != 1 || only->pressedOnUi) {
        pointer_ = kNoPointer;
        dragging_ = false;
        return;
    }
    if (pointer_ != only->data.pointerId) {
        pointer_ = only->data.pointerId;
        dragging_ = false;
    }
    const Vector2 now = only->data.position;
    const float threshold = dragThreshold > 0 ? dragThreshold : es->DragThresholdPixels(nullptr);
    if (!dragging_ && Vector2::Distance(now, only->data.pressPosition) >= threshold) {
        dragging_ = true;
        // The first stretch moves the camera too, so the ground stays under the finger from the press on.
        Pan(only->data.pressPosition, now);
    } else if (dragging_ && (only->frameDelta.x != 0 || only->frameDelta.y != 0)) {
        Pan(now - only->frameDelta, now);
    }
    if (!only->down) {
        pointer_ = kNoPointer;
        dragging_ = false;
    }
}

} // namespace rh
