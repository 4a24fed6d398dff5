#include "economy/ItemImprovement.h"

#include "platform/scene/Scene.h"

#include <nlohmann/json.hpp>

namespace rh {

std::shared_ptr<CollectablesItemCount> ItemImprovement::FindEntry(ResourceType type) const {
    for (auto& e : collectedList_)
        if (e && e->resourceType == type)
            return e;
    return nullptr;
}

void ItemImprovement::ReceiveResource(ResourceType type, float count, bool reduceInCollectingResource) {
    if (count > 0 && ghostItem_) {
        if (Scene* s = gameObject().scene())
            s->Destroy(ghostItem_.Get());
        ghostItem_.Reset();
    }
    auto entry = FindEntry(type);
    if (!entry) {
        entry = std::make_shared<CollectablesItemCount>();
        entry->resourceType = type;
        collectedList_.push_back(entry);
    }
    entry->count += count;
    if (reduceInCollectingResource) {
        auto it = inProcessCollectingResourcePair.find(type);
        if (it != inProcessCollectingResourcePair.end()) {
            it->second -= count;
            if (it->second < 0)
                it->second = 0;
        }
    }
    OnReceiveResourceProcedure(type, count);
    OnReceiveResource.Invoke();
    OnResourceCountChanged.Invoke(type, entry->count);
}

void ItemImprovement::RemoveInProcessCollectingResourceCount(ResourceType type, float count) {
    auto it = inProcessCollectingResourcePair.find(type);
    if (it == inProcessCollectingResourcePair.end())
        return;
    it->second -= count;
    if (it->second < 0)
        it->second = 0;
}

float ItemImprovement::GetInProcessCollectingResourceCount(ResourceType type) const {
    auto it = inProcessCollectingResourcePair.find(type);
    return it == inProcessCollectingResourcePair.end() ? 0.0f : it->second;
}

void ItemImprovement::AddInProcessCollectingResourceCount(ResourceType type, float count) {
    inProcessCollectingResourcePair[type] += count;
}

float ItemImprovement::GetAlreadyCollectedResource(ResourceType type) const {
    auto e = FindEntry(type);
    return e ? e->count : 0.0f;
}

void ItemImprovement::DumpState(nlohmann::json& out) const {
    nlohmann::json stock = nlohmann::json::object();
    for (auto& e : collectedList_)
        if (e)
            stock[EnumName(e->resourceType)] = e->count;
    out["collected"] = std::move(stock);
    out["timer"] = {{"active", craftTimer.isTimerActive()}, {"remain", craftTimer.GetRemainSeconds()}};
}

} // namespace rh
