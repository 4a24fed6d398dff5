#pragma once
#include "core/MainRefs.h"
#include "core/Records.h"
#include "economy/ILootContainer.h"
#include "platform/assets/Template.h"
#include "platform/base/Event.h"
#include "platform/math/Color.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace rh {

class AbstractResourceCollector;
class AbstractResourceProducer;
class CollectResourceTask;
class IScriptableObjectData;
class HumanCraft;
class ItemImprovement;
class Outline;
class RequiredResourcesSO;

// Stands between the player's taps and the containers of the level: decides whether a tapped container
// may be opened and what it still requires, turns the player's order into work for survivors, starts
// each opening (countdown, badge, survivors' animation), draws and blinks the highlights that tell the
// player what can be opened, and finishes every opening (explosion, sound, save, event).
class ClickablesContainersHandler : public MainRefs {
public:
    static inline ServiceSlot<ClickablesContainersHandler> shared;
    static constexpr int kExecutionOrder = 100; // services wake after the components they serve

    // A highlight that blinks while an opening is ordered and nobody has arrived yet.
    struct BlinkOutliner {
        Ref<Outline> outlinable;
        int dir = 0; // 0 fading out, 1 fading in
    };
    // What the loot panel shows for the tapped container: met or not, and the requirement named.
    struct LootRequirement {
        bool met = true;
        ResourceType resourceType = ResourceType::none;
        int needResourceLevel = 0;
        float count = 0;

        bool operator==(const LootRequirement&) const = default;
    };
    // The first unmet requirement of a list (null when all are met) and the one to show.
    struct NeedResourcesCheck {
        std::shared_ptr<NeedResource> unmet;
        std::shared_ptr<NeedResource> shown;
    };

    Color unavalableColor{0.5f, 0.5f, 0.5f, 1.0f};
    TemplateRef explosionPrefab;
    std::vector<Ref<ILootContainer>> clickablesContainersList;
    Ref<HumanCraft> humanCraft;
    std::vector<BlinkOutliner> outlinablesToBlinkList;
    // The loot panel now shown, its container and the requirement it was given.
    Ref<GameObject> lootContainerPanel;
    Ref<ILootContainer> lootContainer;
    LootRequirement lootRequirement;
    Event<ILootContainer*> OnContainerOpenedAction;
    // An opened lasting source wants the panel of what it still holds over this object.
    Event<GameObject*> OnResourcePanelRequested;
    // Developer switch: taps ignore the highlight rules.
    bool isDebugActive = false;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Every container under the scene object "World", inactive ones included.
    std::vector<Ref<ILootContainer>> GetLootContainers() const;

    // The tap, for containers whose asset is a source's and for those whose asset names requirements.
    // False when the tap was ignored.
    bool OnPlayerTapObjectProducerSO(ILootContainer* container);
    bool OnPlayerTapObjectRequaredSO(ILootContainer* container);
    // The ignore rules every tap shares: opened, being opened, not tappable, or its highlight is off.
    bool IsTapIgnored(ILootContainer& container) const;
    // The player closed the loot panel.
    void CloseLootPanel();
    // The loot panel `panel` closed itself: a closed panel is not rebuilt when stocks change.
    void OnLootPanelClosed(GameObject* panel);
    NeedResourcesCheck CalculateNeedResources(const std::vector<std::shared_ptr<NeedResource>>& list) const;

    // The player's order: a move job to the open point; `onReached` runs for every survivor that
    // arrives.
    std::shared_ptr<CollectResourceTask>
    CreateOpenContainerTask(ILootContainer* container,
                            std::function<void(AbstractResourceCollector*)> onReached);
    // Starts the blinking; no icon object is made, so it answers none.
    GameObject* CreateHackIcon(ILootContainer* container);
    void StartOpenContainer(ILootContainer* container, AbstractResourceCollector* collector);
    // The end of every opening.
    void OnContainerOpened(ILootContainer* container);

    // Colour and visibility of one container's highlight. `lastingSource` is the container when it stays
    // a source once opened (it keeps a yellow highlight and its resource panel), none otherwise.
    void DrawOutLine(Outline* outline, bool isHacked, bool isEnable, IScriptableObjectData* SOData,
                     AbstractResourceProducer* lastingSource);
    void RedrawOutlines();
    void DrawSectorOutlines();
    // `unacceptable` when the first requirement is not met, its resource when it is, none without one.
    ResourceType CheckConditions(IScriptableObjectData* SOData) const;
    ResourceType CheckOtherConditions(IScriptableObjectData* SOData) const;
    // `defaultTime` shortened by the survivors' skill for work of `type`; never below 0.1 s.
    float CalculateTime(float defaultTime, CollectAnimationType type);
    // A copy of the container's line for `type`, its time shortened by the opening skill and its total
    // scaled by the source's level when it asks for it.
    std::optional<ProduceResource> GetCurrentItemChangeProduceTime(ILootContainer* container,
                                                                   ResourceType type);
    void SpendResourceRequiredSO(const RequiredResourcesSO& SOData);
    void CreateResourcePanel(GameObject* obj);
    void OnResourceCountChanged(ResourceType type, float count);

    template <class V> static void Fields(V& v) {
        v("unavalableColor", &ClickablesContainersHandler::unavalableColor);
        v("explosionPrefab", &ClickablesContainersHandler::explosionPrefab);
        v("isDebugActive", &ClickablesContainersHandler::isDebugActive);
        v("clickablesContainersList", &ClickablesContainersHandler::clickablesContainersList, kFieldRuntime);
        v("humanCraft", &ClickablesContainersHandler::humanCraft, kFieldRuntime);
        v("lootContainerPanel", &ClickablesContainersHandler::lootContainerPanel, kFieldRuntime);
        v("lootContainer", &ClickablesContainersHandler::lootContainer, kFieldRuntime);
    }

private:
    // The survivor-skill craft item, looked up until found.
    HumanCraft* FindHumanCraft();
    // Replaces the shown panel by a new one over `container`.
    void ShowLootPanel(ILootContainer& container);
    // Hands lootRequirement to the shown panel.
    void ShowRequirements();
    void DestroyLootPanel();
    bool HasCraftItem(ResourceType type) const;
    bool AnyStorageHolds(ResourceType type, float count) const;
    void StopBlinking(const Outline* outline);
};

} // namespace rh
