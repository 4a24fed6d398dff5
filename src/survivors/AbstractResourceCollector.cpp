/*
 * Runs a survivor's collecting job from its list of portions to the report at the end.
 * CollectCollectables takes over the job's parameters, makes the first portion current and, after
 * a short wait, lets the survivor set out. TakeResource asks the source for an amount, and the
 * answer lands in RecieveResource, which counts it and then asks again, moves on to the next
 * portion or ends the job. Between these steps requiredList, requiredItemCount, inFlight_ and the
 * backpack counts carry the state, so they have to change together.
 */
#include "survivors/AbstractResourceCollector.h"

#include "core/ResourceLedger.h"
#include "core/config/IScriptableObjectData.h"
#include "core/config/ResourceProducerSO.h"
#include "core/world/Main.h"
#include "economy/AbstractStorage.h"
#include "economy/ItemImprovement.h"
#include "platform/engine/Engine.h"
#include "platform/navigation/NavMeshAgent.h"
#include "sources/AbstractResourceProducer.h"
#include "survivors/CollectResourceTask.h"
#include "survivors/ResourceManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace rh {

void AbstractResourceCollector::Start() {
    MainRefs::Start();
    agent = RefTo(gameObject().GetComponent<NavMeshAgent>());
}

Main* AbstractResourceCollector::World() const {
    return Get<Main>();
}

ResourceManager* AbstractResourceCollector::Scheduler() const {
    return Get<ResourceManager>();
}

void AbstractResourceCollector::ReportToScheduler() {
    ResourceManager* rm = Scheduler();
    if (!rm)
        return;
    if (!managerParams) {
        rm->TaskCompleted(this, nullptr);
        return;
    }
    // A copy is handed over, so the pointer stays valid even if managerParams is replaced during
    // the call.
    ResourceManagerParams reported = *managerParams;
    rm->TaskCompleted(this, &reported);
}

// Adds a zero entry when the type is missing. That may move the list's storage, so references from
// earlier calls must not be kept.
CollectablesItemCount& AbstractResourceCollector::Entry(std::vector<CollectablesItemCount>& list,
                                                        ResourceType type) {
    for (auto& e : list)
        if (e.resourceType == type)
            return e;
    return list.emplace_back(CollectablesItemCount{type, 0});
}

float AbstractResourceCollector::Total(const std::vector<CollectablesItemCount>& list, ResourceType type) {
    for (const auto& e : list)
        if (e.resourceType == type)
            return e.count;
    return 0;
}

// Collects the live sources that can give the type, then picks the nearest unreserved one within
// the highest priority that is free. Answers null when nothing fits.
AbstractResourceProducer* AbstractResourceCollector::ChooseSource(ResourceType type,
                                                                  const ItemImprovement* deliverTo,
                                                                  bool idleFetch) const {
    Main* m = World();
    AbstractStorage* keeper = m ? m->GetStorageWithThisResource(type) : nullptr;
    const bool fillingKeeper = keeper && deliverTo == keeper;

    std::vector<AbstractResourceProducer*> candidates;
    bool storageDropped = false;
    const AbstractResourceProducer* avoided = avoided_.Get();
    // An avoided source is left out only until its time is up; from then on it competes like any
    // other.
    if (avoided && engine().time().time >= avoidedUntil_)
        avoided = nullptr;
    for (AbstractResourceProducer* p : AbstractResourceProducer::Live()) {
        if (!p->isActiveAndEnabled() || p == avoided || !p->CanProduce(type))
            continue;
        // Never take out of the storage one is filling.
        if (!storageDropped && p->gameObject().GetComponent<AbstractStorage>()) {
            storageDropped = true;
            if (idleFetch || fillingKeeper)
                continue;
        }
        candidates.push_back(p);
    }
    // A source without an asset ranks as priority 0.
    auto priority = [](AbstractResourceProducer* p) { return p->SOData ? p->SOData->priority : 0.0f; };
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&](auto* a, auto* b) { return priority(a) > priority(b); });
    float best = 0;
    AbstractResourceProducer* chosen = nullptr;
    float chosenDistance = 0;
    const Vector3 me = transform().position();
    for (auto* p : candidates) {
        // Candidates come in falling priority, so the first free one sets the bar. With priority 2
        // reserved by another survivor, 1 at distance 10, 1 at distance 4 and 0 at distance 1, the
        // one at distance 4 is chosen.
        if (p->IsReservedByOther(this) || priority(p) < best)
            continue;
        best = priority(p);
        const float d = Vector3::Distance(me, p->transform().position());
        if (!chosen || d < chosenDistance) {
            chosen = p;
            chosenDistance = d;
        }
    }
    return chosen;
}

