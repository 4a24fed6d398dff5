/*
 * Supplies the value-to-name tables through which the reflection layer can list two of the
 * navigation enums.
 */
#include "platform/navigation/NavMeshTypes.h"

namespace rh {

namespace {
constexpr EnumEntry<CollectObjects> kCollectObjectsEntries[] = {
    {CollectObjects::All, "All"},
    {CollectObjects::Volume, "Volume"},
    {CollectObjects::Children, "Children"},
};
constexpr EnumEntry<NavMeshCollectGeometry> kGeometryEntries[] = {
    {NavMeshCollectGeometry::RenderMeshes, "RenderMeshes"},
    {NavMeshCollectGeometry::PhysicsColliders, "PhysicsColliders"},
};
} // namespace

std::span<const EnumEntry<CollectObjects>> EnumTraits<CollectObjects>::Entries() {
    // The span views a table with static lifetime, so it stays valid after the call. A new enum
    // value needs its own entry here.
    return kCollectObjectsEntries;
}
std::span<const EnumEntry<NavMeshCollectGeometry>> EnumTraits<NavMeshCollectGeometry>::Entries() {
    return kGeometryEntries;
}

} // namespace rh
