#include "app/runner/BotQueries.h"

#include "app/runner/EconomyCommands.h"
#include "core/config/IScriptableObjectData.h"
#include "core/world/Main.h"
#include "economy/ItemImprovement.h"
#include "platform/scene/GameObject.h"
#include "sources/AbstractResourceProducer.h"

#include <algorithm>

namespace rh::bot {

bool AnyCraftRunning(const Main& m) {
    for (auto& ref : m.craftObjectsList)
        if (ItemImprovement* i = ref.Get(); i && (i->isInImproveProgress || i->craftTimer.isTimerActive()))
            return true;
    return false;
}

ResourceType CraftTypeOf(const ItemImprovement& item) {
    IScriptableObjectData* so = const_cast<ItemImprovement&>(item).GetSOData();
    return so ? so->GetCraftItem() : ResourceType::none;
}

bool HasNextLevel(const ItemImprovement& item) {
    const int levels = item.GetLevelsCount();
    if (levels > 0 && item.level >= levels)
        return false;
    // The craft panel offers a level only when its model exists (or the item has no level models).
    const GameObject& obj = item.gameObject();
    const std::string next = "Level " + std::to_string(item.level + 1);
    for (int i = 0; i < obj.childCount(); ++i)
        if (obj.GetChild(i)->name().find(next) != std::string::npos)
            return true;
    return !obj.FindChild("Level 1");
}

ItemImprovement* UnmetPrerequisite(const Main& m, const ItemImprovement& item) {
    IScriptableObjectData* so = const_cast<ItemImprovement&>(item).GetSOData();
    if (!so)
        return nullptr;
    for (const auto& other : so->GetNeedOtherResourceList()) {
        if (other.forCraftLevel != item.level + 1)
            continue;
        ItemImprovement* need = m.GetCraftItemImprovement(other.needResource);
        if (need && need->level < other.needResourceLevel)
            return need;
    }
    return nullptr;
}

bool Obtainable(ResourceType type) {
    if (const Main* m = SharedService<Main>(); m && m->HaveAnyStorageThisResource(type, 1.0f))
        return true;
    const auto& live = AbstractResourceProducer::Live();
    return std::any_of(live.begin(), live.end(), [&](AbstractResourceProducer* p) {
        return p->isActiveAndEnabled() && p->CanProduce(type);
    });
}

bool PricesObtainable(const Main&, const ItemImprovement& item) {
    IScriptableObjectData* so = const_cast<ItemImprovement&>(item).GetSOData();
    if (!so)
        return false;
    // A job waiting for what nothing gives would hold its survivors for ever.
    for (const auto& line : so->GetNeedResourceList())
        if (line && line->collectablesItemCount && item.level >= line->fromLevel &&
            !Obtainable(line->collectablesItemCount->resourceType))
            return false;
    return true;
}

bool CanStartNextLevel(const Main& m, const ItemImprovement& item) {
    if (!item.gameObject().activeInHierarchy() || !const_cast<ItemImprovement&>(item).GetSOData())
        return false;
    if (item.isInImproveProgress || item.craftTimer.isTimerActive())
        return false;
    return HasNextLevel(item) && !UnmetPrerequisite(m, item) && PricesObtainable(m, item);
}

std::string StartCraft(ItemImprovement& item) {
    StartCraftJob(item);
    return "craft " + item.gameObject().name() + " to level " + std::to_string(item.level + 1);
}

bool IsTrainPiece(ResourceType type) {
    switch (type) {
    case ResourceType::trainHeadTruck:
    case ResourceType::trainTrailerFuel:
    case ResourceType::trainTrailerHouse:
    case ResourceType::trainTrailerStorage:
    case ResourceType::trainFillFuel:
    case ResourceType::trainFillFood:
        return true;
    default:
        return false;
    }
}

} // namespace rh::bot
