/*
 * Treats deliveries as the load of a train car and compares them with the first need line of its
 * asset. A delivery that leaves the car full raises OnFilled, and a finished assembly keeps its
 * level only with a full load.
 */
#include "economy/TrainFillCraftItem.h"

#include "core/config/IScriptableObjectData.h"
#include "platform/io/Log.h"

namespace rh {

std::optional<CollectablesItemCount> TrainFillCraftItem::FillLineOf(ItemImprovement& item) {
    IScriptableObjectData* data = item.GetSOData();
    if (!data)
        return std::nullopt;
    const auto needs = data->GetNeedResourceList();
    if (needs.empty() || !needs.front() || !needs.front()->collectablesItemCount)
        return std::nullopt;
    return *needs.front()->collectablesItemCount;
}

bool TrainFillCraftItem::IsFull() {
    const auto line = FillLineOf(*this);
    if (!line) {
        Log::Error("Train filling " + gameObject().Path() +
                   ": its asset has no need line, so it is never full");
        return false;
    }
    return GetAlreadyCollectedResource(line->resourceType) >= line->count;
}

void TrainFillCraftItem::OnReceiveResourceProcedure(ResourceType type, float) {
    const auto line = FillLineOf(*this);
    // Deliveries of other types raise nothing, even when the car is already full.
    if (line && type == line->resourceType && IsFull())
        OnFilled.Invoke(this);
}

void TrainFillCraftItem::OnAssemblingCompleteProcedure() {
    if (IsFull())
        return;
    // AssemblingComplete has already raised the level, so it is put back along with the model. The
    // base hook is not called, which is why the load survives.
    level = 0;
    SetItemLevel(level);
}

} // namespace rh
