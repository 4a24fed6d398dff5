#pragma once
#include "platform/math/Vector3.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Ray.h"
#include "platform/physics/RaycastHit.h"

#include <limits>
#include <optional>
#include <vector>

namespace rh {

class Collider;
class GameObject;

// Whether a query reports trigger colliders. They are reported by default, as authored taps expect.
enum class QueryTriggers { Collide, Ignore };

// The queries game code asks of the physics world. Only enabled colliders on objects active in the
// hierarchy, on a layer in `mask`, take part. Rays starting inside a collider do not hit it.
class IPhysicsWorld {
public:
    virtual ~IPhysicsWorld() = default;
    // The nearest hit within `maxDistance` (inclusive).
    virtual std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, int mask,
                                              QueryTriggers triggers) = 0;
    // Every hit within `maxDistance`, nearest first (equal distances in creation order); one per collider.
    virtual std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int mask,
                                               QueryTriggers triggers) = 0;
    // Whether the ray hits, within `maxDistance`, any collider that is not on `except`. It stops at the
    // first such hit: the line-of-sight question, asked far more often than the hits are wanted.
    virtual bool RaycastAny(const Ray& ray, float maxDistance, int mask, QueryTriggers triggers,
                            const GameObject* except) {
        for (const RaycastHit& hit : RaycastAll(ray, maxDistance, mask, triggers))
            if (hit.gameObject != except)
                return true;
        return false;
    }
    // Colliders touching or inside the sphere, in creation order.
    virtual std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int mask,
                                                 QueryTriggers triggers) = 0;
};

inline constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

} // namespace rh
