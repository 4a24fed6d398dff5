#pragma once
#include "core/MainRefs.h"
#include "platform/base/Event.h"
#include "platform/base/Ref.h"
#include "platform/math/Bounds.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavMeshTypes.h"
#include "platform/physics/Collider.h"
#include "platform/routines/Routine.h"

#include <unordered_map>
#include <vector>

namespace rh {

// Keeps the navigation meshes in step with the scene. The build sources of every surface are collected
// once at start; a local change drops the changed object's old colliders from that cache, optionally
// collects the geometry inside its bounds again, and rebuilds each surface in the background over the
// whole world volume.
class NavMeshUpdater : public MainRefs {
public:
    std::vector<Ref<NavMeshSurface>> navMeshSurfacesList;
    Ref<Collider> worldArea;
    std::unordered_map<Ref<NavMeshSurface>, std::vector<NavMeshBuildSource>, RefHash> pair;
    Event<> OnUpdateComplete;

    void Start() override;

    // The local rebuild: `collidersList` is copied, so the caller may change its own list afterwards.
    void DelayedUpdate(std::vector<Ref<Collider>> collidersList, Bounds bounds, bool collectSources);
    // The full rebuild, for authored bindings; the argument is not used.
    void DelayedUpdate(int item);
    // The sources of `surface` inside `bounds`, with the scene's navigation modifiers applied.
    std::vector<NavMeshBuildSource> CollectSources(NavMeshSurface& surface, Bounds bounds);

    template <class V> static void Fields(V& v) {
        v("navMeshSurfacesList", &NavMeshUpdater::navMeshSurfacesList);
        v("worldArea", &NavMeshUpdater::worldArea);
    }
    template <class B> static void Methods(B& b) {
        b("DelayedUpdate", static_cast<void (NavMeshUpdater::*)(int)>(&NavMeshUpdater::DelayedUpdate));
    }

private:
    Routine UpdateNavMeshes();
    Routine UpdateNavMeshes(std::vector<Ref<Collider>> collidersList, Bounds bounds, bool collectSources);
    Bounds WorldBounds() const;
};

} // namespace rh
