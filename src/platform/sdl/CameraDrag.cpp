/*
 * Turns one frame of wheel, touch or mouse input into a camera move. Apply handles the wheel
 * first, then a pinch, and otherwise follows a single press through pressed and dragging states
 * kept between frames. Pan and Zoom both work from points on the ground plane and do nothing when
 * the view does not reach it.
 */
#include "platform/sdl/CameraDrag.h"

#include "platform/render/Camera.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace rh {

namespace {
std::optional<Vector3> GroundUnder(const Camera& camera, Vector2 screen) {
    Ray r = camera.ScreenPointToRay({screen.x, screen.y, 0.0f});
    if (r.direction.y > -1e-4f)
        return std::nullopt; // looking at or above the horizon
    // Solves origin.y + t * direction.y = 0: from height 20 with direction.y -0.5, t is 40.
    float t = -r.origin.y / r.direction.y;
    return r.origin + r.direction * t;
}
} // namespace

void CameraDrag::Pan(Camera& camera, Vector2 from, Vector2 to) {
    auto a = GroundUnder(camera, from), b = GroundUnder(camera, to);
    if (!a || !b)
        return;
    Transform& t = camera.transform();
    // Shifting the camera by a - b puts the ground point that was under `from` under `to`; height
    // is untouched.
    Vector3 d = *a - *b;
    t.SetPosition(t.position() + Vector3(d.x, 0.0f, d.z));
}

void CameraDrag::Zoom(Camera& camera, float factor) {
    Transform& t = camera.transform();
    Vector3 p = t.position();
    if (!(p.y > 0.0f) || !(factor > 0.0f))
        return;
    Vector3 f = t.forward();
    if (f.y > -1e-4f)
        return;
    // The offset from the point looked at is scaled, so that point stays centred. At height 10 a
    // factor of 0.5 asks for 5, is clamped to 8, and scales the offset by 0.8.
    Vector3 focus = p + f * (-p.y / f.y);
    float height = std::clamp(p.y * factor, kMinHeight, kMaxHeight);
    t.SetPosition(focus + (p - focus) * (height / p.y));
}

void CameraDrag::Apply(const Input& input, Camera& camera, bool pointerBlocked) {
    if (input.wheelDelta() != 0.0f && !pointerBlocked)
        Zoom(camera, std::pow(kWheelStep, input.wheelDelta()));

    auto touches = input.touches();
    if (touches.size() >= 2) {
        // Pinch: the ratio of the fingers' distance before and after this frame's moves.
        const Touch &a = touches[0], &b = touches[1];
        float now = Vector2::Distance(a.position, b.position);
        float before = Vector2::Distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
        if (now > 1.0f && before > 1.0f && now != before)
            Zoom(camera, before / now);
        // Forgetting the press makes a finger left over from the pinch start a new one.
        pressed_ = dragging_ = false;
        finger_ = -1;
        return;
    }

    std::optional<Vector2> position, delta;
    bool held = false;
    if (touches.size() == 1) {
        const Touch& t = touches[0];
        held = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
        if (t.fingerId != finger_) {
            finger_ = t.fingerId;
            pressed_ = false;
        }
        position = t.position;
        delta = t.deltaPosition;
    } else {
        finger_ = -1;
        held = input.GetMouseButton(0);
        position = input.mousePosition();
        delta = input.mouseDelta();
    }
    if (!held) {
        pressed_ = dragging_ = false;
        return;
    }
    if (!pressed_) {
        // Checked only when a press begins, so a drag under way continues across UI.
        if (pointerBlocked)
            return;
        pressed_ = true;
        dragging_ = false;
        // The position before this frame's move, so that move counts towards the threshold.
        pressAt_ = *position - *delta;
    }
    if (!dragging_ && Vector2::Distance(*position, pressAt_) >= kDragThreshold)
        dragging_ = true;
    if (dragging_ && (delta->x != 0.0f || delta->y != 0.0f))
        Pan(camera, *position - *delta, *position);
}

} // namespace rh
