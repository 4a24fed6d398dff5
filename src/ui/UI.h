#pragma once
#include "core/MainRefs.h"
#include "core/OrderedMap.h"
#include "core/Records.h"
#include "core/config/RequiredResourcesSO.h"
#include "economy/ItemImprovement.h"
#include "platform/assets/Template.h"
#include "platform/math/Vector2.h"
#include "platform/routines/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rh {

class CraftTaskPanelUI;
class HumanCraft;
class ICraftFiller;
class ILootContainer;
class IScriptableObjectData;
class ItemImprovement;
class SharedObjects;

// The user-interface hub of a level: owns the screen panels, starts crafts and creates the floating
// panels that follow things in the world.
class UI : public MainRefs {
public:
    static inline ServiceSlot<UI> shared;
    static constexpr int kExecutionOrder = 100; // services wake after the components they serve

    Ref<GameObject> craftPanel;
    Ref<GameObject> improveCollectorsPanel;
    Ref<GameObject> truckTrainCraftPanel;
    Ref<GameObject> kppPanel;
    Ref<GameObject> truckTrainCraftPanelMini;
    Ref<GameObject> howToUploadPanel;
    Ref<GameObject> settingsPanel;
    Ref<GameObject> languagePanel;
    Ref<GameObject> endGamePanel;
    Ref<GameObject> rateUsPanel;
    TemplateRef craftPanelPrefab;      // the floating craft-progress panel
    TemplateRef expeditionPanelPrefab; // the expedition pop-up
    TemplateRef noticePanelPrefab;     // the pop-up of ShowNotice
    TemplateRef builtPopupPrefab;      // the short word that an item was built, with its level
    Ref<GameObject> nextCraftItemReadyIcon;
    Ref<GameObject> nextSkillUpgradeReadyIcon;
    Ref<GameObject> dynamiteIcon;
    Ref<GameObject> tipsFolder;
    Ref<GameObject> popupFolder;
    Ref<GameObject> gamePanelsFolder;
    Ref<Button> expeditionBtn;
    Ref<Button> craftBtn;
    Ref<Button> improveCollectorsBtn;
    Ref<ItemImprovement> trainTruck;
    // The item whose craft the player started last and that has not finished; empty while none runs.
    Ref<ItemImprovement> craftItem;
    std::vector<CraftItemNeedResources> requaredResourcesList;
    std::vector<CraftItemNeedResources> requaredResourcesListTemp;
    Ref<Text> expeditionText;
    Ref<Text> dynamiteCountText;
    std::vector<CollectorsUpgradeNeedResources> requaredFoodList;
    Ref<ItemImprovement> mediccenter;
    std::vector<CollectorsUpgradeNeedResources> requaredFoodListTemp;
    InsertionOrderedMap<ResourceType, Ref<CraftTaskPanelUI>> craftTaskPanelUIResourcePairs;
    std::int32_t trainWheelCount = 14;
    std::vector<ResourceType> trainFillList;
    // What the level-complete button grants in a level after the first: each need line's amount goes
    // into the storage of its resource, as much as it has room for.
    std::shared_ptr<RequiredResourcesSO> levelCompletePresent;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The one way to open or close a main panel. Closing the craft list (or the skills panel) ranks the
    // costs its entries report 0.1 s later, which is what the ready badges read.
    void ShowHidePanel(GameObject* panel);
    // Closes a panel the hub knows as `authored` (else `self`, the panel's own object) through the hub
    // when there is one, so the hub's bookkeeping runs as for its own close buttons.
    static void ClosePanel(UI* hub, GameObject* authored, GameObject& self);
    void OnClickCraftBtn();
    void OnClickUpgradeBtn();
    void OnClickExpeditionBtn();
    void OnItemCrafted(ItemImprovement* item);
    // Cheapest first of the reported costs whose prerequisites are met; entries with no cost are left out.
    void SortRequaredResourcesList();
    // Cheapest first of the skill upgrades the medical centre and their building allow.
    void SortRequaredFoodList();
    // Each medical-centre level opens five skill levels.
    bool CheckMedicalCenter(std::int32_t level) const;
    void ImproveCollectors(HumanCraft* humanCraft, CollectAnimationType type, bool spendResources);
    // The back key: closes the panel the player most likely looks at — a pop-up, the loot panel, then
    // the hub's windows from the most nested out. False when nothing was open.
    bool CloseTopPanel();
    void ShowTruckTrainPanel();
    void HideTruckTrainPanel();
    void SetBtnInteractable(Button* button, bool on);
    // Shows the level-complete panel once the escape train is whole: the engine truck built, both loads
    // full and the train's parts stored. Runs on whatever finishes last, in any order, and when the level
    // starts from a save. A later scene whose level was answered already (finishedSceneIndex) stays shut.
    void CheckEndLevel();
    // The same check, run when a load becomes full; the fill list is brought up to date first.
    void CheckTrainFillings();
    // What the escape train still lacks, one line each ("trainWheel 9/14"); empty once it is whole.
    std::vector<std::string> TrainMissing() const;
    // The first level's button ends the level; a later level's grants the present and records the
    // level as finished.
    void OnClickEndLevelBtn(GameObject* button);
    void SendRequaredResourcesList(CraftItemNeedResources entry);
    void SendRequaredFoodCount(CollectorsUpgradeNeedResources entry);
    void ClearRequaredResourcesList();
    // Tells the player, in a pop-up over the screen, something the game could not do for them (a save it
    // could not read or write). `key` is the English text, "{0}" standing for `argument`, and is
    // translated like every visible text. The text is logged too, so a run without a screen shows it.
    // Returns the pop-up, none when the scene has no notice pop-up authored.
    GameObject* ShowNotice(std::string_view key, std::string_view argument = {});
    // "Workbench built" / "Workbench: level 3" under the counters, in the player's language; the last
    // one replaces an earlier still shown. None without a pop-up template or an item.
    GameObject* ShowBuiltPopup(ItemImprovement* item);
    // Queues the craft of `item` for the survivors and floats a progress panel over it.
    void CraftItem(ItemImprovement* item, GameObject* target, bool showHidePanel);
    // Queues a craft that collects only the listed amounts; opens no panel.
    void CraftItem1(ItemImprovement* item, GameObject* target,
                    const std::vector<std::shared_ptr<NeedResource>>& needResourcesList);
    // Instantiates a floating panel under `folder` (the tips folder when absent) and hands it its caller
    // and anchor.
    GameObject* CreateCraftPanelUI(const TemplateRef& tpl, GameObject* caller, GameObject* point,
                                   GameObject* folder);
    // Shows the panel of what the source at `sceneObject` still holds, unless one already does. Waits
    // for the shared objects when they are not known yet; run it on the caller's scheduler.
    Routine CreateResourcePanel(Ref<GameObject> sceneObject);

