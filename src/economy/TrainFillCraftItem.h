#pragma once
#include "core/CollectablesItemCount.h"
#include "economy/RequiredResourcesCraftItem.h"
#include "platform/base/Event.h"

#include <optional>

namespace rh {

// The load of one train car, fuel or food: its asset's first need line names the resource and the
// amount that fills the car. The load stays in the car; it is never used up.
class TrainFillCraftItem : public RequiredResourcesCraftItem {
public:
    // Raised by every delivery that leaves the car full (the hub lists it and checks the end of the level).
    Event<TrainFillCraftItem*> OnFilled;

    // The first need line of `item`'s asset: what fills it and how much. None without one.
    static std::optional<CollectablesItemCount> FillLineOf(ItemImprovement& item);
    // The stock of the fill resource is at least the amount that fills the car. A car loaded past its
    // need is full too.
    bool IsFull();

    void OnReceiveResourceProcedure(ResourceType type, float count) override;
    // Keeps the load, and the level only when the car is full.
    void OnAssemblingCompleteProcedure() override;
};

} // namespace rh
