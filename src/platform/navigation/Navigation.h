#pragma once
#include "platform/navigation/NavMeshTypes.h"
#include "platform/routines/Routine.h"

#include <memory>
#include <optional>
#include <vector>

namespace rh {

// The navigation back end as game code sees it: queries on the current mesh, and building meshes from
// collected sources. Builds may run off the main thread; queries and agents keep using the old mesh
// until the new one is swapped in on the main thread.
class INavigation {
public:
    virtual ~INavigation() = default;

    // The point of the mesh nearest to `source` within `maxDistance`.
    virtual std::optional<NavMeshHit> SamplePosition(Vector3 source, float maxDistance,
                                                     const NavMeshQueryFilter& filter) = 0;
    // The corners of a path from `from` to `to`, both included; none when no path exists.
    virtual std::optional<std::vector<Vector3>> CalculatePath(Vector3 from, Vector3 to,
                                                              const NavMeshQueryFilter& filter) = 0;

    // The geometry a build would consume.
    virtual std::vector<NavMeshBuildSource> CollectSources(const NavMeshCollectRequest& request) = 0;
    // Bounds are in world space; an empty box means "around the sources".
    // Builds mesh data at once (a surface at scene load).
    virtual std::shared_ptr<NavMeshData> BuildNavMeshData(const NavMeshBuildSettings& settings,
                                                          const std::vector<NavMeshBuildSource>& sources,
                                                          const Bounds& bounds) = 0;
    // Rebuilds `data` in the background; the result replaces it on the main thread when the operation is
    // done.
    virtual std::shared_ptr<AsyncOperation> UpdateNavMeshDataAsync(std::shared_ptr<NavMeshData> data,
                                                                   const NavMeshBuildSettings& settings,
                                                                   std::vector<NavMeshBuildSource> sources,
                                                                   const Bounds& bounds) = 0;
    virtual NavMeshBuildSettings GetSettingsByID(int agentTypeID) = 0;
};

// The current engine's navigation. With no engine or no navigation system, queries find nothing.
namespace NavMesh {
INavigation* Current();
std::optional<NavMeshHit> SamplePosition(Vector3 source, float maxDistance,
                                         const NavMeshQueryFilter& filter = {});
std::optional<std::vector<Vector3>> CalculatePath(Vector3 from, Vector3 to,
                                                  const NavMeshQueryFilter& filter = {});
} // namespace NavMesh

} // namespace rh
