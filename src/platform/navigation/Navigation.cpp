/*
 * Gives callers free functions for mesh queries, fetching the current engine's navigation system
 * on each call so that no pointer is held between calls.
 */
#include "platform/navigation/Navigation.h"

#include "platform/navigation/NavigationSystem.h"

namespace rh::NavMesh {

INavigation* Current() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<NavigationSystem>() : nullptr;
}

std::optional<NavMeshHit> SamplePosition(Vector3 source, float maxDistance,
                                         const NavMeshQueryFilter& filter) {
    INavigation* nav = Current();
    // An empty result can mean either no navigation or no point found.
    return nav ? nav->SamplePosition(source, maxDistance, filter) : std::nullopt;
}

std::optional<std::vector<Vector3>> CalculatePath(Vector3 from, Vector3 to,
                                                  const NavMeshQueryFilter& filter) {
    INavigation* nav = Current();
    return nav ? nav->CalculatePath(from, to, filter) : std::nullopt;
}

} // namespace rh::NavMesh
