#include "platform/navigation/NavMeshObstacle.h"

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

} // namespace rh
