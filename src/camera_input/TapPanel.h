#pragma once
#include "core/MainRefs.h"
#include "platform/math/Vector2.h"
#include "platform/ui/PointerEvents.h"

namespace rh {

// The full-screen transparent layer under every panel through which taps reach the world. A click on
// it that did not end a drag becomes a ray from the main camera into the scene, and the object hit
// decides what happens. Drags on it belong to the camera's pan gesture; handling them only marks the
// pointer as dragging so that the release is not a tap.
class TapPanel : public MainRefs, public IPointerClickHandler, public IDragHandler {
public:
    // Every layer but 2, 9 and 10: those colliders let the ray pass to what lies behind.
    static constexpr int kTapMask = -1541;
    static constexpr float kTapReach = 100.0f;

    void OnPointerClick(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

    // The world tap at `screen` (pixels): ray, then the reactions of the object hit. Returns that
    // object, or null when the ray hit nothing. Also the runner's way to the world when no UI is shown.
    static GameObject* TapWorld(Vector2 screen);
    // What the current game's latest world tap hit (gone once that object is), for the runner's report.
    static Ref<GameObject>& LastTapped();
};

} // namespace rh