// The reservation is given up at once so that others can use the source. Only one source is
// remembered: avoiding a second one makes the first eligible again.
void AbstractResourceCollector::AvoidSource(AbstractResourceProducer& source, double seconds) {
    source.ReleaseReservation(*this);
    avoided_ = source.RefAs<AbstractResourceProducer>();
    avoidedUntil_ = engine().time().time + seconds;
}

void AbstractResourceCollector::AddNewItemToCollectingList(const CollectablesItemCount& portion) {
    requiredList.push_back(portion);
}

void AbstractResourceCollector::MakeFirstPortionCurrent() {
    if (requiredList.empty()) {
        requiredItemCount.reset();
        needResourceCount = 0;
        return;
    }
    // requiredItemCount counts down as goods arrive, while needResourceCount keeps the starting
    // amount to compare the collected total with. For a portion of 5, after 2 have come in, they
    // read 3 and 5.
    requiredItemCount = requiredList.front();
    needResourceCount = requiredList.front().count;
    inFlight_.clear();
}

void AbstractResourceCollector::FinishCurrentPortion() {
    if (!requiredList.empty())
        requiredList.erase(requiredList.begin());
    requiredItemCount.reset();
}

void AbstractResourceCollector::CollectCollectables() {
    isBusy = true;
    if (managerParams) {
        collectorActionType = managerParams->collectorActionType;
        if (managerParams->SOData)
            craftItem = managerParams->SOData->GetCraftItem();
        // A craft job delivers to its item. A fill has no item, so its storage takes that role;
        // with neither, the reference is emptied.
        if (managerParams->itemImprovement)
            craftItemPoint = managerParams->itemImprovement;
        else
            craftItemPoint = managerParams->storage.Get()
                                 ? managerParams->storage.Get()->RefAs<ItemImprovement>()
                                 : Ref<ItemImprovement>{};
    }
    TaskObjectsInit();
    if (requiredList.empty()) {
        OnTaskCompleted();
        return;
    }
    isWorkingOnLastRequaredItem = requiredList.size() == 1;
    MakeFirstPortionCurrent();
    // The survivor is passed as a parameter, not captured: parameters are copied into the
    // coroutine's frame, while captures would be gone with the temporary lambda once the wait
    // begins.
    StartRoutine([](AbstractResourceCollector* self) -> Routine {
        co_await Wait(0.2f);
        self->LetsCollectIt();
    }(this));
}

