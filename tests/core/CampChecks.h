#pragma once
// The camp's checks in tests: stock a test puts in is booked as if a source had handed it out, and a test
// whose camp broke one of its rules fails with every break told, unless it broke them on purpose.
#include "core/world/CampInvariants.h"
#include "core/world/Main.h"
#include "economy/ItemImprovement.h"
#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

namespace rh::test {

inline void GiveStock(ItemImprovement& item, ResourceType type, float count) {
    if (Main* m = Main::shared.Get())
        m->resourceLedger.Taken(type, count);
    item.ReceiveResource(type, count, false);
}

inline void FailOnInvariantBreaks(Engine* engine, bool expected) {
    auto* checks = engine ? engine->GetSystem<CampInvariantsSystem>() : nullptr;
    if (!checks || expected)
        return;
    for (const InvariantBreak& b : checks->invariants.breaks())
        ADD_FAILURE() << "invariant broken: " << b.rule << ": " << b.object << ": " << b.detail
                      << " (t=" << b.time << " s)";
}

} // namespace rh::test
