/*
 * Works out world-space poses from local ones by walking up the parent chain on each call, so
 * nothing is cached and a moved parent shows in its children at once. The world setters turn their
 * argument into the parent's space and store only the local result. Each write also takes a fresh
 * version, but a write to a parent leaves the versions of its children as they were.
 */
#include "platform/scene/Transform.h"

#include "platform/scene/GameObject.h"

#include <atomic>

namespace rh {

std::uint64_t Transform::NextVersion() {
    // Each thread numbers its own writes under a tag of its own, so no two poses share a number.
    static std::atomic<std::uint64_t> threads{0};
    // The thread's index fills the bits from 40 up and its counter those below: the first thread
    // gives 1, 2, 3, the second 2^40 + 1 and so on. Numbers stay distinct while a thread makes
    // fewer than 2^40 writes.
    thread_local const std::uint64_t tag = threads.fetch_add(1, std::memory_order_relaxed) << 40;
    thread_local std::uint64_t next = 0;
    return tag | ++next;
}

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

Vector3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
    const Transform* p = parent();
    localPosition_ = p ? p->InverseTransformPoint(world) : world;
    version_ = NextVersion();
}

Quaternion Transform::rotation() const {
    const Transform* p = parent();
    return p ? (p->rotation() * localRotation_).Normalized() : localRotation_;
}

void Transform::SetRotation(Quaternion q) {
    const Transform* p = parent();
    localRotation_ = p ? (Quaternion::Inverse(p->rotation()) * q).Normalized() : q.Normalized();
    version_ = NextVersion();
}

Vector3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? Vector3::Scale(p->lossyScale(), localScale_) : localScale_;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 inParent = localPosition_ + localRotation_ * Vector3::Scale(localScale_, local);
    const Transform* p = parent();
    return p ? p->TransformPoint(inParent) : inParent;
}

// A zero scale has no inverse; giving 0 flattens that axis instead of letting infinity or NaN into
// the pose.
static float SafeInverse(float v) {
    return v == 0.0f ? 0.0f : 1.0f / v;
}

// Undoes TransformPoint, outermost parent first. With localPosition_.x 10, scale 2 and no rotation
// or parent, 3 maps to 16, and 16 comes back as (16 - 10) / 2 = 3.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Transform* p = parent();
    Vector3 inParent = p ? p->InverseTransformPoint(world) : world;
    Vector3 unrotated = Quaternion::Inverse(localRotation_) * (inParent - localPosition_);
    return {unrotated.x * SafeInverse(localScale_.x), unrotated.y * SafeInverse(localScale_.y),
            unrotated.z * SafeInverse(localScale_.z)};
}

void Transform::Rotate(Vector3 eulerDegrees, Space space) {
    Quaternion q = Quaternion::Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self) {
        localRotation_ = (localRotation_ * q).Normalized();
        version_ = NextVersion();
    } else
        SetRotation(q * rotation());
}

void Transform::Rotate(Vector3 axis, float degrees, Space space) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    if (space == Space::Self) {
        localRotation_ = (localRotation_ * q).Normalized();
        version_ = NextVersion();
    } else
        SetRotation(q * rotation());
}

void Transform::Translate(Vector3 delta, Space space) {
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::LookAt(Vector3 worldPoint, Vector3 up) {
    Vector3 d = worldPoint - position();
    if (d.SqrMagnitude() > 0.0f)
        SetRotation(Quaternion::LookRotation(d, up));
}

} // namespace rh
