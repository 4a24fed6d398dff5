#pragma once
#include "platform/navigation/NavigationSystem.h"

namespace rh {

// Navigation without a mesh, for headless scenes and tests that have none: every point counts as on
// the mesh and every path is the straight line.
//
// SamplePosition answers the point itself at distance 0 rather than "no mesh": survivors are spawned
// and sampled while a save is restored, and a scene without a baked mesh must still place them where
// they were. Agents walk their straight paths at their speed, so such scenes stay playable.
class NullNavigation : public NavigationSystem {
public:
    std::optional<NavMeshHit> SamplePosition(Vector3 source, float maxDistance,
                                             const NavMeshQueryFilter& filter) override;
    std::optional<std::vector<Vector3>> CalculatePath(Vector3 from, Vector3 to,
                                                      const NavMeshQueryFilter& filter) override;

    // There is no mesh to feed: nothing is collected, builds give empty data at once.
    std::vector<NavMeshBuildSource> CollectSources(const NavMeshCollectRequest& request) override;
    std::shared_ptr<NavMeshData> BuildNavMeshData(const NavMeshBuildSettings& settings,
                                                  const std::vector<NavMeshBuildSource>& sources,
                                                  const Bounds& localBounds) override;
    std::shared_ptr<AsyncOperation> UpdateNavMeshDataAsync(std::shared_ptr<NavMeshData> data,
                                                           const NavMeshBuildSettings& settings,
                                                           std::vector<NavMeshBuildSource> sources,
                                                           const Bounds& localBounds) override;
    NavMeshBuildSettings GetSettingsByID(int agentTypeID) override;
};

} // namespace rh
