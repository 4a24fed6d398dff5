/*
 * Turns an obstacle's shape, size and transform into a world-space box and tells the navigation
 * system when the obstacle is switched on or off. Enabling and disabling make the same call, so
 * the receiver has to read the obstacle's state itself.
 */
#include "platform/navigation/NavMeshObstacle.h"

#include "platform/navigation/NavigationSystem.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace rh {

namespace {
constexpr EnumEntry<NavMeshObstacleShape> kShapeEntries[] = {
    {NavMeshObstacleShape::Capsule, "Capsule"},
    {NavMeshObstacleShape::Box, "Box"},
};
} // namespace

std::span<const EnumEntry<NavMeshObstacleShape>> EnumTraits<NavMeshObstacleShape>::Entries() {
    return kShapeEntries;
}

namespace {
void Notify(NavMeshObstacle& o) {
    Engine* e = o.gameObject().scene() ? o.gameObject().scene()->engine() : nullptr;
    if (NavigationSystem* nav = e ? e->GetSystem<NavigationSystem>() : nullptr)
        nav->ObstacleChanged(o);
}
} // namespace

OrientedBox NavMeshObstacle::WorldBox() const {
    const Transform& t = transform();
    Vector3 s = t.lossyScale();
    // Mirrored scales and negative sizes would give negative half extents.
    s = Vector3(std::fabs(s.x), std::fabs(s.y), std::fabs(s.z));
    Vector3 local(std::fabs(size.x), std::fabs(size.y), std::fabs(size.z));
    // A capsule ignores size.z: at scale 1, size (1, 2, 5) gives half extents (0.5, 1, 0.5).
    if (shape == NavMeshObstacleShape::Capsule)
        local.z = local.x;
    return {t.TransformPoint(center), t.rotation(), Vector3::Scale(local, s) * 0.5f};
}

void NavMeshObstacle::OnEnable() {
    Notify(*this);
}

void NavMeshObstacle::OnDisable() {
    Notify(*this);
}

} // namespace rh
