/*
 * Turns touches into two shared inputs: a stick on the left third of the screen and a drag on the
 * right third. Each Update copies the current touches, picks an index for either side and then
 * acts on the phase of the picked touch. The results go into a Values object held by the engine
 * context, where other code can read them. On devices that are not handheld, the mouse drives the
 * left stick as well.
 */
#include "camera_input/LeftRightStick.h"

#include "platform/engine/Engine.h"
#include "platform/math/Mathf.h"
#include "platform/services/ServiceLocator.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

#include <cmath>

namespace rh {

LeftRightStick::Values& LeftRightStick::Shared() {
    return EngineContext::Current().Local<Values>();
}

Vector2 LeftRightStick::Screen() const {
    EventSystem* es = EventSystem::Of(engine());
    // Without an event system a fixed size stands in, so the zones can still be worked out.
    return es ? es->ScreenSize() : Vector2(540, 960);
}

void LeftRightStick::Start() {
    Values& v = Shared();
    // A value of -1 means that no touch is held on that side.
    v.i1 = v.i2 = -1;
    const Vector2 s = Screen();
    // Whole pixels: a width of 1000 gives zones of 333. With a height of 1000 the left zone ends
    // at 820.
    stickWidth = static_cast<float>(static_cast<int>(s.x) / 3);
    stickUpMargin = s.y - 0.18f * s.y;
    compTest = !Services().device().isHandheld();
}

// Moves the knob to the touch, keeps it inside the ring and returns its offset as a share of the
// radius, from -1 to 1 on each axis.
Vector2 LeftRightStick::SetStickLeftPointPosition(Vector2 screenPos) {
    RectTransform* knob = stickLeftPointTr.Get();
    if (!knob)
        return {};
    knob->SetScreenPosition(screenPos);
    // The knob is laid out in the ring's space, centred on the ring: its anchored position is its offset.
    Vector2 p = knob->anchoredPosition;
    dist = p.Magnitude();
    if (dist > r) {
        // atan covers only the right half, so PI is added for a negative x. With r = 25 and an
        // offset of (-30, 40), the length 50 is too long; the knob goes to (-15, 20) and the
        // result is (-0.6, 0.8).
        const float angle = std::atan(p.y / p.x) + (p.x < 0 ? Mathf::PI : 0.0f);
        p = {r * std::cos(angle), r * std::sin(angle)};
        knob->anchoredPosition = p;
        dist = r;
    }
    return {Mathf::Clamp(p.x / r, -1.0f, 1.0f), Mathf::Clamp(p.y / r, -1.0f, 1.0f)};
}

// Lets go of the touch and zeroes every left-hand value, so no movement lingers after the finger
// is lifted.
void LeftRightStick::ReleaseLeft() {
    Values& v = Shared();
    v.i1 = -1;
    v.notAnyMove = false;
    touchPoint = v.touchDiff = v.deltaPositionLeft = v.remapedLeftTouchDiff = {};
    if (RectTransform* knob = stickLeftPointTr.Get())
        knob->anchoredPosition = {};
    dist = 0.0f;
}

void LeftRightStick::CompTest() {
    if (!compTest)
        return;
    const Input& in = Input::Main();
    if (in.GetMouseButton(0))
        Shared().remapedLeftTouchDiff = SetStickLeftPointPosition(in.mousePosition());
    else if (in.GetMouseButtonUp(0))
        ReleaseLeft();
}

void LeftRightStick::Update() {
    CompTest();
    Values& v = Shared();
    int& i1 = v.i1;
    int& i2 = v.i2;
    const Input& in = Input::Main();
    touchArr.assign(in.touches().begin(), in.touches().end());
    const float width = Screen().x;
    for (int i = 0; i < static_cast<int>(touchArr.size()); ++i) {
        const Vector2 p = touchArr[static_cast<size_t>(i)].position;
        // If several touches lie in the zone, the last one wins. A touch that later slides out of
        // the zone keeps its index, so the stick goes on following it.
        if (p.x < stickWidth && p.y < stickUpMargin)
            i1 = i;
        if (p.x > width - stickWidth)
            i2 = i;
        if (p.x >= stickWidth && p.x <= width - stickWidth && i1 < 0 && i2 < 0)
            v.notAnyMove = false;
    }
    // The index may come from an earlier frame with more touches, hence the upper bound.
    if (i1 >= 0 && i1 < static_cast<int>(touchArr.size())) {
        const Touch& t = touchArr[static_cast<size_t>(i1)];
        if (t.phase == TouchPhase::Began)
            touchPoint = t.position;
        else if (t.phase == TouchPhase::Moved)
            v.remapedLeftTouchDiff = SetStickLeftPointPosition(t.position);
        else if (t.phase == TouchPhase::Ended)
            ReleaseLeft();
    }
    if (i2 >= 0 && i2 < static_cast<int>(touchArr.size())) {
        const Touch& t = touchArr[static_cast<size_t>(i2)];
        if (t.phase == TouchPhase::Moved) {
            // The right side passes on the raw movement of the touch, with no ring or scaling.
            v.deltaPositonRight = t.deltaPosition;
        } else if (t.phase == TouchPhase::Ended) {
            i2 = -1;
            v.notAnyMove = false;
            v.deltaPositonRight = {};
        }
    }
}

} // namespace rh
