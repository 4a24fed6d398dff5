#pragma once
#include "core/CollectablesItemCount.h"
#include "core/MainRefs.h"
#include "core/ResourceManagerParams.h"
#include "core/SavedRecords.h"
#include "core/config/CollectorSO.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace rh {

class AbstractResourceProducer;
class ItemImprovement;
class NavMeshAgent;

// A survivor as the scheduler, the sources and the registry see it. The scheduler decides what it works
// on; the survivor decides how (which source, where to stand, when to unload).
class AbstractResourceCollector : public MainRefs {
public:
    std::shared_ptr<CollectorSO> SOData;
    bool isEnable = true;
    bool isNeedSave = true;
    std::shared_ptr<CollectorData> collectorData = std::make_shared<CollectorData>();
    bool isBusy = false;
    bool isWorkingOnLastRequaredItem = false;
    Ref<NavMeshAgent> agent;
    std::vector<CollectablesItemCount> requiredList;
    std::vector<CollectablesItemCount> collectedList;
    std::optional<ResourceManagerParams> managerParams; // the current assignment; none when free
    // The portion being fetched now; mirrors the first entry of requiredList while one is current.
    std::optional<CollectablesItemCount> requiredItemCount;
    Ref<AbstractResourceProducer> resourceProducer;
    Ref<ItemImprovement> craftItemPoint;
    int level = 1;
    CollectorActionType collectorActionType = CollectorActionType::none;
    float backpackCollectedCount = 0;
    ResourceType backpackCollectedResource = ResourceType::none;
    ResourceType craftItem = ResourceType::none;
    Ref<ItemImprovement> tool;
    float needResourceCount = 0;
    std::vector<Ref<AbstractResourceProducer>> backpackProducersList;
    CollectAnimationType collectAnimationType = CollectAnimationType::none;

    void Start() override;

    virtual void LetsCollectIt() = 0;
    virtual void RecieveResource(float count, float remainCount);
    virtual void OnReceiveResourceProcedure(ResourceType, float) {}
    virtual void OnTaskCompleted();
    virtual void TaskObjectsInit() {}
    virtual void OnContainerIsFull() {}
    virtual bool OnResourceItemCollectingComplete() { return true; }
    virtual void SetEnable();
    virtual float WantToTakeResource(ItemImprovement* withTool);
    virtual float GetBackPackCapacity(ResourceType type);
    virtual void UpgradeItem() {}
    virtual void StartCrafting();
    virtual void SetAnimationSpeed(CollectAnimationType) {}
    virtual float GetCraftTime(float) { return 0; }
    virtual void OnSpawnProcedure(const std::shared_ptr<CollectorData>& data) {
        if (data)
            collectorData = data;
    }
    virtual void StartMovingTask() {}
    virtual void YouAreIdler() {}
    virtual bool IsCollectorHaveTarget(const GameObject* target) const = 0;
    virtual Vector3 GetCollectorCirclePoint() const = 0;

    // Called by loot containers, path blocks and tap selection.
    virtual void StopCollectingAnimations() {}
    virtual void SetCollectingAnimation(CollectAnimationType) {}
    virtual void StartStopOpeningLootContainer(class ILootContainer*, bool) {}
    void SetColectorActionType(CollectorActionType type) { collectorActionType = type; }

    // The source this survivor would go to for `type` to bring it to `deliverTo` (`idleFetch`: to fill the
    // storage that keeps it): among the sources that can give it now, the nearest of the best priority that
    // no colleague has claimed, never the storage being filled nor one it could not get to a moment ago.
    // None when no source gives it.
    AbstractResourceProducer* ChooseSource(ResourceType type, const ItemImprovement* deliverTo,
                                           bool idleFetch) const;
    // Walking toward a target now.
    virtual bool IsOnTheWay() const { return false; }
    // How many walks it has set out on: a new number is a new walk, also one begun in the tick the last
    // one ended.
    virtual std::uint64_t WalksStarted() const { return 0; }
    // Stepping aside on the way, so that a walker it met can pass: the walk is held, not ended.
    virtual bool IsGivingWay() const { return false; }

