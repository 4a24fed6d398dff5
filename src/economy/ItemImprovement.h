#pragma once
#include "core/CollectablesItemCount.h"
#include "core/IIDExtention.h"
#include "core/MainRefs.h"
#include "core/OrderedMap.h"
#include "core/Timer.h"
#include "core/config/ISODataHandler.h"
#include "platform/assets/Template.h"
#include "platform/base/Event.h"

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

    // Shows the current level's model and makes AssemblingComplete the timer's only listener.
    void Start() override;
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
    virtual void OnAssemblingStartProcedure() {}
    // What a completed level does to the delivered stock: the price is used up.
    virtual void OnAssemblingCompleteProcedure();
    virtual void OnItemClick();

    // A countdown of `time` seconds that consumes `count` fixed ticks per tick (0: held until workers join).
    void StartAssembling(float time, int count);
    // One more worker on the item: one more fixed tick consumed per tick.
    void IncreaseAssemblingCount() { craftTimer.count += 1; }
    // Restarts the countdown with a new remaining time; the workers already on it keep their speed-up.
    void ChangeAssemblingTime(float time);
    // Raised by craftTimer: the level rises and the completion travels through the camp.
    void AssemblingComplete();
    // One level up, model shown, no event.
    void ImproveLevel();
    // Shows the direct child "Level <level>" and hides every other child whose name contains "Level".
    void SetItemLevel(int shownLevel);
    // The number after the first blank of the last direct child whose name contains "Level"; 0 without one.
    int GetLevelsCount() const;
    // A translucent preview from `ghostTemplate` while the item is not built; the first delivery removes it.
    void CreateGhost(const TemplateRef& ghostTemplate);
    GameObject* GetGhost() const { return ghostItem_.Get(); }
    bool IsIStorageItem() const;

    // The price of the line (or of `type`) at level `lvl`, taken from the stock down to 0.
    void SpendResource(const NeedResource& line, int lvl, IScriptableObjectData* SOData);
    void SpendResource(ResourceType type, int lvl, IScriptableObjectData* SOData);
    void SpendResource(ResourceType type, float count);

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
    // Construction stages of a building not built yet: "Level 0" shown with its children hidden (those
    // tagged "DontHideOnStart" kept when asked), then "CraftStage" for a delivery or "PreCraftStage" for
    // the craft button (`none`).
    void ShowConstructionStage(ResourceType type, bool keepDontHideOnStart);
    StockList collectedList_;
    Ref<GameObject> ghostItem_;
};

// Marks a craft item that, once built, also exists as one stored unit in the storage of its type.
class IStorageItem {
public:
    virtual ~IStorageItem() = default;
};

} // namespace rh
