/*
 * Starts the looping engine sound and turns two propellers on every fixed tick.
 */
#include "bonuses/AirPlane.h"

#include "audio/ISoundMusic.h"
#include "platform/scene/GameObject.h"

namespace rh {

void AirPlane::Start() {
    MainRefs::Start();
    if (ISoundMusic* sound = Get<ISoundMusic>())
        sound->PlayStopLoopSound(SoundType::heliEngine, true, this);
}

// A turn of 500 degrees looks like 140, as 360 is a full circle.
void AirPlane::FixedUpdate() {
    if (GameObject* p = propeller.Get())
        p->transform().Rotate(Vector3::up(), kPropellerTurn);
    if (GameObject* p = propeller1.Get())
        p->transform().Rotate(Vector3::right(), kPropellerTurn);
}

} // namespace rh
