/*
 * Remembers the colliders that make up a changeable object and hands them to the NavMeshUpdater
 * when the object changes. Start finds the updater and takes the first list at the end of the
 * frame; UpdateGeometry then sends the old list and replaces it, so each call reports what the
 * previous one recorded.
 */
#include "navigation/GeometryHelperForNavMeshUpdater.h"

#include "navigation/NavMeshUpdater.h"
#include "platform/engine/Engine.h"
#include "platform/io/Log.h"
#include "platform/physics/Collider.h"

#include <algorithm>

namespace rh {

void GeometryHelperForNavMeshUpdater::Start() {
    navMeshUpdater = RefTo(scene().FindObjectOfType<NavMeshUpdater>());
    StartRoutine(RememberColliders());
}

Routine GeometryHelperForNavMeshUpdater::RememberColliders() {
    // At the end of the first frame, once everything built at start is in place.
    co_await WaitEndOfFrame();
    collectedList = CollectVisibleColliders();
}

std::vector<Ref<Collider>> GeometryHelperForNavMeshUpdater::CollectVisibleColliders() const {
    std::vector<Ref<Collider>> out;
    auto add = [&](Collider* c) {
        if (!c)
            return;
        // Linear searches keep the list free of excepted colliders and duplicates, such as one
        // both found in the hierarchy and listed by hand.
        for (auto& e : exceptCollidersList)
            if (e.Get() == c)
                return;
        for (auto& o : out)
            if (o.Get() == c)
                return;
        out.push_back(RefTo(c));
    };
    for (Collider* c : gameObject().GetComponentsInChildren<Collider>())
        if (c->enabled())
            add(c);
    // Listed colliders go in even when disabled, unlike those found in the hierarchy.
    for (auto& c : includeCollidersList)
        add(c.Get());
    return out;
}

void GeometryHelperForNavMeshUpdater::UpdateGeometry(bool collectNewColliders) {
    Collider* own = GetComponent<Collider>();
    if (!own) {
        Log::Error("Bounds collider not set");
        return;
    }
    NavMeshUpdater* updater = navMeshUpdater.Get();
    if (!updater) {
        Log::Error("GeometryHelperForNavMeshUpdater \"" + name() + "\": the scene has no NavMeshUpdater");
        return;
    }
    // The old list must be sent before it is replaced, since it names the sources to drop from the
    // cache.
    updater->DelayedUpdate(collectedList, own->WorldBounds(), collectNewColliders);
    if (collectNewColliders)
        collectedList = CollectVisibleColliders();
    else
        collectedList.clear();
}

} // namespace rh
