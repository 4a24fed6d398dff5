#pragma once
#include "navigation/NavMeshUpdater.h"
#include "platform/base/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/Fields.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Component.h"

#include <vector>

namespace rh {

// On an object whose geometry can change (a gate, a heap, a building site): remembers which colliders
// count as its geometry and reports a change to the scene's NavMeshUpdater. The object's own collider
// is its change volume.
class GeometryHelperForNavMeshUpdater : public Component {
public:
    std::vector<Ref<Collider>> exceptCollidersList;
    std::vector<Ref<Collider>> includeCollidersList;
    std::vector<Ref<Collider>> collectedList;
    Ref<NavMeshUpdater> navMeshUpdater;

    void Start() override;
    // The object changed: its colliders so far leave the cache; with the flag, the geometry inside its
    // bounds is collected again and the colliders it has now count as its geometry from here on.
    void UpdateGeometry(bool collectNewColliders);
    // The active colliders of this object's hierarchy, plus the included ones, minus the excepted ones,
    // each once.
    std::vector<Ref<Collider>> CollectVisibleColliders() const;

    template <class V> static void Fields(V& v) {
        v("exceptCollidersList", &GeometryHelperForNavMeshUpdater::exceptCollidersList);
        v("includeCollidersList", &GeometryHelperForNavMeshUpdater::includeCollidersList);
        v("collectedList", &GeometryHelperForNavMeshUpdater::collectedList, kFieldRuntime);
        v("navMeshUpdater", &GeometryHelperForNavMeshUpdater::navMeshUpdater, kFieldRuntime);
    }
    template <class B> static void Methods(B& b) {
        b("UpdateGeometry", &GeometryHelperForNavMeshUpdater::UpdateGeometry);
    }

private:
    Routine RememberColliders();
};

} // namespace rh
