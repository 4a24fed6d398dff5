#pragma once
#include "platform/math/Vector3.h"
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

// A moving or parked object agents steer around; with `carve` it cuts a hole in the mesh instead. For
// a capsule, size.x is the diameter and size.y the height.
class NavMeshObstacle : public Component {
public:
    NavMeshObstacleShape shape = NavMeshObstacleShape::Box;
    Vector3 center;
    Vector3 size = Vector3::one();
    bool carve = false;

    template <class V> static void Fields(V& v) {
        v("shape", &NavMeshObstacle::shape);
        v("center", &NavMeshObstacle::center);
        v("size", &NavMeshObstacle::size);
        v("carve", &NavMeshObstacle::carve);
    }
};

} // namespace rh
