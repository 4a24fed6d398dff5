/*
 * Sells goods from a stock that is never stored as such: sales add to a debt per good in
 * resourceGiven, the refill routine works that debt off, and the maximum is derived from the
 * level. Each change of the debt updates the visible pieces and then raises OnStockChanged for
 * listeners such as the trading panel. The refill handle keeps it to one routine at a time.
 */
#include "sources/KPPResourceProducer.h"

#include "core/config/TaggedValue.h"
#include "sources/ResourcePieces.h"

#include <algorithm>
#include <cmath>

namespace rh {

void KPPResourceProducer::Start() {
    AbstractResourceProducer::Start();
    SetResourceItemsFolder();
    // What was owed when the camp was saved goes on refilling: the restore ran before this start.
    StartRefillIfOwed();
}

// Works on a clone so that the scaled maximum is not written back to the asset line. An asset
// total of 20 at level 3 gives 60; a level below 0 counts as 0.
std::optional<ProduceResource> KPPResourceProducer::GetCurrentItem(ResourceType type) {
    if (!SOData)
        return std::nullopt;
    for (const ProduceResource& line : SOData->itemsList)
        if (line.produceResourceType == type) {
            ProduceResource copy = line.Clone();
            copy.maxProduceCount = static_cast<float>(std::max(level, 0)) * line.maxProduceCount;
            return copy;
        }
    return std::nullopt;
}

float KPPResourceProducer::GetMaxResourceCount(ResourceType type) {
    std::optional<ProduceResource> item = GetCurrentItem(type);
    return item ? std::max(item->maxProduceCount, 0.0f) : 0.0f;
}

// Asking for 5 with 3 left books 3 and returns 3. A count that is NaN, infinite, zero or negative
// books nothing and raises no event.
float KPPResourceProducer::Sell(ResourceType type, float count) {
    if (!std::isfinite(count) || count <= 0)
        return 0;
    const float booked = std::min(count, std::max(GetRemainResourceCount(type), 0.0f));
    if (booked <= 0)
        return 0;
    resourceGiven.insert(type, 0.0f);
    resourceGiven.find(type)->second += booked;
    ShowResourceItems();
    StartRefillIfOwed();
    OnStockChanged.Invoke();
    return booked;
}

bool KPPResourceProducer::IsOwed() const {
    return std::any_of(resourceGiven.begin(), resourceGiven.end(),
                       [](const auto& e) { return e.second > 0; });
}

// Each level cuts the same share of the base time: 10 seconds with a decrement of 0.1 at level 3
// gives 10 - 10 * 0.1 * 3 = 7. High levels can bring this to 0 or below, which RefillRoutine
// raises to its minimum.
float KPPResourceProducer::RefillStepTime() const {
    if (!SOData)
        return 0;
    const float decrement = TaggedFloat(SOData->GetValueByTag("recoveryTimeDecrement", "float"), 0.0f);
    return SOData->recoveryTime - SOData->recoveryTime * decrement * static_cast<float>(level);
}

// A second routine beside a running one would double the pace. The running one picks up new sales
// by itself, since it tests the debt again after each step.
void KPPResourceProducer::StartRefillIfOwed() {
    if (refill_.IsRunning() || !IsOwed())
        return;
    refill_ = StartRoutine(RefillRoutine());
}

Routine KPPResourceProducer::RefillRoutine() {
    while (IsOwed()) {
        isInRecovery = true;
        // A step of no time would refill everything within one frame; a tenth of a second is the least.
        recoveryTime = std::max(RefillStepTime(), 0.1f);
        co_await Wait(recoveryTime);
        // A debt of 2.5 goes to 1.5, 0.5 and then 0. The step time is worked out anew for the next
        // pass, so a level change counts from then on.
        for (auto& [type, given] : resourceGiven)
            if (given > 0)
                given = std::max(given - 1.0f, 0.0f);
        recoveryTime = -1;
        isInRecovery = IsOwed();
        ShowResourceItems();
        OnStockChanged.Invoke();
    }
    isInRecovery = false;
}

void KPPResourceProducer::SetResourceItemsFolder() {
    // With no folder shown, a disabled source or an empty list keeps the folder it had; otherwise
    // the reference is cleared.
    GameObject* shown = ResourcePieces::ShowLevelFolder(resourceFoldersList, level, isEnable);
    if (!shown && (!isEnable || resourceFoldersList.empty()))
        return;
    resourceItemsFolder = shown ? shown->ref() : Ref<GameObject>();
    ShowResourceItems();
}

void KPPResourceProducer::ShowResourceItems() {
    GameObject* folder = resourceItemsFolder.Get();
    if (!folder || !SOData)
        return;
    float remain = 0, max = 0;
    for (const ProduceResource& line : SOData->itemsList) {
        remain += std::max(GetRemainResourceCount(line.produceResourceType), 0.0f);
        max += GetMaxResourceCount(line.produceResourceType);
    }
    const int pieces = ResourcePieces::Count(folder);
    // Rounding up keeps a piece visible while anything remains: 10 pieces with 25 of 100 left show
    // 3.
    const float shown = max > 0 ? std::ceil(static_cast<float>(pieces) * remain / max) : 0.0f;
    ResourcePieces::ShowFirst(folder, shown, true);
}

void KPPResourceProducer::HideResources() {
    ResourcePieces::ShowFirst(resourceItemsFolder.Get(), 0, true);
}

} // namespace rh
