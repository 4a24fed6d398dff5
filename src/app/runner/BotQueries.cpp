/*
 * Answers the autoplay policies' questions about the camp and, through StartCraft, carries out the
 * chosen craft. CanStartNextLevel is where most answers meet: it looks at the item's state, then
 * at its next level, its prerequisites and its price. Affordable compares NextLevelPrice with
 * Available less a reserve, and GoalNeeds builds the reserve that keeps the level's goal payable.
 * Nothing is stored between calls, so each answer reflects the scene at the moment of asking.
 */
#include "app/runner/BotQueries.h"

#include "app/runner/EconomyCommands.h"
#include "core/config/IScriptableObjectData.h"
#include "core/world/Main.h"
#include "economy/AbstractStorage.h"
#include "economy/ILootContainer.h"
#include "economy/ItemImprovement.h"
#include "navigation/IRemovablePathBlock.h"
#include "platform/scene/GameObject.h"
#include "sources/AbstractResourceProducer.h"
#include "sources/ClickablesContainersHandler.h"
#include "sources/StorageResourceProducer.h"
#include "survivors/AbstractResourceCollector.h"
#include "survivors/CollectResourceTask.h"
#include "survivors/ResourceManager.h"
#include "ui/UI.h"

#include <algorithm>

namespace rh::bot {

namespace {

// A job of the camp, waiting or worked on, is for `item`.
bool AnyJobFor(const Main& m, const ItemImprovement& item) {
    // Tasks are matched by the item's address, not by its type; an empty task pointer matches
    // nothing.
    auto forItem = [&](const std::shared_ptr<CollectResourceTask>& t) {
        return t && t->itemImprovement.Get() == &item;
    };
    if (ResourceManager* rm = SharedService<ResourceManager>())
        if (std::any_of(rm->uncomplectedTasksList.begin(), rm->uncomplectedTasksList.end(), forItem))
            return true;
    // A collector can hold a task through its managerParams, so the manager's waiting list alone
    // does not settle the question.
    for (auto& ref : m.resourceCollectorsList)
        if (AbstractResourceCollector* c = ref.Get();
            c && c->managerParams && forItem(c->managerParams->collectResourceTask))
            return true;
    return false;
}

bool IsFilling(const ItemImprovement& item) {
    const ResourceType type = CraftTypeOf(item);
    return std::any_of(std::begin(kFillings), std::end(kFillings),
                       [&](const Filling& f) { return f.fill == type; });
}

} // namespace

bool LevelCompleteShown() {
    UI* hub = SharedService<UI>();
    GameObject* panel = hub ? hub->endGamePanel.Get() : nullptr;
    // activeInHierarchy also needs the panel's parents to be active; a missing hub or panel counts
    // as not shown.
    return panel && panel->activeInHierarchy();
}

// One running craft is enough for true, and CampCraftPolicy then starts nothing, so the camp's
// growth goes one item at a time.
bool AnyCraftRunning(const Main& m) {
    for (auto& ref : m.craftObjectsList) {
        ItemImprovement* i = ref.Get();
        if (!i || !(i->isInImproveProgress || i->craftTimer.isTimerActive()))
            continue;
        // A filling restored as under way waits for the loading panel again, as a player finds it after
        // reopening the game: nobody works on it until then.
        if (IsFilling(*i) && !i->craftTimer.isTimerActive() && !AnyJobFor(m, *i))
            continue;
        return true;
    }
    return false;
}

ResourceType CraftTypeOf(const ItemImprovement& item) {
    // The cast lets a const item reach GetSOData. Without an asset the type is none, which
    // CanStartNextLevel refuses.
    IScriptableObjectData* so = const_cast<ItemImprovement&>(item).GetSOData();
    return so ? so->GetCraftItem() : ResourceType::none;
}

bool HasNextLevel(const ItemImprovement& item) {
    const int levels = item.GetLevelsCount();
    // A count of 0 sets no limit here. With a count of 3, an item at level 3 stops, while one at
    // level 2 goes on to the model test.
    if (levels > 0 && item.level >= levels)
        return false;
    // The craft panel offers a level only when its model exists (or the item has no level models).
    const GameObject& obj = item.gameObject();
    const std::string next = "Level " + std::to_string(item.level + 1);
    for (int i = 0; i < obj.childCount(); ++i)
        if (obj.GetChild(i)->name().find(next) != std::string::npos)
            return true;
    // No child carries the next level's name. If "Level 1" exists, the item has models and has run
    // out of them; if not, it has no level models and may still rise.
    return !obj.FindChild("Level 1");
}

ItemImprovement* UnmetPrerequisite(const Main& m, const ItemImprovement& item) {
    IScriptableObjectData* so = const_cast<ItemImprovement&>(item).GetSOData();
    if (!so)
        return nullptr;
    for (const auto& other : so->GetNeedOtherResourceList()) {
        // Entries are keyed by the level to be reached: an item at level 2 looks only at those for
        // craft level 3. A needed item that the scene lacks does not hold it back.
        if (other.forCraftLevel != item.level + 1)
            continue;
        ItemImprovement* need = m.GetCraftItemImprovement(other.needResource);
        if (need && need->level < other.needResourceLevel)
            return need;
    }
    return nullptr;
}

float Available(ResourceType type) {
    float held = 0;
    if (const Main* m = SharedService<Main>())
        for (const auto& ref : m->storageList)
            if (AbstractStorage* s = ref.Get(); s && s->level > 0 && s->CanStorageKeepThisResource(type))
                held += s->GetStorageFillingSpace(type);
    // Storage producers are skipped because the loop above has already counted the stock of the
    // storages. With 30 stored and 12 left in a live source, the answer is 42.
    for (AbstractResourceProducer* p : AbstractResourceProducer::Live())
        if (p->isActiveAndEnabled() && !dynamic_cast<StorageResourceProducer*>(p) && p->CanProduce(type))
            held += p->GetRemainResourceCount(type);
    return held;
}

Amounts NextLevelPrice(const Main& m, ItemImprovement& item) {
    Amounts price;
    IScriptableObjectData* so = item.GetSOData();
    if (!so)
        return price;
    // A line is priced once the current level has reached its fromLevel: at level 1, lines from 0
    // and 1 count and a line from 2 does not.
    for (const auto& line : so->GetNeedResourceList())
        if (line && line->collectablesItemCount && item.level >= line->fromLevel) {
            const ResourceType t = line->collectablesItemCount->resourceType;
            price[t] += m.GetCraftPrice(t, so, item.level, &item);
        }
    return price;
}

bool Affordable(const Main& m, ItemImprovement& item, const Amounts& reserve) {
    for (const auto& [type, count] : NextLevelPrice(m, item)) {
        const auto kept = reserve.find(type);
        // Each resource is judged on its own. With 50 available and 20 reserved, a price of 30
        // passes and 31 fails; a resource absent from the reserve has nothing held back. An empty
        // price passes.
        if (Available(type) - (kept == reserve.end() ? 0.0f : kept->second) < count)
            return false;
    }
    return true;
}

bool CanStartNextLevel(const Main& m, ItemImprovement& item, const Amounts& reserve) {
    // An item without a craft type (an opened container kept as a storage) is in no craft list.
    if (!item.gameObject().activeInHierarchy() || CraftTypeOf(item) == ResourceType::none)
        return false;
    if (item.isInImproveProgress || item.craftTimer.isTimerActive())
        return false;
    // The price comes last because it walks the storages and live producers for each resource.
    return HasNextLevel(item) && !UnmetPrerequisite(m, item) && Affordable(m, item, reserve);
}

float FillingLacks(ItemImprovement& fill, ResourceType resource) {
    IScriptableObjectData* so = fill.GetSOData();
    if (!so)
        return 0;
    const auto lines = so->GetNeedResourceList();
    if (lines.empty() || !lines.front() || !lines.front()->collectablesItemCount)
        return 0;
    // With 100 asked and 35 collected, 65 is lacking. The floor at 0 keeps an overfilled item from
    // lowering the sum in GoalNeeds.
    return std::max(lines.front()->collectablesItemCount->count - fill.GetAlreadyCollectedResource(resource),
                    0.0f);
}

Amounts GoalNeeds(const Main& m) {
    Amounts needs;
    for (ResourceType type : kTrainCars)
        if (ItemImprovement* car = m.GetCraftItemImprovement(type); car && !car->IsEnable())
            for (const auto& [t, count] : NextLevelPrice(m, *car))
                needs[t] += count;
    for (const Filling& f : kFillings)
        if (ItemImprovement* fill = m.GetCraftItemImprovement(f.fill))
            needs[f.resource] += FillingLacks(*fill, f.resource);
    if (ClickablesContainersHandler* h = SharedService<ClickablesContainersHandler>())
        for (const auto& ref : h->GetLootContainers()) {
            ILootContainer* c = ref.Get();
            if (!c || c->IsHacked() || !dynamic_cast<IRemovablePathBlock*>(c))
                continue;
            if (IScriptableObjectData* so = c->GetSOData())
                for (const auto& line : so->GetNeedResourceList())
                    if (line && line->collectablesItemCount &&
                        !m.GetCraftItemImprovement(line->collectablesItemCount->resourceType))
                        needs[line->collectablesItemCount->resourceType] +=
                            line->collectablesItemCount->count;
        }
    return needs;
}

std::string StartCraft(ItemImprovement& item) {
    StartCraftJob(item);
    return "craft " + item.gameObject().name() + " to level " + std::to_string(item.level + 1);
}

// CampCraftPolicy skips these types. trainTrailerStorage is among them although kTrainCars, and so
// GoalNeeds, does not list it.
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