    // The loot panel of a tapped container (SharedObjects' uiPanelPrefab), floating at its open point.
    GameObject* ShowLootPanel(ILootContainer& container, const SharedObjects& sharedObjects);
    // Shows on a loot panel what the opening needs; logs when `panel` is no loot panel.
    static void ShowLootRequirements(GameObject& panel, bool canOpen, ResourceType need, int needLevel,
                                     float count);
    // Closes a loot panel (its footsteps and the tap handler's selection go with it).
    static void CloseLootPanel(GameObject& panel);
    // The badge over an opening: SharedObjects' fillerPanelPrefab on the hub's canvas, or, without a hub,
    // under `owner`; a bare badge under `owner` when there is no template.
    static ICraftFiller* ShowOpeningBadge(UI* hub, const SharedObjects* sharedObjects, GameObject& point,
                                          GameObject& owner);

    // The one way to localised text: the translation of `key` in the current language (right-to-left
    // languages prepared for display), or `defaultValue` when there is none. An empty translation is a
    // translation. A missing one is not logged.
    static std::string GetLocalizedString(std::string_view key, std::string_view defaultValue);
    // The asset's localised name and description: keys are its tagged "Name" followed by "Name" and
    // "Description"; the authored texts are the defaults.
    static std::pair<std::string, std::string> GetLocalizedNameDescription(const IScriptableObjectData& data);

