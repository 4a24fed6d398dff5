#pragma once
#include "core/CollectablesItemCount.h"
#include "core/MainRefs.h"
#include "core/SavedRecords.h"
#include "platform/routines/Routine.h"

#include <optional>
#include <vector>

namespace rh {

class GoldenAirdropResource;

// Golden supply drops: calls the chosen one, and brings back from the save those lying in the world.
class GoldenDropHandler : public MainRefs {
public:
    static inline ServiceSlot<GoldenDropHandler> shared;
    static constexpr int kExecutionOrder = 100; // services wake after the components they serve

    void Awake() override;

    // A golden crate of `drop`'s resource falls at the drop point with its amount; one already lying in
    // the world takes the amount instead.
    void CallGoldenAirdrop(const CollectablesItemCount& drop);
    // A stored golden crate back where it lay, with what was left in it and without the landing sound.
    void RestoreGoldenDrop(const AirdropData& data);
    // The golden crates in the world, as the save keeps them.
    std::vector<AirdropData> CollectGoldenDrops() const;

private:
    Routine GoldenDrop(ResourceType resource, float count, std::optional<AirdropData> data);
};

} // namespace rh
