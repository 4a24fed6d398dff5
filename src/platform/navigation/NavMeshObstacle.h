#pragma once
#include "platform/math/Vector3.h"
#include "platform/physics/ShapeQueries.h"
#include "platform/reflect/Enum.h"
#include "platform/scene/Component.h"

#include <span>
#include <string_view>

namespace rh {

enum class NavMeshObstacleShape : int { Capsule = 0, Box = 1 };

template <> struct EnumTraits<NavMeshObstacleShape> {
    static constexpr std::string_view typeName = "NavMeshObstacleShape";
    static std::span<const EnumEntry<NavMeshObstacleShape>> Entries();
};

// A parked or slow object agents keep out of: while it is active and enabled, a mesh-building back end
// cuts its upright box (grown by the agent radius) out of the walkable surface; switching it off gives
// the ground back. For a capsule, size.x is the diameter and size.y the height.
class NavMeshObstacle : public Component {
public:
    NavMeshObstacleShape shape = NavMeshObstacleShape::Box;
    Vector3 center;
    Vector3 size = Vector3::one();
    bool carve = false;

    // The volume in world space.
    OrientedBox WorldBox() const;
    void OnEnable() override;
    void OnDisable() override;

    template <class V> static void Fields(V& v) {
        v("shape", &NavMeshObstacle::shape);
        v("center", &NavMeshObstacle::center);
        v("size", &NavMeshObstacle::size);
        v("carve", &NavMeshObstacle::carve);
    }
};

} // namespace rh
