#pragma once
#include "core/CollectablesItemCount.h"
#include "core/IIDExtention.h"
#include "core/MainRefs.h"
#include "core/OrderedMap.h"
#include "core/Timer.h"
#include "core/config/ISODataHandler.h"
#include "platform/scene/Event.h"

#include <memory>
#include <string>
#include <vector>

namespace rh {

class AbstractResourceCollector;
struct NeedResource;

// A building, tool or storage that takes deliveries, assembles and gains levels.
class ItemImprovement : public MainRefs, public ISODataHandler, public IIDExtention {
public:
    using StockList = std::vector<std::shared_ptr<CollectablesItemCount>>;

    int level = 0;
    std::string id;
    Event<> OnReceiveResource;
    Event<> OnAssemblingStart;
    Event<> OnAssemblingComplete;
    Event<ItemImprovement*> OnAssemblingStartSendItem;
    Event<ItemImprovement*> OnAssemblingCompleteSendItem;
    Event<ResourceType, float> OnResourceCountChanged;
    InsertionOrderedMap<ResourceType, float> inProcessCollectingResourcePair;
    bool isInImproveProgress = false;
    Event<> actionTutorial;
    Timer craftTimer{TimerMode::counterFixedUpdate, false};

    void FixedUpdate() override { craftTimer.TimerUpdate(); }

    virtual bool CanIImproveLevel(const Object* asker) = 0;
    virtual void ImproveLevelWithResource(ResourceType type) = 0;
    IScriptableObjectData* GetSOData() override = 0;
    virtual bool IsEnable() const { return level > 0; }
    // A delivery of `count` of `type`.
    virtual void ReceiveResource(ResourceType type, float count, bool reduceInCollectingResource);
    virtual void OnReceiveResourceProcedure(ResourceType, float) {}
    virtual void RemoveInProcessCollectingResourceCount(ResourceType type, float count);
    virtual void CollectorReachedItem(AbstractResourceCollector*) {}

    float GetInProcessCollectingResourceCount(ResourceType type) const;
    void AddInProcessCollectingResourceCount(ResourceType type, float count);
    float GetAlreadyCollectedResource(ResourceType type) const;
    const StockList& GetCollectedList() const { return collectedList_; }
    StockList& GetCollectedList() { return collectedList_; }
    void SetCollectedList(StockList list) { collectedList_ = std::move(list); }

    void SetID(const std::string& value) override { id = value; }
    std::string GetID() const override { return id; }
    GameObject& GetGameObject() override { return gameObject(); }
    Component& GetComponentSelf() override { return *this; }

    template <class V> static void Fields(V& v) {
        v("level", &ItemImprovement::level);
        v("id", &ItemImprovement::id);
        v("isInImproveProgress", &ItemImprovement::isInImproveProgress, kFieldRuntime);
    }
    void DumpState(nlohmann::json& out) const override;

protected:
    std::shared_ptr<CollectablesItemCount> FindEntry(ResourceType type) const;
    StockList collectedList_;
    Ref<GameObject> ghostItem_;
};

// Marks a craft item that, once built, also exists as one stored unit in the storage of its type.
class IStorageItem {
public:
    virtual ~IStorageItem() = default;
};

} // namespace rh
