/*
 * Makes the two seasonal components known to the type registry, each under the same name as its
 * class.
 */
#include "seasonal/SeasonalTypes.h"

#include "platform/reflect/TypeRegistry.h"
#include "seasonal/ContentReplacer.h"
#include "seasonal/GameEventsManager.h"

namespace rh {

void RegisterSeasonalTypes() {
    auto& r = TypeRegistry::Instance();
    r.RegisterComponent<GameEventsManager>("GameEventsManager");
    r.RegisterComponent<ContentReplacer>("ContentReplacer");
}

} // namespace rh