void AbstractResourceCollector::TakeResource(float count) {
    auto* producer = resourceProducer.Get();
    if (!producer || !requiredItemCount)
        return;
    // A hit moment may come while an earlier trip is still under way, here or at a source left behind:
    // what those trips asked for is not asked again, or the portion would be over-fetched and the last
    // answer find no portion to go to.
    std::erase_if(inFlight_, [](const InFlight& f) { return !f.source.Get() || f.asked <= 0; });
    float underWay = 0;
    for (const InFlight& f : inFlight_)
        underWay += f.asked;
    // With 5 still needed and 2 under way, a hit worth 4 asks for 3.
    count = std::min(count, requiredItemCount->count - underWay);
    if (count <= 0)
        return;
    // Each source has one entry, so a second ask at the same place adds to the first. It is
    // written before GetResource because some sources answer inside that call, and the answer has
    // to find it.
    auto here = std::find_if(inFlight_.begin(), inFlight_.end(),
                             [producer](const InFlight& f) { return f.source.Get() == producer; });
    if (here == inFlight_.end())
        inFlight_.push_back({resourceProducer, count});
    else
        here->asked += count;
    // An answer may come after the survivor or the source is gone, so both are held as references
    // and looked up again then.
    Ref<AbstractResourceCollector> self = RefAs<AbstractResourceCollector>();
    const ResourceType type = requiredItemCount->resourceType;
    // What reaches a survivor enters the camp's holdings: out of a storage's stock it is lent; loot a
    // container throws out for its taker counts when the piles are picked up.
    const bool lent = producer->GetComponent<AbstractStorage>() != nullptr;
    const bool thrown = producer->ThrowsLootForTaker();
    Ref<AbstractResourceProducer> asked = resourceProducer;
    producer->GetResource(
        type, count,
        [self, asked, type, lent, thrown, count](float given, float remain) {
            if (auto* c = self.Get())
                for (InFlight& f : c->inFlight_)
                    if (f.source.Get() == asked.Get())
                        f.asked = std::max(f.asked - count, 0.0f);
            // The books are kept before the survivor is looked up, so goods that left the source
            // are counted even if nobody is there to receive them.
            if (ResourceLedger* ledger = ResourceLedger::OfCamp(); ledger && given > 0 && !thrown) {
                if (lent)
                    ledger->Lent(type, given);
                else
                    ledger->Taken(type, given);
            }
            auto* c = self.Get();
            if (!c)
                return;
            // A take is received the way it was asked for, even when the answer comes after the survivor
            // has moved on to another source: a thrown take already lies on the ground as piles reserved
            // for it (it must not also enter the backpack), a plain one goes into the backpack.
            if (c->resourceProducer.Get() != asked.Get()) {
                // The qualified name runs this class's version, whatever a subclass does in its
                // own.
                if (!thrown)
                    c->AbstractResourceCollector::RecieveResource(given, remain);
                return;
            }
            c->RecieveResource(given, remain);
        },
        this);
}

float AbstractResourceCollector::WantToTakeResource(ItemImprovement* withTool) {
    auto* producer = resourceProducer.Get();
    if (!producer || !requiredItemCount)
        return 0;
    Main* m = World();
    // Without a Main a tool counts as taking one unit.
    const float toolTake = m ? m->HowMuchToolCanTake(withTool) : 1.0f;
    const float remain = producer->GetRemainResourceCount(requiredItemCount->resourceType);
    const float amount =
        std::clamp(std::min(toolTake, requiredItemCount->count), 0.0f, std::max(remain, 0.0f));
    TakeResource(amount);
    return amount;
}

namespace {
// Two amounts that differ only by float noise count as equal.
bool Approximately(float a, float b) {
    // The margin is 0.00001 for small amounts and grows with them from 10 upwards: near 100 it is
    // 0.0001.
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-5f);
}
} // namespace

// Books one answer into the collected total, the backpack and the open portion, then decides how
// to go on. Without a current portion the answer is dropped.
void AbstractResourceCollector::RecieveResource(float count, float remainCount) {
    if (!requiredItemCount)
        return;
    const ResourceType type = requiredItemCount->resourceType;
    Entry(collectedList, type).count += count;
    backpackCollectedCount += count;
    backpackCollectedResource = type;
    requiredItemCount->count -= count;
    if (!requiredList.empty())
        requiredList.front().count = requiredItemCount->count;
    OnReceiveResourceProcedure(type, count);

    const float total = Total(collectedList, type);
    if (!CheckBackpackFilling() && (total < needResourceCount || !Approximately(total, needResourceCount)))
        WantToTakeResource(tool.Get());

    if (Approximately(total, needResourceCount) || total >= needResourceCount) {
        // The portion leaves the list before the hooks run, so they see only the work that
        // remains. The collected total is cleared as well, or the next portion would start partly
        // filled.
        FinishCurrentPortion();
        collectedList.clear();
        OnPortionCollected();
        if (requiredList.empty()) {
            OnTaskCompleted();
        } else {
            MakeFirstPortionCurrent();
            OnResourceItemCollectingComplete();
        }
        return;
    }
    if (remainCount == 0) {
        // The reservation is released while the source is still known; the next step forgets it.
        if (auto* producer = resourceProducer.Get())
            producer->ReleaseReservation(*this);
        resourceProducer = {};
        if (!CheckBackpackFilling())
            OnSourceExhausted();
        CheckBackpackFilling();
    }
}

