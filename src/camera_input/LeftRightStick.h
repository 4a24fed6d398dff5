#pragma once
#include "platform/input/Input.h"
#include "platform/math/Vector2.h"
#include "platform/reflect/Fields.h"
#include "platform/scene/Component.h"
#include "platform/ui/RectTransform.h"

#include <vector>

namespace rh {

class RectTransform;

// A self-contained pair of virtual sticks: a finger in the left third of the screen (below its top 18 %)
// drives a knob inside a ring, a finger in the right third gives a look delta. The results are shared
// values; nothing else in the game reads them.
class LeftRightStick : public Component {
public:
    Ref<RectTransform> stickLeftPointTr; // the knob, a child of the ring centred on it
    Ref<RectTransform> stickLeftRingTr;
    Vector2 touchPoint;
    static inline Vector2 touchDiff;
    static inline Vector2 remapedLeftTouchDiff;
    static inline Vector2 rotXY;
    static inline int i1 = -1;
    static inline int i2 = -1;
    float dist = 0.0f;
    std::vector<Touch> touchArr;
    static inline bool notAnyMove = false;
    float stickWidth = 0.0f;
    float stickUpMargin = 0.0f;
    static inline bool enableRotation = true;
    static inline bool enableTranslation = true;
    static inline Vector2 deltaPositonRight;
    static inline Vector2 deltaPositionLeft;
    float r = 100.0f;
    bool compTest = false;

    void Start() override;
    void Update() override;
    // Puts the knob at `screenPos`, kept within r of the ring's centre; the knob's offset per axis in -1..1.
    Vector2 SetStickLeftPointPosition(Vector2 screenPos);

    template <class V> static void Fields(V& v) {
        v("stickLeftPointTr", &LeftRightStick::stickLeftPointTr);
        v("stickLeftRingTr", &LeftRightStick::stickLeftRingTr);
        v("r", &LeftRightStick::r);
        v("touchPoint", &LeftRightStick::touchPoint, kFieldRuntime);
        v("dist", &LeftRightStick::dist, kFieldRuntime);
        v("stickWidth", &LeftRightStick::stickWidth, kFieldRuntime);
        v("stickUpMargin", &LeftRightStick::stickUpMargin, kFieldRuntime);
        v("compTest", &LeftRightStick::compTest, kFieldRuntime);
    }

private:
    void CompTest();
    void ReleaseLeft();
    Vector2 Screen() const;
};

} // namespace rh