    template <class V> static void Fields(V& v) {
        v("craftPanel", &UI::craftPanel);
        v("improveCollectorsPanel", &UI::improveCollectorsPanel);
        v("truckTrainCraftPanel", &UI::truckTrainCraftPanel);
        v("kppPanel", &UI::kppPanel);
        v("truckTrainCraftPanelMini", &UI::truckTrainCraftPanelMini);
        v("howToUploadPanel", &UI::howToUploadPanel);
        v("settingsPanel", &UI::settingsPanel);
        v("languagePanel", &UI::languagePanel);
        v("endGamePanel", &UI::endGamePanel);
        v("rateUsPanel", &UI::rateUsPanel);
        v("craftPanelPrefab", &UI::craftPanelPrefab);
        v("expeditionPanelPrefab", &UI::expeditionPanelPrefab);
        v("noticePanelPrefab", &UI::noticePanelPrefab);
        v("builtPopupPrefab", &UI::builtPopupPrefab);
        v("nextCraftItemReadyIcon", &UI::nextCraftItemReadyIcon);
        v("nextSkillUpgradeReadyIcon", &UI::nextSkillUpgradeReadyIcon);
        v("dynamiteIcon", &UI::dynamiteIcon);
        v("tipsFolder", &UI::tipsFolder);
        v("popupFolder", &UI::popupFolder);
        v("gamePanelsFolder", &UI::gamePanelsFolder);
        v("expeditionBtn", &UI::expeditionBtn);
        v("craftBtn", &UI::craftBtn);
        v("improveCollectorsBtn", &UI::improveCollectorsBtn);
        v("trainTruck", &UI::trainTruck);
        v("craftItem", &UI::craftItem, kFieldRuntime);
        v("expeditionText", &UI::expeditionText);
        v("dynamiteCountText", &UI::dynamiteCountText);
        v("mediccenter", &UI::mediccenter, kFieldRuntime);
        v("trainWheelCount", &UI::trainWheelCount);
        v("trainFillList", &UI::trainFillList, kFieldRuntime);
        v("levelCompletePresent", &UI::levelCompletePresent);
    }
    template <class B> static void Methods(B& b) {
        b("ShowHidePanel", &UI::ShowHidePanel);
        b("OnClickCraftBtn", &UI::OnClickCraftBtn);
        b("OnClickUpgradeBtn", &UI::OnClickUpgradeBtn);
        b("OnClickExpeditionBtn", &UI::OnClickExpeditionBtn);
        b("ShowTruckTrainPanel", &UI::ShowTruckTrainPanel);
        b("HideTruckTrainPanel", &UI::HideTruckTrainPanel);
        b("CheckEndLevel", &UI::CheckEndLevel);
        b("CheckTrainFillings", &UI::CheckTrainFillings);
        b("OnClickEndLevelBtn", &UI::OnClickEndLevelBtn);
        b("SortRequaredResourcesList", &UI::SortRequaredResourcesList);
        b("SortRequaredFoodList", &UI::SortRequaredFoodList);
        b("ClearRequaredResourcesList", &UI::ClearRequaredResourcesList);
    }

private:
    // Every item being improved has its progress panel, whoever started the work (a restored camp, a
    // job of the scheduler, the craft list): an upgrade under way is never invisible.
    void KeepProgressPanels();
    // No empty slot in the bar of buttons: see the definition.
    void CloseUpHubBar();
    std::optional<std::pair<Vector2, Vector2>> hubBarAuthored_; // craft and expedition buttons' places
    bool HasProgressPanel(const ItemImprovement& item) const;
    void PlaceTrainPanelMini();
    // Listens to the train's loads and its parts' storage, and takes in what the save restored.
    void WatchTrain();
    void RefreshTrainFillList();
    void GrantLevelCompletePresent();
    bool TutorialBelow(std::string_view tag) const;
};

} // namespace rh
