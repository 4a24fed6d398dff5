/*
 * Looks up the running totals through the current engine's shared Main.
 */
#include "core/ResourceLedger.h"

#include "core/world/Main.h"

namespace rh {

ResourceLedger* ResourceLedger::OfCamp() {
    Main* m = Main::shared.Get();
    return m ? &m->resourceLedger : nullptr;
}

} // namespace rh
