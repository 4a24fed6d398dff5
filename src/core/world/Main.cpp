/*
 * Gathers the scene's craft items, storages and survivors into lists when Main wakes, and answers
 * lookups by walking them in order, so the first match wins where types repeat. Services report
 * through AddReadySharedObject; the one that completes the count sets off RunInitialization, which
 * hands out references, then announces the end of initialization, and Main's own turn in that
 * starts loading the save. Prices come from a table of steps that grows on demand. A finished
 * craft reaches Main through the item's event and is passed on as OnItemCrafted.
 */
#include "core/world/Main.h"

#include "core/config/ResourceProducerSO.h"
#include "economy/AbstractStorage.h"
#include "economy/ItemImprovement.h"
#include "persistence/SavingManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/TweenSystem.h"
#include "platform/io/Log.h"
#include "survivors/AbstractResourceCollector.h"

#include <algorithm>
#include <cmath>

namespace rh {

void Main::Awake() {
    shared.Set(RefAs<Main>());
    // Main counts as a service too. The lists below are not filled yet, so this must not be the
    // report that completes the count; waking first keeps it from being so.
    AddReadySharedObject(this);
    craftObjectsList.clear();
    if (GameObject* folder = craftFolder.Get()) {
        // Inactive items are left out. The list follows the order of the folder's children, and
        // GetCraftItemIndex returns positions in it.
        for (GameObject* child : folder->Children())
            for (ItemImprovement* item : child->GetComponentsInChildren<ItemImprovement>(false))
                craftObjectsList.push_back(item->RefAs<ItemImprovement>());
    }
    Ref<Main> self = RefAs<Main>();
    // Only the items found above are subscribed; one added to the list later needs its own
    // subscription before OnItemCrafted can tell of it.
    for (auto& item : craftObjectsList)
        item->OnAssemblingCompleteSendItem.Add(
            self, [this](ItemImprovement* it) { OnAssemblingCompleteSendItem(it); });
    storageList.clear();
    for (AbstractStorage* s : scene().FindObjectsOfType<AbstractStorage>())
        storageList.push_back(s->RefAs<AbstractStorage>());
    resourceCollectorsList.clear();
    for (AbstractResourceCollector* c : scene().FindObjectsOfType<AbstractResourceCollector>())
        resourceCollectorsList.push_back(c->RefAs<AbstractResourceCollector>());
}

void Main::Start() {
    MainRefs::Start();
    if (auto problem = StartupProblem())
        Log::Error("Main: this level cannot be played: " + *problem);
    // The camp is watched, not touched: the screen must not dim while it plays.
    KeepScreenAwake();
}

void Main::AddReadySharedObject(MainRefs* service) {
    if (!service)
        return;
    sharedObjectsReadyList.push_back(service->RefAs<MainRefs>());
    // Initialization runs inside the call of the service that completes the count. Duplicates are
    // not filtered out, so each service must report exactly once.
    if (static_cast<int>(sharedObjectsReadyList.size()) == kServiceCount && !initialized_)
        RunInitialization();
}

// Both kinds of problem are joined into one text: with services A and B missing and no save
// service it reads "it lacks the services A, B; Main.savingManager is not set".
std::optional<std::string> Main::StartupProblem() const {
    std::string problem;
    const std::vector<std::string> missing = MissingServices(sharedObjectsReadyList);
    for (size_t i = 0; i < missing.size(); ++i)
        problem += (i == 0 ? "it lacks the services " : ", ") + missing[i];
    if (!savingManager)
        problem += std::string(problem.empty() ? "" : "; ") + "Main.savingManager is not set";
    if (problem.empty())
        return std::nullopt;
    return problem;
}

ICampSaver* Main::GetCampSaver() const {
    return savingManager.Get();
}

void Main::RunInitialization() {
    // Set before the callbacks, so a report made from within one of them cannot start a second
    // round.
    initialized_ = true;
    std::vector<Ref<MainRefs>> all;
    for (MainRefs* m : scene().FindObjectsOfType<MainRefs>())
        all.push_back(m->RefAs<MainRefs>());
    // Two passes, so that references are handed out everywhere before the first
    // OnInitializeFinished runs and may use another component. The Refs are tested again because a
    // callback may have destroyed a component collected above.
    for (auto& m : all)
        if (m)
            m->SetRefsInit();
    for (auto& m : all)
        if (m)
            m->OnInitializeFinished();
}

// Loading starts once references are handed out, but components later in the same pass have not
// yet had their own OnInitializeFinished.
void Main::OnInitializeFinished() {
    if (SavingManager* s = savingManager.Get())
        s->StartLoadData();
    else
        Log::Warning("Main: no savingManager is set; the camp starts as authored and is not saved");
}

// The full count is put to one storage at a time; nothing adds up what several of them hold.
bool Main::HaveAnyStorageThisResource(ResourceType type, float count) const {
    for (auto& s : storageList)
        if (s && s->HaveStorageResource(type, count))
            return true;
    return false;
}

AbstractStorage* Main::GetStorageWithThisResource(ResourceType type) const {
    for (auto& s : storageList)
        if (s && s->CanStorageKeepThisResource(type))
            return s.Get();
    return nullptr;
}

ItemImprovement* Main::HaveCraftListThisItem(ResourceType type) const {
    for (auto& item : craftObjectsList)
        if (item)
            if (IScriptableObjectData* so = item->GetSOData(); so && so->GetCraftItem() == type)
                return item.Get();
    return nullptr;
}

// When no item makes the type, found is null, the loop never starts and the result is -1.
int Main::GetCraftItemIndex(ResourceType type) const {
    ItemImprovement* found = HaveCraftListThisItem(type);
    for (size_t i = 0; found && i < craftObjectsList.size(); ++i)
        if (craftObjectsList[i].Get() == found)
            return static_cast<int>(i);
    return -1;
}

ResourceType Main::GetResourceType(ItemImprovement& item) const {
    IScriptableObjectData* so = item.GetSOData();
    return so ? so->GetCraftItem() : ResourceType::none;
}

float Main::GetCraftPrice(ResourceType type, IScriptableObjectData* SOData, int currentLevel,
                          ItemImprovement* item) const {
    if (!SOData)
        return 0.0f;
    std::shared_ptr<NeedResource> line;
    for (auto& l : SOData->GetNeedResourceList())
        if (l && l->collectablesItemCount && l->collectablesItemCount->resourceType == type) {
            line = l;
            break;
        }
    if (!line)
        return 0.0f;
    float p = line->collectablesItemCount->count;
    // A negative level skips the steps and keeps the authored count.
    if (currentLevel >= 0) {
        const int level = std::min(currentLevel, kMaxLevel);
        p = PriceSteps(p, SOData->GetCraftParameters(), level)[static_cast<std::size_t>(level)];
    }
    // Rounding up comes last, so the stored steps stay exact: a count of 10 with coefficient 1.5
    // is 22.5 at level 2, and with a multiplier of 1 and the default recalculator the price is 23.
    p = p * priceMultiplier;
    return std::ceil(priceRecalculator ? priceRecalculator->Recalculate(type, p, item) : p);
}

const std::vector<float>& Main::PriceSteps(float base, const CraftParameters& params, int level) const {
    // Keyed by value, not by asset: an asset changed in place gets prices of its own.
    std::string key(reinterpret_cast<const char*>(&base), sizeof base);
    // The parts have fixed sizes, so their bytes need no separators. The overrides go in by list
    // order, since the first one for a level wins.
    key.append(reinterpret_cast<const char*>(&params.coef), sizeof params.coef);
    for (const CraftParameters::CoefOverride& o : params.coefOverridesList) {
        key.append(reinterpret_cast<const char*>(&o.forLevel), sizeof o.forLevel);
        key.append(reinterpret_cast<const char*>(&o.coef), sizeof o.coef);
    }
    // Later insertions leave this reference valid, but a call for a higher level may reallocate
    // the vector, so callers should not hold on to its elements.
    std::vector<float>& steps = priceSteps_[key];
    float p = steps.empty() ? base : steps.back();
    // Resumes after the last stored level, so a known level costs no steps. With base 10,
    // coefficient 2 and an override of 5 for level 3, the steps are 10, 20, 100, 200: an override
    // also raises what follows it.
    for (int i = static_cast<int>(steps.size()); i <= level; ++i) {
        // Level i's coefficient: 1 for the first round and coef after it, unless the first override for
        // level i + 1 replaces it.
        float k = i >= 1 ? params.coef : 1.0f;
        for (const CraftParameters::CoefOverride& o : params.coefOverridesList)
            if (o.forLevel == i + 1) {
                k = o.coef;
                break;
            }
        p = p * k;
        steps.push_back(p);
    }
    return steps;
}

float Main::GetStorageCapacity(AbstractStorage& storage) const {
    return storage.GetStorageCapacity();
}

float Main::GetBackpackCapacity(ResourceType type) const {
    ItemImprovement* backpack = HaveCraftListThisItem(ResourceType::backPack);
    // The first living survivor's configuration stands for all of them; with no survivor the
    // result is 0 and an error line.
    AbstractResourceCollector* first = nullptr;
    for (auto& c : resourceCollectorsList)
        if ((first = c.Get()))
            break;
    if (first && first->SOData)
        for (auto& prefs : first->SOData->levelCollectingList)
            if (prefs.resourceType == type)
                return prefs.capacity * static_cast<float>((backpack ? backpack->level : 0) + 1);
    Log::Error("Collector doesn't have this resource capacity: " + EnumName(type));
    return 0.0f;
}

// No tool takes 1. A tool taking 3 gives 6 at level 2, while level 0 logs an error and gives 0.
float Main::HowMuchToolCanTake(ItemImprovement* tool) const {
    if (!tool)
        return 1.0f;
    IScriptableObjectData* so = tool->GetSOData();
    float take = so ? so->GetTakeResourceCount() : 0.0f;
    if (tool->level == 0)
        Log::Error(tool->gameObject().name() + " level = 0");
    return take * static_cast<float>(tool->level);
}

void Main::RemoveCollectorFromList(AbstractResourceCollector* collector) {
    // Erasing shifts the later entries, so this must not be called from inside a loop over the
    // list.
    std::erase_if(resourceCollectorsList,
                  [collector](const Ref<AbstractResourceCollector>& r) { return r.Raw() == collector; });
}

void Main::AddItemToStorage(ItemImprovement* item, ResourceType craftType) {
    // The value unknown asks for the type to be read from the item, so it needs an item with data;
    // with a known type the item may be null and is looked up.
    if (craftType == ResourceType::unknown) {
        IScriptableObjectData* so = item ? item->GetSOData() : nullptr;
        if (!so)
            return;
        craftType = so->GetCraftItem();
    }
    if (!item)
        item = HaveCraftListThisItem(craftType);
    if (!item || !dynamic_cast<IStorageItem*>(item) || item->level <= 0)
        return;
    AbstractStorage* storage = GetStorageWithThisResource(craftType);
    if (!storage) {
        Log::Error("AddItemToStorage: no storage keeps " + EnumName(craftType));
        return;
    }
    // Adds a unit only when the storage does not already have one, so repeated calls do not pile
    // up items. The ledger entry must go with the stored unit, or the conservation check would see
    // a gain without a source.
    if (!storage->HaveStorageResource(craftType, 1.0f)) {
        resourceLedger.Made(craftType, 1.0);
        storage->ReceiveResource(craftType, 1.0f, true);
    }
}

void Main::CreateGhostCraftItem(ItemImprovement& item) {
    item.CreateGhost(ghostCraftItem);
}

std::optional<std::vector<AbstractResourceCollector*>> Main::GetCollectorsWorkOnItem(ItemImprovement* item,
                                                                                     int mark) const {
    // An unknown mark gives nullopt, which callers can tell from an empty result. Marks 1 to 3
    // ignore the item; with a null item, -1 and 0 match nobody.
    if (mark < -1 || mark > 3)
        return std::nullopt;
    std::vector<AbstractResourceCollector*> out;
    for (auto& r : resourceCollectorsList) {
        AbstractResourceCollector* c = r.Get();
        if (!c)
            continue;
        bool onItem = item && c->managerParams && c->managerParams->itemImprovement.Get() == item;
        bool take = false;
        switch (mark) {
        case -1:
            take = onItem;
            break;
        case 0:
            take = onItem && c->isNeedSave;
            break;
        case 1:
            take = c->isNeedSave;
            break;
        case 2:
            take = c->isNeedSave && !c->isEnable;
            break;
        case 3:
            take = c->isEnable && !c->isBusy;
            break;
        }
        if (take)
            out.push_back(c);
    }
    return out;
}

std::vector<ItemImprovement*>
Main::GetEnableCraftItems(const std::vector<ItemImprovement*>* exeptItemsList) const {
    std::vector<ItemImprovement*> out;
    for (auto& r : craftObjectsList) {
        ItemImprovement* item = r.Get();
        if (!item || !item->IsEnable())
            continue;
        if (exeptItemsList &&
            std::find(exeptItemsList->begin(), exeptItemsList->end(), item) != exeptItemsList->end())
            continue;
        // Keeps the list's order and drops repeats; a null exclusion list excludes nothing.
        if (std::find(out.begin(), out.end(), item) == out.end())
            out.push_back(item);
    }
    return out;
}

ProduceResource Main::ConvertCollectablesItemCountToProduceResource(const CollectablesItemCount& collectables,
                                                                    const ResourceProducerSO& SOData) const {
    ProduceResource result;
    // The loop does not stop at a match, so the last line for the type wins; with no match the
    // result keeps its defaults.
    for (auto& line : SOData.itemsList)
        if (line.produceResourceType == collectables.resourceType) {
            result.produceResourceType = line.produceResourceType;
            result.maxProduceCount = collectables.count;
            result.produceCount = line.produceCount;
            result.needResource = line.needResource;
            result.produceTime = line.produceTime;
            result.stopDistance = line.stopDistance;
        }
    return result;
}

// The action is held by value across the wait, but whatever it captures by pointer or reference
// must outlive the delay.
Routine Main::DelayedAction(std::function<void()> action, float delay) {
    co_await Wait(delay);
    if (action)
        action();
}

Routine Main::ConditionalDelayedAction(std::function<void()> action, std::function<bool()> predicate) {
    co_await WaitUntil(std::move(predicate));
    if (action)
        action();
}

int Main::GetSceneIndex() const {
    return engine().preferences().GetInt("sceneIndex", 0);
}

void Main::OnAssemblingCompleteSendItem(ItemImprovement* item) {
    // Listeners are told first, even of a null item; only the bounce and the effect need a real
    // one.
    OnItemCrafted.Invoke(item);
    if (!item)
        return;
    Transform& t = item->transform();
    // The second yoyo loop brings the height back; a single loop would leave the item stretched.
    TransformTweens::ScaleY(t, 1.2f, 0.1f).SetLoops(2, LoopType::Yoyo);
    if (itemCraftedPSObj) {
        if (GameObject* fx =
                engine().Instantiate(*itemCraftedPSObj.get(), t.position(), Quaternion::identity()))
            scene().Destroy(fx, 1.0f);
    }
}

} // namespace rh