// More than a question: a full backpack also triggers OnContainerIsFull. While unloading it
// answers true without that call, which keeps new takes from being asked for.
bool AbstractResourceCollector::CheckBackpackFilling() {
    if (collectorActionType == CollectorActionType::unload)
        return true;
    // Capacity depends on the type, so between portions the type last put in the backpack is used.
    const ResourceType type = requiredItemCount ? requiredItemCount->resourceType : backpackCollectedResource;
    if (backpackCollectedCount >= GetBackPackCapacity(type)) {
        OnContainerIsFull();
        return true;
    }
    return false;
}

// Drops the current portion unfinished. The survivor stays busy as long as further portions wait.
void AbstractResourceCollector::RemoveUnavailableCollectItem() {
    // The trip ends here: a fill frees the room it booked, whatever it brought. A craft job's portions
    // booked none.
    ReleaseBookedRoom();
    if (!requiredList.empty())
        requiredList.erase(requiredList.begin());
    requiredItemCount.reset();
    if (requiredList.empty())
        isBusy = false;
}

void AbstractResourceCollector::BookRoom(ItemImprovement& storage, ResourceType type, float count) {
    // A survivor holds one booking at a time, so an earlier one is given back first.
    ReleaseBookedRoom();
    storage.AddInProcessCollectingResourceCount(type, count);
    bookedRoom_ = storage.RefAs<ItemImprovement>();
    bookedType_ = type;
    // Type and amount are kept so that exactly what was added is removed later, even if the trip
    // brings less.
    bookedCount_ = count;
}

void AbstractResourceCollector::ReleaseBookedRoom() {
    if (ItemImprovement* storage = bookedRoom_.Get())
        storage->RemoveInProcessCollectingResourceCount(bookedType_, bookedCount_);
    // Clearing the booking makes a second release do nothing.
    bookedRoom_.Reset();
    bookedType_ = ResourceType::none;
    bookedCount_ = 0;
}

// By default a finished job is treated like a full backpack.
void AbstractResourceCollector::OnTaskCompleted() {
    OnContainerIsFull();
}

void AbstractResourceCollector::SetEnable() {
    if (isEnable)
        return;
    isEnable = true;
    if (collectorData)
        collectorData->isEnable = true;
}

float AbstractResourceCollector::GetBackPackCapacity(ResourceType type) {
    Main* m = World();
    // Without a Main the capacity is 0, which CheckBackpackFilling takes as full.
    return m ? m->GetBackpackCapacity(type) : 0.0f;
}

void AbstractResourceCollector::StartCrafting() {
    isBusy = true;
    if (managerParams)
        managerParams->collectorActionType = CollectorActionType::craft;
    // The item's count goes up only when the job names one; the survivor becomes busy either way.
    if (auto* item = managerParams ? managerParams->itemImprovement.Get() : nullptr)
        item->IncreaseAssemblingCount();
}

void AbstractResourceCollector::DumpState(nlohmann::json& out) const {
    if (!managerParams) {
        // Without parameters the source's name is left out too.
        out["managerParams"] = nullptr;
        return;
    }
    auto& p = out["managerParams"];
    p["collectorActionType"] = EnumName(managerParams->collectorActionType);
    if (auto* item = managerParams->itemImprovement.Get())
        p["itemImprovement"] = item->gameObject().name();
    if (auto* storage = managerParams->storage.Get())
        p["storage"] = storage->gameObject().name();
    p["hasTask"] = managerParams->collectResourceTask != nullptr;
    if (auto* producer = resourceProducer.Get())
        out["resourceProducerName"] = producer->gameObject().name();
}

} // namespace rh
