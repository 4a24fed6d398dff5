/*
 * Hands out work to the survivors: it cuts the price of a craft job into backpack-sized portions,
 * gives them to survivors who find a source, and starts the assembly when the crew is back. A
 * portion waits in the job's needCollectablesQueue, moves to a collector when assigned, and
 * returns to the queue if it cannot be fetched. Jobs short of survivors or sources stand in
 * uncomplectedTasksList, which a survivor without work searches by priority. A collector's
 * managerParams tie it to its job and must be reset before it is tied to another.
 */
#include "survivors/ResourceManager.h"

#include "core/ExtensionClasses.h"
#include "core/MainRefs.inl"
#include "core/config/IScriptableObjectData.h"
#include "core/config/ResourceProducerSO.h"
#include "core/world/Main.h"
#include "economy/AbstractStorage.h"
#include "platform/io/Log.h"
#include "sources/AbstractResourceProducer.h"
#include "sources/StorageResourceCollecting.h"
#include "survivors/AbstractResourceCollector.h"
#include "survivors/CollectResourceTask.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

namespace rh {

namespace {
// What is left of a portion below this is float noise, not work.
constexpr float kPortionEpsilon = 1e-4f;
} // namespace

ResourceManager::ResourceManager() : collectSomething(std::make_unique<StorageResourceCollecting>()) {}
// Defined here, where the header of StorageResourceCollecting is included, because destroying an
// object through a unique_ptr needs its complete type.
ResourceManager::~ResourceManager() = default;

void ResourceManager::Awake() {
    AnnounceService(this);
}

Main* ResourceManager::World() const {
    return Get<Main>();
}

// --- Jobs ---------------------------------------------------------------------------------------------

void ResourceManager::AddNewResourceTask(
    const std::shared_ptr<CollectResourceTask>& task,
    const std::vector<std::shared_ptr<NeedResource>>& needResourcesList) {
    if (!task)
        return;
    if (auto* item = task->itemImprovement.Get())
        item->isInImproveProgress = true;
    CreateCraftTasks(task, needResourcesList);
}

// Picks the free survivors, queues the portions, then either sends the survivors out to fetch or,
// with nothing to fetch, straight to craft. A job that ends up with fewer survivors than it wants
// joins the waiting list.
void ResourceManager::CreateCraftTasks(
    const std::shared_ptr<CollectResourceTask>& task,
    const std::vector<std::shared_ptr<NeedResource>>& requaredResourcesList) {
    Main* m = World();
    if (!m || !task->SOData) {
        Log::Error("CreateCraftTasks: a craft job needs Main and its item's asset");
        return;
    }
    std::vector<AbstractResourceCollector*> candidates;
    for (auto& r : m->resourceCollectorsList) {
        auto* c = r.Get();
        if (c && !c->isBusy && c->isEnable) {
            c->managerParams.reset();
            candidates.push_back(c);
        }
    }
    // A passed list is taken at its own counts. The asset's list only names the types: the amounts
    // come from the craft price, less what HowMuchResourceNeedCollectForTask finds covered.
    const bool listPassed = !requaredResourcesList.empty();
    auto resources = listPassed ? requaredResourcesList : task->SOData->GetNeedResourceList();

    const int count = task->SOData->GetCollectorsCount();
    if (count == 0)
        Log::Error("collectorsCount = 0");
    // The max turns a negative count into zero; cast to size_t as it is, it would become a huge
    // size.
    if (static_cast<int>(candidates.size()) > std::max(count, 0))
        candidates.resize(static_cast<std::size_t>(std::max(count, 0)));
    task->needCollectorsCount = count;

    ItemImprovement* item = task->itemImprovement.Get();
    const int itemLevel = item ? item->level : 0;
    AbstractResourceCollector* first = nullptr;
    // The first survivor still alive answers for everyone's backpack size. With none alive, Main's
    // capacity is used, so a job can be portioned before there is anybody to do it.
    for (auto& r : m->resourceCollectorsList) {
        if ((first = r.Get()))
            break;
    }

    bool somethingToFetch = false;
    for (const auto& line : resources) {
        if (!line || !line->collectablesItemCount)
            continue;
        const ResourceType type = line->collectablesItemCount->resourceType;
        // A resource joins the price only from its own level on: with fromLevel 3, an item at
        // level 2 skips the line.
        if (itemLevel < line->fromLevel)
            continue;
        float capacity = first ? first->GetBackPackCapacity(type) : m->GetBackpackCapacity(type);
        float need = m->GetCraftPrice(type, task->SOData, itemLevel, item);
        if (listPassed)
            need = line->collectablesItemCount->count;
        else
            need = HowMuchResourceNeedCollectForTask({type, need}, item);
        if (need == 0)
            continue;
        somethingToFetch = true;
        const float rounded = ExtensionClasses::Round2(need);
        if (capacity <= 0) {
            // Nobody can carry any of it; one portion keeps the job finishable once backpacks exist.
            Log::Error("CreateCraftTasks: no backpack capacity for " + std::string(EnumName(type)));
            capacity = rounded;
        }
        float remainder = rounded;
        // The bound ends the loop when a very small capacity would make far too many portions. A
        // need of 25 with capacity 10 gives 10, 10 and 5, well within the bound of 26; any
        // capacity of 1 or more stays inside it.
        const int bound = static_cast<int>(rounded) + 1;
        int made = 0;
        while (remainder > 0 && made < bound) {
            const float portion = std::min(capacity, remainder);
            task->needCollectablesQueue.push_back({type, portion});
            remainder -= portion;
            ++made;
        }
        if (remainder > 0)
            Log::Error("CreateCraftTasks() Error, while index = max");
    }

    // A survivor who finds no source for any portion is simply not added to the crew, so the count
    // check at the end still sees the job as short.
    if (somethingToFetch) {
        for (auto* c : candidates)
            AssignCollectorToTask(c, task);
    } else {
        task->collectorActionType = CollectorActionType::craft;
        for (auto* c : candidates) {
            // Without the reset, SetManagerParams would change only the action type and leave the
            // old job in place.
            c->managerParams.reset();
            SetManagerParams(task, c, CollectorActionType::craft, true);
            task->AddNewCollectorToList(c);
            c->UpgradeItem();
        }
    }
    if (task->CollectorsCount() < count)
        uncomplectedTasksList.push_back(task);
}

// Returns how much of a price is still to be fetched for the item. For an item that is no storage,
// or a storage that does not keep the type, that is the price less what was already collected. A
// storage that keeps the type goes by its stock and by what is on the way to it.
float ResourceManager::HowMuchResourceNeedCollectForTask(CollectablesItemCount portion,
                                                         ItemImprovement* item) const {
    const ResourceType type = portion.resourceType;
    const float already = item ? item->GetAlreadyCollectedResource(type) : 0.0f;
    auto* asStorage = dynamic_cast<AbstractStorage*>(item);
    const bool keepsType =
        asStorage && std::find(asStorage->resourceTypeList.begin(), asStorage->resourceTypeList.end(),
                               type) != asStorage->resourceTypeList.end();
    if (asStorage && !keepsType) {
        portion.count = std::max(portion.count - already, 0.0f);
        return ExtensionClasses::Round2(portion.count);
    }
    // A storage that keeps this type is left out here, as its stock is taken off in the `storage
    // == item` case below.
    if (!asStorage)
        portion.count -= already;
    // Also guards the clamp below, which needs an upper bound that is not under its lower bound of
    // zero.
    if (portion.count <= 0)
        return 0;
    Main* m = World();
    AbstractStorage* storage = m ? m->GetStorageWithThisResource(type) : nullptr;
    if (!storage)
        return portion.count;
    // The job improves the very storage that holds the resource, so stock and fetches under way
    // both count: a price of 100 with 30 held and 20 coming leaves 50.
    if (storage == item) {
        const float held = storage->GetStorageFillingSpace(type);
        const float onTheWay = storage->GetInProcessCollectingResourceCount(type);
        return std::clamp(portion.count - held - onTheWay, 0.0f, portion.count);
    }
    return ExtensionClasses::Round2(portion.count);
}

// Sends free survivors on a walk, up to needCollectorsCount. A job that names survivors draws on
// those alone, any other on all of them. If too few are free, the job waits, and
// CreateCollectResourceTask fills it up later.
void ResourceManager::CreateMoveTask(const std::shared_ptr<CollectResourceTask>& task) {
    if (!task)
        return;
    if (auto* item = task->itemImprovement.Get())
        item->isInImproveProgress = true;
    std::vector<AbstractResourceCollector*> pool;
    if (!task->needCollectorsList.empty()) {
        for (auto& r : task->needCollectorsList)
            if (auto* c = r.Get())
                pool.push_back(c);
    } else if (Main* m = World()) {
        for (auto& r : m->resourceCollectorsList)
            if (auto* c = r.Get())
                pool.push_back(c);
    }
    std::vector<AbstractResourceCollector*> taken;
    // The choice is finished before the first survivor starts, so nothing StartMovingTask does can
    // change who is picked.
    for (auto* c : pool) {
        if (static_cast<int>(taken.size()) >= task->needCollectorsCount)
            break;
        if (!c->isBusy && c->isEnable) {
            c->managerParams.reset();
            taken.push_back(c);
        }
    }
    for (auto* c : taken) {
        c->managerParams.reset();
        SetManagerParams(task, c, CollectorActionType::move, true);
        task->AddNewCollectorToList(c);
        c->StartMovingTask();
    }
    if (task->CollectorsCount() < task->needCollectorsCount)
        uncomplectedTasksList.push_back(task);
}

// --- Assignments --------------------------------------------------------------------------------------

void ResourceManager::SetManagerParams(const std::shared_ptr<CollectResourceTask>& task,
                                       AbstractResourceCollector* collector, CollectorActionType type,
                                       bool fullSet) {
    if (!collector)
        return;
    // With an assignment in place only the action type changes; the job, item and asset stay,
    // whatever `task` and `fullSet` say. This lets a survivor go from collectFinished back to
    // collect on the same job.
    if (collector->managerParams) {
        collector->managerParams->collectorActionType = type;
        return;
    }
    ResourceManagerParams p;
    p.collectorActionType = type;
    if (fullSet && task) {
        p.SOData = task->SOData;
        p.itemImprovement = task->itemImprovement;
        p.collectResourceTask = task;
    }
    collector->managerParams = std::move(p);
}

// Gives the survivor one portion of the job and starts the fetch. On false it has neither joined
// the crew nor received a portion, though the queue may have been trimmed.
bool ResourceManager::AssignCollectorToTask(AbstractResourceCollector* collector,
                                            const std::shared_ptr<CollectResourceTask>& task) {
    if (!collector || !task)
        return false;
    TrimQueueToOwnStock(*task);
    // The first portion this survivor finds a source for; the others wait queued until a source gives.
    auto& queue = task->needCollectablesQueue;
    ItemImprovement* item = task->itemImprovement.Get();
    std::vector<ResourceType> withoutSource; // a long queue holds many portions of few types
    auto next = std::find_if(queue.begin(), queue.end(), [&](const CollectablesItemCount& p) {
        if (std::find(withoutSource.begin(), withoutSource.end(), p.resourceType) != withoutSource.end())
            return false;
        if (collector->ChooseSource(p.resourceType, item, false))
            return true;
        // Each type is tried once per call: with wood, wood, stone queued and no wood to be had,
        // the second wood is skipped and stone is tried next.
        withoutSource.push_back(p.resourceType);
        return false;
    });
    if (next == queue.end())
        return false;
    SetManagerParams(task, collector, CollectorActionType::collect, true);
    task->AddNewCollectorToList(collector);
    // Copied out first, because the erase makes `next` invalid. The portion leaves the queue
    // before the collector gets it, so OwnStockExcess does not count it twice.
    CollectablesItemCount portion = *next;
    queue.erase(next);
    collector->AddNewItemToCollectingList(portion);
    collector->CollectCollectables();
    return true;
}

// Entry point for a survivor's report. A finished fetch leads to the next portion, to waiting, or
// to assembly; a finished walk only tells the job's listeners; any other report, or none, sends
// the survivor to look for new work.
void ResourceManager::TaskCompleted(AbstractResourceCollector* collector,
                                    const ResourceManagerParams* params) {
    if (!collector)
        return;
    // The survivor's own assignment may be replaced below; work on a copy of what it reported.
    std::optional<ResourceManagerParams> reported;
    if (params)
        reported = *params;
    if (reported && reported->collectorActionType == CollectorActionType::collectFinished &&
        reported->collectResourceTask) {
        auto task = reported->collectResourceTask;
        if (AssignCollectorToTask(collector, task))
            return;
        ItemImprovement* item = task->itemImprovement.Get();
        const bool assembling = item && item->craftTimer.isTimerActive();
        // Others of the crew are still out. This survivor stays busy so that no other job takes
        // it, and the last one back gets past this check and starts the assembly.
        if (!assembling && !task->IsAllCollectorsFinished()) {
            collector->isBusy = true;
            return;
        }
        // The item's timer already runs, so a latecomer joins the assembly without setting the
        // time again.
        if (assembling) {
            collector->isBusy = true;
            collector->StartCrafting();
            return;
        }
        if (!task->needCollectablesQueue.empty()) {
            // Everyone is back and what is left has no source now: nobody stands by for it.
            ReleaseCrew(task);
            CreateCollectResourceTask(collector);
            return;
        }
        task->collectorActionType = CollectorActionType::craft;
        // The time is set before anyone starts crafting, and StartCrafting goes to the whole crew,
        // including those who stood waiting.
        SetCraftTime(*reported);
        for (auto* c : task->GetCollectorsList())
            c->StartCrafting();
        return;
    }
    // No new work is sought here: the survivor keeps its assignment, and what happens next is left
    // to the listeners of OnReachedDestination.
    if (reported && reported->collectorActionType == CollectorActionType::moveFinished) {
        if (auto& task = reported->collectResourceTask)
            task->OnReachedDestination.Invoke(collector);
        return;
    }
    // The reported job leaves the waiting list first, or the search below could hand it straight
    // back.
    if (reported)
        RemoveUncomplectedTask(reported->collectResourceTask.get());
    CreateCollectResourceTask(collector);
}

// Goes through the waiting jobs from the highest priority down and gives the survivor to the first
// that can use it. If none takes it, it is offered idle fetching, and it is told it is idle when
// that returns 0.
void ResourceManager::CreateCollectResourceTask(AbstractResourceCollector* collector) {
    collector->managerParams.reset();
    // The stable sort keeps jobs of equal priority in the order in which they joined the list.
    std::stable_sort(uncomplectedTasksList.begin(), uncomplectedTasksList.end(),
                     [](const auto& a, const auto& b) { return a->priority > b->priority; });
    // A copy: handing out work changes the list.
    const auto waiting = uncomplectedTasksList;
    for (const auto& task : waiting) {
        switch (task->collectorActionType) {
        case CollectorActionType::collect:
            if (AssignCollectorToTask(collector, task)) {
                if (task->CollectorsCount() >= task->needCollectorsCount)
                    RemoveUncomplectedTask(task.get());
                return;
            }
            // Portions that no source gives now leave the next job its chance.
            if (!task->needCollectablesQueue.empty())
                continue;
            // A job with nothing queued sends the survivor to idle fetching while its own survivors fetch
            // the rest. One that nobody fetches for any more was covered while it waited (its storage's
            // stock grew): the survivor goes to assemble it.
            if (!NothingLeftToFetch(*task))
                break;
            // The change stays with the job, so later survivors go directly to the craft case.
            task->collectorActionType = CollectorActionType::craft;
            [[fallthrough]];
        case CollectorActionType::craft:
            task->AddNewCollectorToList(collector);
            collector->managerParams.reset();
            SetManagerParams(task, collector, CollectorActionType::craft, true);
            collector->UpgradeItem();
            if (task->CollectorsCount() >= task->needCollectorsCount)
                RemoveUncomplectedTask(task.get());
            return;
        case CollectorActionType::move: {
            const bool named = !task->needCollectorsList.empty();
            const bool listed = std::any_of(task->needCollectorsList.begin(), task->needCollectorsList.end(),
                                            [&](const auto& r) { return r.Get() == collector; });
            // A job for named survivors is nobody else's: the others look further down the list.
            if (named && !listed)
                continue;
            SetManagerParams(task, collector, CollectorActionType::move, true);
            collector->StartMovingTask();
            task->AddNewCollectorToList(collector);
            if (task->CollectorsCount() >= task->needCollectorsCount)
                RemoveUncomplectedTask(task.get());
            return;
        }
        default:
            break;
        }
        // Reached by leaving the switch with `break`, which ends the search and goes on to idle
        // fetching. `continue` inside the switch moves on to the next job instead.
        break;
    }
    if (collectSomething && collectSomething->CheckSomethingToCollect(*this, *collector) == 0)
        collector->YouAreIdler();
}

// Price of `type` for a job that improves a storage able to keep that type itself. It is empty for
// other jobs and for types the asset does not ask for at this level, which keeps "no price" apart
// from a price of zero.
std::optional<float> ResourceManager::OwnStockPrice(const CollectResourceTask& task,
                                                    ResourceType type) const {
    auto* storage = dynamic_cast<AbstractStorage*>(task.itemImprovement.Get());
    Main* m = World();
    if (!storage || !m || !task.SOData || !storage->CanStorageKeepThisResource(type))
        return std::nullopt;
    for (const auto& line : task.SOData->GetNeedResourceList())
        if (line && line->collectablesItemCount && line->collectablesItemCount->resourceType == type &&
            storage->level >= line->fromLevel)
            return m->GetCraftPrice(type, task.SOData, storage->level, storage);
    return std::nullopt;
}

// Tells by how much stock, carried goods, assigned portions and queued portions together exceed
// the price. With a price of 100, stock 60, 10 in backpacks, 20 assigned and 30 queued, 120 is
// covered and the excess is 20.
float ResourceManager::OwnStockExcess(const CollectResourceTask& task, ResourceType type) const {
    const std::optional<float> price = OwnStockPrice(task, type);
    if (!price)
        return 0;
    // Bookings of idle fetches are left out: a fetch that finds its source dry never arrives.
    double covered = task.itemImprovement->GetAlreadyCollectedResource(type);
    for (AbstractResourceCollector* c : task.GetCollectorsList()) {
        if (c->backpackCollectedResource == type)
            covered += c->backpackCollectedCount;
        for (const auto& p : c->requiredList)
            if (p.resourceType == type)
                covered += p.count;
    }
    for (const auto& p : task.needCollectablesQueue)
        if (p.resourceType == type)
            covered += p.count;
    // A shortage counts as no excess, so callers can subtract the result without a check for
    // negative values.
    return static_cast<float>(std::max(covered - *price, 0.0));
}

// Takes portions off the queue that the storage's own stock has made needless. Jobs for other
// items have no own-stock price, so their portions are not cut.
void ResourceManager::TrimQueueToOwnStock(CollectResourceTask& task) const {
    auto& queue = task.needCollectablesQueue;
    std::vector<ResourceType> types;
    for (const auto& p : queue)
        if (std::find(types.begin(), types.end(), p.resourceType) == types.end())
            types.push_back(p.resourceType);
    for (ResourceType type : types) {
        float excess = OwnStockExcess(task, type);
        // Cuts from the back, so the portions next in line stay whole. With 10, 10, 5 queued and
        // an excess of 8, the 5 goes entirely, the second 10 drops to 7, and 10, 7 remain.
        for (auto it = queue.rbegin(); it != queue.rend() && excess > 0; ++it)
            if (it->resourceType == type) {
                const float cut = std::min(it->count, excess);
                it->count -= cut;
                excess -= cut;
            }
    }
    std::erase_if(queue, [](const CollectablesItemCount& p) { return p.count <= kPortionEpsilon; });
}

// Tells how much of its current portion the survivor still has to fetch. The queue is trimmed
// first so that queued portions absorb the excess; only what is left over shortens this one, as 10
// left with an excess of 4 becomes 6. Without a job or a current portion the answer is 0.
float ResourceManager::StillNeeded(AbstractResourceCollector& collector) {
    auto task = collector.managerParams ? collector.managerParams->collectResourceTask : nullptr;
    if (!task || !collector.requiredItemCount)
        return 0;
    TrimQueueToOwnStock(*task);
    const float left = std::max(collector.requiredItemCount->count, 0.0f);
    const float needed = left - OwnStockExcess(*task, collector.requiredItemCount->resourceType);
    return needed <= kPortionEpsilon ? 0.0f : needed;
}

// Takes a survivor off its job and puts its open portions back at the head of the queue, then
// makes sure the job is waiting for somebody else.
void ResourceManager::ReturnPortionsWithoutSource(AbstractResourceCollector& collector) {
    // A copy of the shared pointer, since resetting managerParams further down may drop the last
    // other reference to the job.
    auto task = collector.managerParams ? collector.managerParams->collectResourceTask : nullptr;
    if (!task)
        return;
    // Walking backwards with push_front keeps the order: A, B put back before a queued C gives A,
    // B, C.
    for (auto it = collector.requiredList.rbegin(); it != collector.requiredList.rend(); ++it)
        if (it->count > kPortionEpsilon)
            task->needCollectablesQueue.push_front(*it);
    collector.requiredList.clear();
    collector.requiredItemCount.reset();
    collector.needResourceCount = 0;
    collector.isBusy = false;
    collector.managerParams.reset();
    task->RemoveCollector(&collector);
    // Read after the removal, so the survivor who gives up is not counted among those still
    // fetching.
    const auto crew = task->GetCollectorsList();
    const bool anyoneFetching = std::any_of(crew.begin(), crew.end(), [](AbstractResourceCollector* c) {
        return c->managerParams && c->managerParams->collectorActionType == CollectorActionType::collect;
    });
    // With nobody out fetching, no report would come to wake those standing by, so they are all
    // set free.
    if (!anyoneFetching)
        ReleaseCrew(task);
    // ReleaseCrew may have added the job already; the check keeps it from being listed twice.
    if (std::find(uncomplectedTasksList.begin(), uncomplectedTasksList.end(), task) ==
        uncomplectedTasksList.end())
        uncomplectedTasksList.push_back(task);
}

// True when the queue is empty, nobody is on a fetch and the item is not being assembled yet. An
// empty crew counts as nobody fetching; a job whose item is gone gives false.
bool ResourceManager::NothingLeftToFetch(const CollectResourceTask& task) const {
    const ItemImprovement* item = task.itemImprovement.Get();
    if (!item || item->craftTimer.isTimerActive() || !task.needCollectablesQueue.empty())
        return false;
    const auto crew = task.GetCollectorsList();
    return std::none_of(crew.begin(), crew.end(), [](AbstractResourceCollector* c) {
        return c->managerParams && c->managerParams->collectorActionType == CollectorActionType::collect;
    });
}

// Frees everyone on the job and puts the job on the waiting list once. It looks for no new work
// for them: TaskCompleted does that for the reporting survivor alone.
void ResourceManager::ReleaseCrew(const std::shared_ptr<CollectResourceTask>& task) {
    for (AbstractResourceCollector* c : task->GetCollectorsList()) {
        // Shrinks the crew while the loop walks the result of GetCollectorsList, so that result
        // has to be a list apart from the one changed here.
        task->RemoveCollector(c);
        c->isBusy = false;
        c->managerParams.reset();
        c->SetColectorActionType(CollectorActionType::none);
    }
    if (std::find(uncomplectedTasksList.begin(), uncomplectedTasksList.end(), task) ==
        uncomplectedTasksList.end())
        uncomplectedTasksList.push_back(task);
}

// Works out the assembly time and starts the item's timer. A base of 10 with levelIncrement 0.2 at
// level 3 gives 10 + 0.2 * 3 * 10 = 16, and at double speed the timer gets 8.
void ResourceManager::SetCraftTime(const ResourceManagerParams& params) {
    auto& task = params.collectResourceTask;
    ItemImprovement* item = params.itemImprovement.Get();
    if (!params.SOData || !item)
        return;
    const float base = params.SOData->GetAssembleTime();
    float time =
        base + params.SOData->GetCraftParameters().levelIncrement * static_cast<float>(item->level) * base;
    if (task) {
        auto collectors = task->GetCollectorsList();
        // The first survivor's GetCraftTime speaks for the crew; more survivors do not shorten the
        // time here. Without a crew the time stays as computed.
        if (!collectors.empty())
            time = collectors.front()->GetCraftTime(time);
    }
    Main* m = World();
    // A missing Main or a speed of zero or less counts as normal speed, which also keeps the
    // division below valid.
    const float speed = m && m->speedMultiplayer > 0 ? m->speedMultiplayer : 1.0f;
    item->StartAssembling(time / speed, 0);
}

// --- Waiting list -------------------------------------------------------------------------------------

void ResourceManager::RemoveUncomplectedTask(const std::shared_ptr<CollectResourceTask>& task) {
    RemoveUncomplectedTask(task.get());
}

// Compares by address and ignores null, so a report without a job can be passed on directly. A job
// that is not in the list changes nothing.
void ResourceManager::RemoveUncomplectedTask(const CollectResourceTask* task) {
    if (!task)
        return;
    auto it = std::find_if(uncomplectedTasksList.begin(), uncomplectedTasksList.end(),
                           [&](const auto& t) { return t.get() == task; });
    if (it != uncomplectedTasksList.end())
        uncomplectedTasksList.erase(it);
}

// Takes a survivor off its job and hands the given portions to the rest of the crew. Returns
// false, with nothing changed, when the survivor has no job.
bool ResourceManager::TryReturnUncollectedResourceTasks(
    AbstractResourceCollector* collector, const std::vector<CollectablesItemCount>& collectablesList) {
    if (!collector || !collector->managerParams || !collector->managerParams->collectResourceTask)
        return false;
    auto task = collector->managerParams->collectResourceTask;
    std::vector<AbstractResourceCollector*> finished;
    for (auto* c : task->GetCollectorsList()) {
        // Picks the survivors who are done and standing by; they can take the returned portions at
        // once.
        if (c != collector && c->managerParams &&
            c->managerParams->collectorActionType == CollectorActionType::collectFinished)
            finished.push_back(c);
    }
    if (!collectablesList.empty()) {
        for (const auto& p : collectablesList)
            task->needCollectablesQueue.push_back(p);
        // Those who find a source go back to collecting; the others keep standing by while the
        // portions stay queued.
        for (auto* c : finished)
            AssignCollectorToTask(c, task);
    }
    task->RemoveCollector(collector);
    collector->isBusy = false;
    collector->requiredList.clear();
    // Its last survivor gone, the job waits for another (to fetch the rest, or to assemble what was all
    // delivered), or it would stand for ever.
    if (task->CollectorsCount() == 0 && std::find(uncomplectedTasksList.begin(), uncomplectedTasksList.end(),
                                                  task) == uncomplectedTasksList.end())
        uncomplectedTasksList.push_back(task);
    return true;
}

// Free space less what is already being fetched, so that several fetches do not claim the same
// room: 50 free with 20 on the way leaves 30. Without a storage for the type the answer is 0.
float ResourceManager::CheckStorageFreeSpaceWithResource(ResourceType type) const {
    Main* m = World();
    AbstractStorage* storage = m ? m->GetStorageWithThisResource(type) : nullptr;
    if (!storage)
        return 0;
    return std::max(storage->GetStorageFreeSpace(type) - storage->GetInProcessCollectingResourceCount(type),
                    0.0f);
}

// --- Source list --------------------------------------------------------------------------------------

void ResourceManager::AddResourceProducerToList(ResourceType resourceType,
                                                AbstractResourceProducer* producer) {
    if (!producer)
        return;
    // The same pair may be added twice; SortResourceList drops the repeat. Clearing the flag marks
    // the list as out of order until then.
    activeResourceProducersList.emplace_back(resourceType, producer->RefAs<AbstractResourceProducer>());
    isResourceListSorted = false;
}

// Removes the first matching pair only. The flag is cleared even if nothing matched.
void ResourceManager::RemoveResourceProducerFromList(ResourceType resourceType,
                                                     AbstractResourceProducer* producer) {
    auto it = std::find_if(activeResourceProducersList.begin(), activeResourceProducersList.end(),
                           [&](const auto& pair) {
                               return pair.first == resourceType && producer && pair.second.Get() == producer;
                           });
    if (it != activeResourceProducersList.end())
        activeResourceProducersList.erase(it);
    isResourceListSorted = false;
}

void ResourceManager::SortResourceList() {
    // Keyed by type and producer together, so a producer that gives several types keeps one entry
    // for each. Entries whose producer is gone are dropped in the same pass.
    std::set<std::pair<ResourceType, const AbstractResourceProducer*>> seen;
    std::erase_if(activeResourceProducersList, [&](const auto& pair) {
        const AbstractResourceProducer* p = pair.second.Get();
        return !p || !seen.insert({pair.first, p}).second;
    });
    auto priority = [](const auto& pair) {
        const auto* p = pair.second.Get();
        return p && p->SOData ? p->SOData->priority : 0.0f;
    };
    // Highest priority first, with a producer without an asset counting as 0. Equal priorities
    // keep the order in which they were added.
    std::stable_sort(activeResourceProducersList.begin(), activeResourceProducersList.end(),
                     [&](const auto& a, const auto& b) { return priority(a) > priority(b); });
    isResourceListSorted = true;
}

// Writes the waiting jobs in their present order, which is by priority only as of the last search.
// Jobs with a full crew are not in that list. The producer count may include repeats and dead
// entries until the next sort.
void ResourceManager::DumpState(nlohmann::json& out) const {
    auto& tasks = out["uncomplectedTasksList"] = nlohmann::json::array();
    for (const auto& t : uncomplectedTasksList) {
        nlohmann::json j;
        j["collectorActionType"] = EnumName(t->collectorActionType);
        j["priority"] = t->priority;
        j["needCollectorsCount"] = t->needCollectorsCount;
        j["collectors"] = t->CollectorsCount();
        j["portionsLeft"] = t->needCollectablesQueue.size();
        // A job whose item is gone is still written, only without the "item" key.
        if (auto* item = t->itemImprovement.Get())
            j["item"] = item->gameObject().name();
        tasks.push_back(std::move(j));
    }
    out["activeResourceProducers"] = activeResourceProducersList.size();
}

} // namespace rh
