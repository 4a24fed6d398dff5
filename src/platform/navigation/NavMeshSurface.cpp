/*
 * Translates a surface's settings into a source collection and build bounds, then passes both to
 * the current navigation, either for an immediate build or a background update. Both routes use
 * CollectRequest and BuildBounds, so they see the same geometry. The resulting data is kept in
 * navMeshData.
 */
#include "platform/navigation/NavMeshSurface.h"

#include "platform/io/Log.h"
#include "platform/navigation/Navigation.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/ShapeQueries.h"
#include "platform/scene/Transform.h"

#include <cmath>

namespace rh {

Bounds NavMeshSurface::WorldVolume() const {
    const Transform& t = transform();
    Vector3 s = t.lossyScale();
    // Half extents come from size times scale, signs removed: size 10 at scale 2 gives 10.
    Vector3 half = Vector3::Scale(Vector3(std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)),
                                  Vector3(std::fabs(s.x), std::fabs(s.y), std::fabs(s.z))) *
                   0.5f;
    return AxisAlignedBounds(OrientedBox{t.TransformPoint(center), t.rotation(), half});
}

Bounds NavMeshSurface::BuildBounds() const {
    return collectObjects == CollectObjects::Volume ? WorldVolume() : Bounds();
}

void NavMeshSurface::OnEnable() {
    Engine* e = gameObject().scene() ? gameObject().scene()->engine() : nullptr;
    if (NavigationSystem* nav = e ? e->GetSystem<NavigationSystem>() : nullptr)
        nav->SurfaceEnabled(*this);
}

NavMeshCollectRequest NavMeshSurface::CollectRequest() const {
    NavMeshCollectRequest r;
    // Children limits by hierarchy and Volume by bounds; All leaves both unset, which means the
    // whole scene.
    if (collectObjects == CollectObjects::Children)
        r.root = &gameObject();
    else if (collectObjects == CollectObjects::Volume)
        r.bounds = WorldVolume();
    r.layerMask = layerMask;
    r.geometry = useGeometry;
    r.defaultArea = defaultArea;
    r.ignoreNavMeshAgent = ignoreNavMeshAgent;
    r.ignoreNavMeshObstacle = ignoreNavMeshObstacle;
    return r;
}

bool NavMeshSurface::BuildNavMesh() {
    INavigation* nav = NavMesh::Current();
    if (!nav) {
        Log::Error("NavMeshSurface \"" + name() + "\": no navigation to build with");
        return false;
    }
    // The held pointer is replaced even when the build returns null, so a failure also lets go of
    // the earlier data.
    navMeshData = nav->BuildNavMeshData(nav->GetSettingsByID(agentTypeID),
                                        nav->CollectSources(CollectRequest()), BuildBounds());
    return navMeshData != nullptr;
}

std::shared_ptr<AsyncOperation> NavMeshSurface::UpdateNavMesh() {
    INavigation* nav = NavMesh::Current();
    if (!nav) {
        Log::Error("NavMeshSurface \"" + name() + "\": no navigation to update with");
        return nullptr;
    }
    // An update needs a data object to work on. On first use one is built from an empty source
    // list, and the real sources go in with the asynchronous call below.
    if (!navMeshData)
        navMeshData = nav->BuildNavMeshData(nav->GetSettingsByID(agentTypeID), {}, BuildBounds());
    return nav->UpdateNavMeshDataAsync(navMeshData, nav->GetSettingsByID(agentTypeID),
                                       nav->CollectSources(CollectRequest()), BuildBounds());
}

} // namespace rh
