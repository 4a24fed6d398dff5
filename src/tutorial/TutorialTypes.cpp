/*
 * Registers the tutorial engine's component with the shared type registry under the name
 * "Tutorial".
 */
#include "tutorial/TutorialTypes.h"

#include "platform/reflect/TypeRegistry.h"
#include "tutorial/Tutorial.h"

namespace rh {

void RegisterTutorialTypes() {
    auto& r = TypeRegistry::Instance();
    r.RegisterComponent<Tutorial>("Tutorial");
}

} // namespace rh
