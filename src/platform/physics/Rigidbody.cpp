/*
 * Enabling, disabling and destroying a body are passed on to its engine's physics system when
 * there is one, while forces either gather in pendingForce_ for the next step or change velocity
 * at once.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/Transform.h"

namespace rh {

void Rigidbody::OnEnable() {
    if (PhysicsSystem* p = PhysicsSystem::Of(*this))
        p->AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (PhysicsSystem* p = PhysicsSystem::Of(*this))
        p->RemoveBody(*this);
}

void Rigidbody::OnDestroy() {
    if (PhysicsSystem* p = PhysicsSystem::Of(*this))
        p->BodyTornDown(*this);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (isKinematic)
        return;
    switch (mode) {
    case ForceMode::Force:
        pendingForce_ += force;
        break;
    case ForceMode::Acceleration:
        // Multiplied by the mass so it can share one sum with Force: at mass 2, an acceleration of
        // 3 is stored as 6.
        pendingForce_ += force * SafeMass();
        break;
    case ForceMode::Impulse:
        velocity += force / SafeMass();
        break;
    case ForceMode::VelocityChange:
        velocity += force;
        break;
    }
}

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) {
    AddForce(transform().TransformDirection(force), mode);
}

} // namespace rh
