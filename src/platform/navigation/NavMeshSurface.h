#pragma once
#include "platform/navigation/NavMeshTypes.h"
#include "platform/physics/LayerMask.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Component.h"

#include <memory>

namespace rh {

// A navigation mesh and the settings it is built with. The mesh data belongs to the navigation back
// end; the surface holds the current one.
class NavMeshSurface : public Component {
public:
    int agentTypeID = 0;
    CollectObjects collectObjects = CollectObjects::All;
    Vector3 size = Vector3(10, 10, 10); // the collection volume, in this object's space
    Vector3 center = Vector3(0, 2, 0);
    int layerMask = LayerMask::Everything;
    NavMeshCollectGeometry useGeometry = NavMeshCollectGeometry::RenderMeshes;
    int defaultArea = NavMesh::WalkableArea;
    bool ignoreNavMeshAgent = true;
    bool ignoreNavMeshObstacle = true;

    std::shared_ptr<NavMeshData> navMeshData;

    // The collection these settings ask for: the whole scene, this object's hierarchy, or the objects
    // meeting the volume.
    NavMeshCollectRequest CollectRequest() const;
    // The volume in world space (the box around the rotated, scaled volume).
    Bounds WorldVolume() const;
    // The build bounds in world space: the volume, or an empty box (the back end then bounds the sources
    // themselves).
    Bounds BuildBounds() const;

    void OnEnable() override;

    // Collects and builds at once through the current navigation; false when there is none.
    bool BuildNavMesh();
    // Collects now and rebuilds in the background; null when there is no navigation.
    std::shared_ptr<AsyncOperation> UpdateNavMesh();

    template <class V> static void Fields(V& v) {
        v("agentTypeID", &NavMeshSurface::agentTypeID);
        v("collectObjects", &NavMeshSurface::collectObjects);
        v("size", &NavMeshSurface::size);
        v("center", &NavMeshSurface::center);
        v("layerMask", &NavMeshSurface::layerMask);
        v("useGeometry", &NavMeshSurface::useGeometry);
        v("defaultArea", &NavMeshSurface::defaultArea);
        v("ignoreNavMeshAgent", &NavMeshSurface::ignoreNavMeshAgent);
        v("ignoreNavMeshObstacle", &NavMeshSurface::ignoreNavMeshObstacle);
    }
};

} // namespace rh
