/*
 * Registers the SavingManager component with the shared type registry, under its own class name.
 */
#include "persistence/PersistenceTypes.h"

#include "persistence/SavingManager.h"
#include "platform/reflect/TypeRegistry.h"

namespace rh {

void RegisterPersistenceTypes() {
    auto& r = TypeRegistry::Instance();
    r.RegisterComponent<SavingManager>("SavingManager");
}

} // namespace rh
