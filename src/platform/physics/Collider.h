#pragma once
#include "platform/math/Bounds.h"
#include "platform/physics/Ray.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/ShapeQueries.h"
#include "platform/physics/WorldShape.h"
#include "platform/scene/Component.h"

#include <array>
#include <optional>

namespace rh {

class PhysicsSystem;
class Rigidbody;

// A solid the physics queries see. Its layer is its object's layer; it takes part while it is enabled
// and its object is active in the hierarchy. Shapes follow the object's world pose: position, rotation
// and lossy scale.
class Collider : public Component {
public:
    bool isTrigger = false;

    int layer() const;
    // The rigid body moving this collider: on its object or an ancestor.
    Rigidbody* attachedRigidbody() const;

    virtual Bounds WorldBounds() const = 0;
    // The world-space solid that queries and contacts test.
    virtual WorldShape Shape() const = 0;
    // The point of this collider nearest to `point` (the point itself when inside).
    virtual Vector3 ClosestPoint(Vector3 point) const = 0;
    // This collider alone, whatever its enabled flag and layer. A zero direction hits nothing.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance);

    template <class V> static void Fields(V& v) { v("isTrigger", &Collider::isTrigger); }

    // These tell the physics system that the collider joins or leaves the world; a derived collider that
    // overrides them must call them.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // The shape's own parameters (centre, size, radius...): the physics step compares them between steps
    // to notice an edited shape without recomputing every collider's world solid.
    using ShapeKey = std::array<float, 8>;
    virtual ShapeKey LocalShapeKey() const = 0;
    virtual std::optional<ShapeHit> IntersectRay(Vector3 origin, Vector3 unitDirection) const = 0;

private:
    friend class PhysicsSystem;
    int physicsSlot_ = -1; // the physics system's entry, -1 while out of the world
};

} // namespace rh
