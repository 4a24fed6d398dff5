/*
 * Reaches the ledger held inside Main, or null without a Main.
 */
#include "core/ResourceLedger.h"

#include "core/world/Main.h"

namespace rh {

ResourceLedger* ResourceLedger::OfCamp() {
    Main* m = SharedService<Main>();
    return m ? &m->resourceLedger : nullptr;
}

} // namespace rh
