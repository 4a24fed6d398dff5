#pragma once
#include "platform/math/Vector3.h"
#include "platform/reflect/Fields.h"
#include "platform/scene/Component.h"

namespace rh {

enum class ForceMode {
    Force,          // mass-scaled, over the next step
    Acceleration,   // not mass-scaled, over the next step
    Impulse,        // mass-scaled, at once
    VelocityChange, // not mass-scaled, at once
};

// A body the physics step moves: gravity, drag, forces; a kinematic body is moved only by its transform
// and ignores forces.
class Rigidbody : public Component {
public:
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    Vector3 velocity;
    Vector3 angularVelocity;

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    // `force` in this body's local axes.
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);

    // The force that Force and Acceleration modes have gathered for the next step; the step consumes it.
    Vector3 pendingForce() const { return pendingForce_; }
    void ClearPendingForce() { pendingForce_ = Vector3::zero(); }
    // Never zero or negative, so a mis-authored mass cannot turn a force into infinity.
    float SafeMass() const { return mass > 1e-7f ? mass : 1e-7f; }

    // These tell the physics system that the body joins or leaves the simulation; a derived body that
    // overrides them must call them.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    template <class V> static void Fields(V& v) {
        v("mass", &Rigidbody::mass);
        v("drag", &Rigidbody::drag);
        v("angularDrag", &Rigidbody::angularDrag);
        v("useGravity", &Rigidbody::useGravity);
        v("isKinematic", &Rigidbody::isKinematic);
        v("velocity", &Rigidbody::velocity, kFieldRuntime);
        v("angularVelocity", &Rigidbody::angularVelocity, kFieldRuntime);
    }

private:
    Vector3 pendingForce_;
};

} // namespace rh
