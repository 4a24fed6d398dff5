/*
 * Turns wheel steps and the changing distance between two fingers into a zoom factor each frame.
 * Zoom then either scales an orthographic camera's size or slides this object along its view ray,
 * toward or away from the ground point it looks at.
 */
#include "platform/ui/PinchZoomGesture.h"

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

namespace rh {

Camera* PinchZoomGesture::ViewCamera() const {
    if (Camera* c = GetComponent<Camera>())
        return c;
    EventSystem* es = EventSystem::Of(engine());
    return es ? es->MainCamera() : nullptr;
}

void PinchZoomGesture::Zoom(float factor) {
    // Written as a negation so that NaN is refused too.
    if (!(factor > 0.0f) || !std::isfinite(factor))
        return;
    factor = std::pow(factor, speed);
    Camera* cam = ViewCamera();
    if (cam && cam->orthographic) {
        cam->orthographicSize = std::clamp(cam->orthographicSize * factor, minSize, maxSize);
        return;
    }
    Transform& t = transform();
    const Vector3 p = t.position();
    const float above = p.y - groundHeight;
    const Vector3 f = t.forward();
    if (!(above > 0.0f) || f.y > -1e-4f)
        return; // not looking down at the ground
    // f.y is negative here, so the ray length is positive: 20 above the ground with f.y -0.5 gives
    // 40.
    const Vector3 focus = p + f * (-above / f.y);
    const float height = std::clamp(above * factor, minHeight, maxHeight);
    // Scaling the whole offset by the clamped height ratio keeps the focus fixed: a height going
    // from 20 to 10 halves the distance to it.
    t.SetPosition(focus + (p - focus) * (height / above));
}

void PinchZoomGesture::Update() {
    EventSystem* es = EventSystem::Of(engine());
    if (!es)
        return;
    if (es->wheelDelta() != 0.0f && !es->IsPointerOverGameObject(kMousePointer))
        Zoom(std::pow(wheelStep, es->wheelDelta()));
    const EventSystem::Pointer* fingers[2] = {nullptr, nullptr};
    int n = 0;
    for (const auto& p : es->pointers())
        if (p.down) {
            if (n < 2)
                fingers[n] = &p;
            // Counts past two, so a third finger stops the zoom instead of being ignored.
            ++n;
        }
    if (n != 2 || fingers[0]->pressedOnUi || fingers[1]->pressedOnUi)
        return;
    const Vector2 a = fingers[0]->data.position, b = fingers[1]->data.position;
    const float now = Vector2::Distance(a, b);
    // Taking off this frame's movement gives the earlier distance. Fingers going from 80 to 100
    // apart give 0.8, which comes closer.
    const float before = Vector2::Distance(a - fingers[0]->frameDelta, b - fingers[1]->frameDelta);
    if (now > 1.0f && before > 1.0f && now != before)
        Zoom(before / now);
}

} // namespace rh
