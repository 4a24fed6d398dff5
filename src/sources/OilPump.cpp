/*
 * Polls the driving container each frame and, once it counts as hacked, starts a self-renewing
 * chain of beam tweens and turns the wheel frame by frame.
 */
#include "sources/OilPump.h"

#include "economy/ILootContainer.h"
#include "platform/effects/Outline.h"
#include "platform/engine/TweenSystem.h"
#include "platform/time/Time.h"

namespace rh {

namespace {
constexpr float kStrokeAngle = 25.0f;
}

bool OilPump::IsContainerOpened() const {
    const Outline* outline = openContainer.Get();
    const ILootContainer* container = outline ? outline->GetComponent<ILootContainer>() : nullptr;
    return container && container->IsHacked();
}

void OilPump::Update() {
    if (!IsContainerOpened())
        return;
    // isWorking lets the first stroke start once; a second start would put two tween chains on the
    // same beam.
    if (!isWorking) {
        isWorking = true;
        Stroke(true);
    }
    if (GameObject* wheel = pumpWheelTr.Get())
        wheel->transform().Rotate(Vector3::right(), wheelSpeed * Time::DeltaTime(), Space::Self);
}

void OilPump::Stroke(bool down) {
    GameObject* beam = pumpTr.Get();
    if (!beam)
        return;
    // The tween can outlive the pump, so the callback holds a Ref and the chain ends if that no
    // longer resolves.
    Ref<OilPump> self = RefAs<OilPump>();
    TransformTweens::LocalRotate(beam->transform(), {down ? -kStrokeAngle : kStrokeAngle, 0, 0}, moveDuration)
        .SetEase(Ease::InOutQuad)
        .OnComplete([self, down] {
            if (OilPump* pump = self.Get())
                pump->Stroke(!down);
        });
}

} // namespace rh
