/*
 * Registers the two navigation components by name, once: a static flag, set before registering,
 * makes each later call return at once.
 */
#include "navigation/NavigationTypes.h"

#include "navigation/GeometryHelperForNavMeshUpdater.h"
#include "navigation/NavMeshUpdater.h"
#include "platform/reflect/TypeRegistry.h"

namespace rh {

void RegisterNavigationTypes() {
    static bool done = false;
    if (done)
        return;
    done = true;
    auto& r = TypeRegistry::Instance();
    r.RegisterComponent<NavMeshUpdater>("NavMeshUpdater");
    r.RegisterComponent<GeometryHelperForNavMeshUpdater>("GeometryHelperForNavMeshUpdater");
}

} // namespace rh
