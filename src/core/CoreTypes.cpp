/*
 * Registers the core component classes with the shared TypeRegistry. Each string is written out
 * separately from the class, so renaming a class in C++ does not change the name it is registered
 * under.
 */
#include "core/CoreTypes.h"

#include "core/ColliderHelper.h"
#include "core/IDHelper.h"
#include "core/Logger.h"
#include "core/MainRefs.h"
#include "core/SceneLoader.h"
#include "core/SharedObjects.h"
#include "platform/reflect/TypeRegistry.h"

namespace rh {

void RegisterCoreTypes() {
    auto& r = TypeRegistry::Instance();
    r.RegisterComponent<MainRefs>("MainRefs");
    r.RegisterComponent<Logger>("Logger");
    r.RegisterComponent<SharedObjects>("SharedObjects");
    r.RegisterComponent<IDHelper>("IDHelper");
    r.RegisterComponent<IDManager>("IDManager");
    r.RegisterComponent<ColliderHelper>("ColliderHelper");
    r.RegisterComponent<SceneLoader>("SceneLoader");
}

} // namespace rh
