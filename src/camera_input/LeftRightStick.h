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
// drives a knob inside a ring, a finger in the right third gives a look delta. The results are values
// shared by every stick of a game (Shared()); nothing else in the game reads them.
class LeftRightStick : public Component {
public:
    struct Values {
        Vector2 touchDiff;
        Vector2 remapedLeftTouchDiff;
        Vector2 rotXY;
        int i1 = -1;
        int i2 = -1;
        bool notAnyMove = false;
        bool enableRotation = true;
        bool enableTranslation = true;
        Vector2 deltaPositonRight;
        Vector2 deltaPositionLeft;
    };
    // The current game's values.
    static Values& Shared();

    Ref<RectTransform> stickLeftPointTr; // the knob, a child of the ring centred on it
    Ref<RectTransform> stickLeftRingTr;
    Vector2 touchPoint;
    float dist = 0.0f;
    std::vector<Touch> touchArr;
    float stickWidth = 0.0f;
    float stickUpMargin = 0.0f;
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
