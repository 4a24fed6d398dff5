/*
 * Rebuilds the mesh of each listed surface after a short delay, one surface at a time, and raises
 * OnUpdateComplete when the loop is through. A full rebuild collects all sources afresh; a local
 * one edits the per-surface cache in `pair`, which Start fills, and builds from that. Both go
 * through StartSurfaceUpdate and cover the whole world area, so the bounds of a local change limit
 * what is collected, not what is built.
 */
#include "navigation/NavMeshUpdater.h"

#include "platform/engine/Engine.h"
#include "platform/io/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshModifier.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"

#include <algorithm>

namespace rh {

namespace {

// The update of one surface's mesh over `bounds`; null when the scene has no navigation.
std::shared_ptr<AsyncOperation> StartSurfaceUpdate(INavigation& nav, NavMeshSurface& surface,
                                                   std::vector<NavMeshBuildSource> sources,
                                                   const Bounds& bounds) {
    const NavMeshBuildSettings settings = nav.GetSettingsByID(surface.agentTypeID);
    // The data is made without sources the first time and kept on the surface, so that later
    // updates refill the same data.
    if (!surface.navMeshData)
        surface.navMeshData = nav.BuildNavMeshData(settings, {}, bounds);
    return nav.UpdateNavMeshDataAsync(surface.navMeshData, settings, std::move(sources), bounds);
}

} // namespace

void NavMeshUpdater::Start() {
    MainRefs::Start();
    // This routine waits before it collects, while the cache below is filled at once; the two
    // collections are separate.
    StartRoutine(UpdateNavMeshes());
    INavigation* nav = NavMesh::Current();
    if (!nav)
        return;
    for (auto& s : navMeshSurfacesList)
        if (NavMeshSurface* surface = s.Get())
            pair[s] = nav->CollectSources(surface->CollectRequest());
}

Bounds NavMeshUpdater::WorldBounds() const {
    Collider* area = worldArea.Get();
    return area ? area->WorldBounds() : Bounds();
}

void NavMeshUpdater::DelayedUpdate(std::vector<Ref<Collider>> collidersList, Bounds bounds,
                                   bool collectSources) {
    // The list and bounds are held by the routine itself, because it goes on after this call has
    // returned.
    StartRoutine(UpdateNavMeshes(std::move(collidersList), bounds, collectSources));
}

void NavMeshUpdater::DelayedUpdate(int) {
    StartRoutine(UpdateNavMeshes());
}

Routine NavMeshUpdater::UpdateNavMeshes() {
    co_await Wait(0.15);
    // Surface and navigation are looked up again on each pass, and by index, because frames go by
    // at the wait below and either may be gone afterwards.
    for (size_t i = 0; i < navMeshSurfacesList.size(); ++i) {
        NavMeshSurface* surface = navMeshSurfacesList[i].Get();
        INavigation* nav = NavMesh::Current();
        if (!surface || !nav)
            continue;
        auto op =
            StartSurfaceUpdate(*nav, *surface, nav->CollectSources(surface->CollectRequest()), WorldBounds());
        co_await WaitFor(op);
    }
    OnUpdateComplete.Invoke();
    co_await WaitFrame();
}

Routine NavMeshUpdater::UpdateNavMeshes(std::vector<Ref<Collider>> collidersList, Bounds bounds,
                                        bool collectSources) {
    co_await Wait(0.1);
    for (size_t i = 0; i < navMeshSurfacesList.size(); ++i) {
        Ref<NavMeshSurface> ref = navMeshSurfacesList[i];
        NavMeshSurface* surface = ref.Get();
        INavigation* nav = NavMesh::Current();
        if (!surface || !nav)
            continue;
        // Only surfaces that were alive in the list at Start have a cache; one added later is
        // reported and left out of local rebuilds.
        auto cached = pair.find(ref);
        if (cached == pair.end()) {
            Log::Error("NavMeshUpdater: surface \"" + surface->name() +
                       "\" was not listed when the scene started");
            continue;
        }
        std::vector<NavMeshBuildSource>& list = cached->second;
        // Drops the sources that came from the changed object's old colliders. The Raw() test
        // skips null entries, which could otherwise equal the handle of a source without a
        // component.
        std::erase_if(list, [&](const NavMeshBuildSource& s) {
            return std::any_of(collidersList.begin(), collidersList.end(),
                               [&](const Ref<Collider>& c) { return c.Raw() && s.component == c; });
        });
        // The bounds may also touch neighbours that are cached already, so known sources are not
        // added twice: with 5 cached and 3 collected, 2 of them known, the list ends at 6.
        if (collectSources)
            for (NavMeshBuildSource& s : CollectSources(*surface, bounds))
                if (std::find(list.begin(), list.end(), s) == list.end())
                    list.push_back(std::move(s));
        // The list is passed as a copy; the cache must stay whole for the next local change.
        auto op = StartSurfaceUpdate(*nav, *surface, list, WorldBounds());
        co_await WaitFor(op);
    }
    OnUpdateComplete.Invoke();
    co_await WaitFrame();
}

std::vector<NavMeshBuildSource> NavMeshUpdater::CollectSources(NavMeshSurface& surface, Bounds bounds) {
    INavigation* nav = NavMesh::Current();
    if (!nav)
        return {};
    std::vector<NavMeshModifier*> modifiers;
    if (surface.collectObjects == CollectObjects::Children)
        modifiers = gameObject().GetComponentsInChildren<NavMeshModifier>();
    else
        modifiers = scene().FindObjectsOfType<NavMeshModifier>();
    NavMeshCollectRequest request;
    for (NavMeshModifier* m : modifiers) {
        // A modifier counts when it is active, its layer is in the surface's mask and it applies
        // to the surface's agent type.
        if (!m->isActiveAndEnabled() || !InMask(surface.layerMask, m->gameObject().layer()) ||
            !m->AffectsAgentType(surface.agentTypeID))
            continue;
        request.markups.push_back({m->gameObject().ref(), m->overrideArea, m->area, m->ignoreFromBuild});
    }
    request.bounds = bounds;
    request.layerMask = surface.layerMask;
    request.geometry = surface.useGeometry;
    request.defaultArea = surface.defaultArea;
    // Both filters are left off in the request and applied to the result below, by looking at the
    // object each source came from.
    request.ignoreNavMeshAgent = false;
    request.ignoreNavMeshObstacle = false;
    std::vector<NavMeshBuildSource> sources = nav->CollectSources(request);
    // The tag is a null pointer that only carries the type to look for. A source without a live
    // component never matches and so stays in.
    auto carries = [](const NavMeshBuildSource& s, auto* tag) {
        Component* c = s.component.Get();
        return c && c->gameObject().GetComponent<std::remove_pointer_t<decltype(tag)>>() != nullptr;
    };
    if (surface.ignoreNavMeshAgent)
        std::erase_if(sources,
                      [&](const NavMeshBuildSource& s) { return carries(s, (NavMeshAgent*)nullptr); });
    if (surface.ignoreNavMeshObstacle)
        std::erase_if(sources,
                      [&](const NavMeshBuildSource& s) { return carries(s, (NavMeshObstacle*)nullptr); });
    return sources;
}

} // namespace rh
