/*
 * Holds an object's pose as local position, rotation and scale, and derives the world-space values
 * from these and the parent's on demand. The setters that touch the fields directly pair each
 * write with a new version, which lets a reader detect a change by comparing one number. World
 * setters depend on the parent's current pose, so move the parent first when both change.
 */
#pragma once
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <cstdint>

namespace rh {

class GameObject;

// Chooses whose axes a rotation or translation follows: the world's, or the object's own.
enum class Space { World, Self };

// Position, rotation and scale of an object relative to its parent. Part of every GameObject.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner), version_(NextVersion()) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        version_ = NextVersion();
    }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) {
        // Normalised because Quaternion::Inverse and the products built on this value are used as
        // pure rotations.
        localRotation_ = q.Normalized();
        version_ = NextVersion();
    }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        version_ = NextVersion();
    }
    Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) {
        localRotation_ = Quaternion::Euler(e);
        version_ = NextVersion();
    }

    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const;
    // The order does not matter to the result, since both setters convert through the parent's
    // pose alone. Two versions are taken.
    void SetPositionAndRotation(Vector3 p, Quaternion q) {
        SetPosition(p);
        SetRotation(q);
    }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    // Applies rotation only, so unlike TransformPoint the length is kept and neither scale nor
    // position counts.
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(rotation()) * world; }

    void Rotate(Vector3 eulerDegrees, Space space = Space::Self);
    void Rotate(Vector3 axis, float degrees, Space space = Space::Self);
    void Translate(Vector3 delta, Space space = Space::Self);
    void LookAt(Vector3 worldPoint, Vector3 up = Vector3::up());

    // A number no other pose of any transform ever had, taken again at every write of its local pose:
    // while it stands, the pose is the one last seen with it.
    std::uint64_t version() const { return version_; }

private:
    static std::uint64_t NextVersion();

    GameObject& owner_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    // Covers the local fields only; a reader that depends on the world pose must compare the
    // ancestors' versions too.
    std::uint64_t version_;
};

} // namespace rh
