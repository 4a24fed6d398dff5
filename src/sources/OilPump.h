#pragma once
#include "platform/base/Ref.h"
#include "platform/reflect/Fields.h"
#include "platform/scene/Component.h"

namespace rh {

class Outline;

// The oil pump's animation: still until the container that drives it is opened, then its beam rocks and
// its wheel turns for good.
class OilPump : public Component {
public:
    Ref<Outline> openContainer; // the highlight of the container that drives it
    Ref<GameObject> pumpTr;     // the rocking beam
    Ref<GameObject> pumpWheelTr;
    float moveDuration = 10; // seconds of one stroke
    float wheelSpeed = 0;    // degrees per second
    bool isWorking = false;

    void Update() override;

    template <class V> static void Fields(V& v) {
        v("openContainer", &OilPump::openContainer);
        v("pumpTr", &OilPump::pumpTr);
        v("pumpWheelTr", &OilPump::pumpWheelTr);
        v("moveDuration", &OilPump::moveDuration);
        v("wheelSpeed", &OilPump::wheelSpeed);
        v("isWorking", &OilPump::isWorking, kFieldRuntime);
    }

private:
    bool IsContainerOpened() const;
    // One stroke down (or up), then the other way, forever.
    void Stroke(bool down);
};

} // namespace rh