    void AddNewItemToCollectingList(const CollectablesItemCount& portion);
    void CollectCollectables();
    void TakeResource(float count);
    bool CheckBackpackFilling();
    void RemoveUnavailableCollectItem();

    // Room in `storage` this survivor is bringing `count` of `type` into (a fill of the storage that
    // keeps the type). The booking is this survivor's own: only its delivery or its dropping the trip
    // frees it, never another survivor's delivery to the same storage, or more would be sent than fits.
    // A new booking replaces the one before.
    void BookRoom(ItemImprovement& storage, ResourceType type, float count);
    void ReleaseBookedRoom();

    template <class V> static void Fields(V& v) {
        v("SOData", &AbstractResourceCollector::SOData);
        v("isEnable", &AbstractResourceCollector::isEnable);
        v("isNeedSave", &AbstractResourceCollector::isNeedSave);
        v("isBusy", &AbstractResourceCollector::isBusy, kFieldRuntime);
        v("isWorkingOnLastRequaredItem", &AbstractResourceCollector::isWorkingOnLastRequaredItem,
          kFieldRuntime);
        v("requiredList", &AbstractResourceCollector::requiredList, kFieldRuntime);
        v("collectedList", &AbstractResourceCollector::collectedList, kFieldRuntime);
        v("resourceProducer", &AbstractResourceCollector::resourceProducer, kFieldRuntime);
        v("craftItemPoint", &AbstractResourceCollector::craftItemPoint, kFieldRuntime);
        v("level", &AbstractResourceCollector::level);
        v("collectorActionType", &AbstractResourceCollector::collectorActionType, kFieldRuntime);
        v("backpackCollectedCount", &AbstractResourceCollector::backpackCollectedCount, kFieldRuntime);
        v("backpackCollectedResource", &AbstractResourceCollector::backpackCollectedResource, kFieldRuntime);
        v("craftItem", &AbstractResourceCollector::craftItem, kFieldRuntime);
        v("needResourceCount", &AbstractResourceCollector::needResourceCount, kFieldRuntime);
    }
    // The assignment, which the field codecs cannot carry.
    void DumpState(nlohmann::json& out) const override;

protected:
    // The services, also before this survivor's own Start has linked them (the scheduler may call first).
    Main* World() const;
    ResourceManager* Scheduler() const;
    // Reports the end of a step with a copy of the assignment, which the scheduler may replace meanwhile.
    void ReportToScheduler();

    // A portion was fetched in full; its per-portion tallies are gone.
    virtual void OnPortionCollected() {}
    // The source ran dry before the portion was complete and the backpack has room.
    virtual void OnSourceExhausted() { LetsCollectIt(); }

    // The entry of `type` in a stock list, created when missing.
    static CollectablesItemCount& Entry(std::vector<CollectablesItemCount>& list, ResourceType type);
    static float Total(const std::vector<CollectablesItemCount>& list, ResourceType type);
    // Drops the current portion from requiredList and makes the next one current.
    void FinishCurrentPortion();
    void MakeFirstPortionCurrent();
    // A source this survivor could not get to: its claim on it goes, and its choices pass it by for
    // `seconds` (the way there may clear: a colleague moves off it).
    void AvoidSource(AbstractResourceProducer& source, double seconds);

private:
    Ref<AbstractResourceProducer> avoided_;
    double avoidedUntil_ = 0;
    // What trips under way asked for the current portion, per source. A source that went away never
    // answers, so its trips stop counting with it; a source left behind still answers, and its trips count
    // until then, so that the next source is not asked for them again.
    struct InFlight {
        Ref<AbstractResourceProducer> source;
        float asked = 0;
    };
    std::vector<InFlight> inFlight_;
    Ref<ItemImprovement> bookedRoom_;
    ResourceType bookedType_ = ResourceType::none;
    float bookedCount_ = 0;
};

} // namespace rh
