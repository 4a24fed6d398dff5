/*
 * Runs the level's hub: it toggles panels, queues crafts, keeps buttons and badges current and
 * judges when the train is complete. Craft and skill entries hand in their costs; the sort methods
 * filter and rank them into the Temp lists, whose front entry Update compares with the storages.
 * craftItem is the one craft the player waits on: CraftItem1 sets it, OnItemCrafted clears it, and
 * the craft button, the ready badge and the train panels follow it. Deliveries, filled loads and
 * finished train parts lead to CheckEndLevel, which opens the end panel once TrainMissing returns
 * nothing.
 */
#include "ui/UI.h"

#include "audio/ISoundMusic.h"
#include "core/ICampSaver.h"
#include "core/MainRefs.inl"
#include "core/config/IScriptableObjectData.h"
#include "core/world/Main.h"
#include "economy/AbstractStorage.h"
#include "economy/ItemImprovement.h"
#include "economy/TrainFillCraftItem.h"
#include "expeditions/AbstractTransportManager.h"
#include "platform/engine/Engine.h"
#include "platform/io/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/services/ServiceLocator.h"
#include "platform/text/Numbers.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/WorldAnchoredPanel.h"
#include "sources/ClickablesContainersHandler.h"
#include "survivors/CollectResourceTask.h"
#include "survivors/HumanCraft.h"
#include "survivors/ResourceManager.h"
#include "tutorial/Tutorial.h"
#include "ui/BigLootContainerUI.h"
#include "ui/BuiltPopupUI.h"
#include "ui/CraftPanelUI.h"
#include "ui/CraftTaskPanelUI.h"
#include "ui/FloatingPlacement.h"
#include "ui/ICraftPanelUI.h"
#include "ui/NoticePanelUI.h"

#include <algorithm>

namespace rh {
namespace {

// The delay after a panel closes before its entries' reported costs are ranked.
constexpr float kSortDelay = 0.1f;

// The cars themselves, without their loads. Both trailers count here, though TrainMissing asks
// only for the head truck and the loads.
bool IsTrainPart(ResourceType t) {
    return t == ResourceType::trainHeadTruck || t == ResourceType::trainTrailerFuel ||
           t == ResourceType::trainTrailerHouse;
}

// Subscribing, unsubscribing, the list of full loads and TrainMissing all walk this array, while
// OnItemCrafted and ShowTruckTrainPanel name the two types themselves.
constexpr ResourceType kTrainFillings[] = {ResourceType::trainFillFuel, ResourceType::trainFillFood};

// Gives none for a null item or one without a configuration asset, so callers can compare the
// result without testing first. The cast is there to call GetSOData on a const item.
ResourceType CraftTypeOf(const ItemImprovement* item) {
    IScriptableObjectData* so = item ? const_cast<ItemImprovement*>(item)->GetSOData() : nullptr;
    return so ? so->GetCraftItem() : ResourceType::none;
}

// Touches the object only when its state differs, so Update can call this every frame without
// switching anything again.
void Show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.Get(); g && g->activeSelf() != on)
        g->SetActive(on);
}

bool Shown(const Ref<GameObject>& o) {
    return o && o->activeSelf();
}

} // namespace

void UI::Awake() {
    AnnounceService(this);
}

void UI::Start() {
    MainRefs::Start();
    // Every craft entry of the scene, including those of the craft list, which is authored hidden.
    for (CraftTaskPanelUI* entry : scene().FindObjectsOfType<CraftTaskPanelUI>(true))
        craftTaskPanelUIResourcePairs.insert(entry->craftResourceType, entry->RefAs<CraftTaskPanelUI>());
    if (Main* m = Get<Main>()) {
        m->OnItemCrafted.Add(RefAs<UI>(), [this](ItemImprovement* item) { OnItemCrafted(item); });
        mediccenter = RefTo(m->GetCraftItemImprovement(ResourceType::medicalCenter));
    }
    // Open and close both panels once: the entries compute their displays, then report their costs, so
    // the ready badges work from the first frames of the level.
    for (GameObject* panel : {craftPanel.Get(), improveCollectorsPanel.Get()}) {
        // ShowHidePanel is a toggle, so two calls bring the panel back to its authored state. For
        // a panel authored hidden, the second call is the one that closes it and schedules the
        // sort.
        ShowHidePanel(panel);
        ShowHidePanel(panel);
    }
    WatchTrain();
}

void UI::OnDestroy() {
    Main* m = Get<Main>();
    if (!m)
        return;
    m->OnItemCrafted.Remove(static_cast<const void*>(this));
    for (ResourceType type : kTrainFillings)
        if (auto* fill = dynamic_cast<TrainFillCraftItem*>(m->GetCraftItemImprovement(type)))
            fill->OnFilled.Remove(static_cast<const void*>(this));
    if (AbstractStorage* parts = m->GetStorageWithThisResource(ResourceType::trainWheel))
        parts->OnReceiveResource.Remove(static_cast<const void*>(this));
}

void UI::WatchTrain() {
    Main* m = Get<Main>();
    if (!m)
        return;
    for (ResourceType type : kTrainFillings)
        if (auto* fill = dynamic_cast<TrainFillCraftItem*>(m->GetCraftItemImprovement(type)))
            fill->OnFilled.Add(RefAs<UI>(), [this](TrainFillCraftItem*) { CheckTrainFillings(); });
    // The parts come from wherever the level puts them; the storage hears every delivery, whether or not
    // a parts panel is on the screen.
    if (AbstractStorage* parts = m->GetStorageWithThisResource(ResourceType::trainWheel))
        parts->OnReceiveResource.Add(RefAs<UI>(), [this] { CheckEndLevel(); });
    // A level started from a save: the list of full loads is not saved, their stock is.
    CheckTrainFillings();
}

// Adds each full load once and takes none out, so a load stays listed after its stock drops. The
// end check does not read this list; TrainMissing asks each load again.
void UI::RefreshTrainFillList() {
    Main* m = Get<Main>();
    if (!m)
        return;
    for (ResourceType type : kTrainFillings) {
        auto* fill = dynamic_cast<TrainFillCraftItem*>(m->GetCraftItemImprovement(type));
        if (fill && fill->IsFull() &&
            std::find(trainFillList.begin(), trainFillList.end(), type) == trainFillList.end())
            trainFillList.push_back(type);
    }
}

// Prefers the hub's authored panel and falls back on the caller's own object when there is no hub
// or no authored panel. A panel that is already closed must be left alone, because the toggle in
// ShowHidePanel would open it.
void UI::ClosePanel(UI* hub, GameObject* authored, GameObject& self) {
    GameObject* panel = hub && authored ? authored : &self;
    if (!panel->activeSelf())
        return;
    // Closing through the hub also runs the steps tied to closing, such as scheduling the sort of
    // the costs.
    if (hub)
        hub->ShowHidePanel(panel);
    else
        panel->SetActive(false);
}

void UI::ShowHidePanel(GameObject* panel) {
    if (!panel)
        return;
    const bool isCraftPanel = panel == craftPanel.Get();
    // Cleared before the panel is activated, so that costs handed in during the opening are kept
    // and those of the previous opening are gone.
    if (isCraftPanel && !panel->activeSelf())
        requaredResourcesList.clear();
    panel->SetActive(!panel->activeSelf());
    // From here on activeSelf tells the new state, so this branch and the next run on closing
    // only. The sort methods are named by strings that a rename must follow.
    if (isCraftPanel && !panel->activeSelf())
        Invoke("SortRequaredResourcesList", kSortDelay);
    if (panel == improveCollectorsPanel.Get() && !panel->activeSelf()) {
        if (Tutorial* t = Get<Tutorial>(); t && t->HaveCurrentStepThisTag("persMovementUpgrade"))
            t->SetGoal();
        Invoke("SortRequaredFoodList", kSortDelay);
    }
}

void UI::OnClickCraftBtn() {
    ShowHidePanel(craftPanel.Get());
    if (Tutorial* t = Get<Tutorial>(); t && t->isTutorialActive && craftBtn)
        t->SetGoal(&craftBtn->gameObject());
}

void UI::OnClickUpgradeBtn() {
    requaredFoodList.clear();
    ShowHidePanel(improveCollectorsPanel.Get());
    if (Tutorial* t = Get<Tutorial>(); t && t->isTutorialActive && improveCollectorsBtn)
        t->SetGoal(&improveCollectorsBtn->gameObject());
}

void UI::OnClickExpeditionBtn() {
    // With no folder given the panel is created under tipsFolder. The move to popupFolder puts it
    // where CloseTopPanel looks first.
    GameObject* panel = CreateCraftPanelUI(expeditionPanelPrefab, &gameObject(), nullptr, nullptr);
    if (panel && popupFolder)
        panel->SetParent(popupFolder.Get(), false);
    if (!Get<AbstractTransportManager>())
        Log::Error("UI: the expedition button was pressed in a level without an expedition manager");
}

// Closes at most one thing per call and tells whether it did. Pop-ups go first, then the loot
// panel, then the hub's own panels, so repeated calls peel the screen layer by layer.
bool UI::CloseTopPanel() {
    if (GameObject* popups = popupFolder.Get(); popups && popups->childCount() > 0) {
        // The last child goes first, so pop-ups are taken in the reverse of their order in the
        // folder.
        scene().Destroy(popups->GetChild(popups->childCount() - 1));
        return true;
    }
    ClickablesContainersHandler* handler = Get<ClickablesContainersHandler>();
    if (handler && handler->lootContainerPanel) {
        // A panel that has its own close handler is closed through it; the container handler steps
        // in only for one without.
        if (auto* loot = handler->lootContainerPanel->GetComponent<BigLootContainerUI>())
            loot->OnClickCloseBtn();
        else
            handler->CloseLootPanel();
        return true;
    }
    // The order of this list is the order of closing: with settingsPanel and craftPanel both open,
    // the first call closes the settings and the second the craft list.
    for (const Ref<GameObject>* panel :
         {&howToUploadPanel, &languagePanel, &rateUsPanel, &settingsPanel, &kppPanel, &truckTrainCraftPanel,
          &improveCollectorsPanel, &craftPanel}) {
        GameObject* p = panel->Get();
        if (!p || !p->activeSelf())
            continue;
        // The address of the member is compared, not the panel it refers to. This panel needs its
        // own way out, because HideTruckTrainPanel also completes a tutorial step.
        if (panel == &truckTrainCraftPanel)
            HideTruckTrainPanel();
        else
            ShowHidePanel(p);
        return true;
    }
    return false;
}

// Hands the item's needs to the resource manager as one collecting task and makes the item the
// hub's current craft. Without an item, a manager or a configuration asset nothing is queued and
// craftItem keeps its value, which is why CraftItem compares it with its own item afterwards.
void UI::CraftItem1(ItemImprovement* item, GameObject* target,
                    const std::vector<std::shared_ptr<NeedResource>>& needResourcesList) {
    if (!item)
        return;
    ResourceManager* rm = Get<ResourceManager>();
    IScriptableObjectData* so = item->GetSOData();
    if (!rm || !so) {
        Log::Error("UI: the craft of " + item->gameObject().name() + " cannot be queued: " +
                   (rm ? "the item has no configuration asset" : "there is no resource manager"));
        return;
    }
    auto task = std::make_shared<CollectResourceTask>();
    task->SOData = so;
    task->itemImprovement = item->RefAs<ItemImprovement>();
    task->target = target ? target->ref() : Ref<GameObject>();
    task->collectorActionType = CollectorActionType::collect;
    rm->AddNewResourceTask(task, needResourcesList);
    // Adding a survivor is not a craft the player waits on: the craft list stays open to it.
    if (!dynamic_cast<HumanCraft*>(item))
        craftItem = item->RefAs<ItemImprovement>();
}

void UI::CraftItem(ItemImprovement* item, GameObject* target, bool showHidePanel) {
    if (!item)
        return;
    CraftItem1(item, target, {});
    // The toggle closes the train panel when that is shown and otherwise acts on the craft list.
    // showHidePanel therefore suits a call made from one of the two open panels; with both closed
    // it would open the craft list.
    if (showHidePanel)
        ShowHidePanel(Shown(truckTrainCraftPanel) ? truckTrainCraftPanel.Get() : craftPanel.Get());
    // The progress panel follows the hub's craft item: only a craft that became it gets one (a survivor
    // added while another craft runs would float a second panel over that other item).
    if (craftPanelPrefab && craftItem.Get() == item && !HasProgressPanel(*item))
        CreateCraftPanelUI(craftPanelPrefab, &gameObject(), nullptr, gamePanelsFolder.Get());
}

// Replaces an earlier built message with a new one and returns the new pop-up, or null when the
// item has no configuration asset or the scene lacks the template or the folder. Other kinds of
// pop-up in the folder stay.
GameObject* UI::ShowBuiltPopup(ItemImprovement* item) {
    IScriptableObjectData* so = item ? item->GetSOData() : nullptr;
    if (!so || !builtPopupPrefab || !popupFolder)
        return nullptr;
    GameObject* folder = popupFolder.Get();
    // Walked from the end, so that a child that goes away cannot shift one not yet visited.
    for (int i = folder->childCount() - 1; i >= 0; --i)
        if (GameObject* old = folder->GetChild(i); old->GetComponent<BuiltPopupUI>())
            scene().Destroy(old);
    const std::string name = GetLocalizedNameDescription(*so).first;
    // With the default texts, a Garage at level 1 gives "Garage built" and at level 3 "Garage:
    // level 3".
    std::string text = item->level <= 1 ? GetLocalizedString("itemBuilt", "{0} built")
                                        : GetLocalizedString("itemUpgraded", "{0}: level {1}");
    if (const auto at = text.find("{0}"); at != std::string::npos)
        text.replace(at, 3, name);
    if (const auto at = text.find("{1}"); at != std::string::npos)
        text.replace(at, 3, std::to_string(item->level));
    GameObject* popup = engine().Instantiate(*builtPopupPrefab.get(), folder);
    if (auto* built = popup ? popup->GetComponent<BuiltPopupUI>() : nullptr)
        built->SetMessage(text);
    return popup;
}

// The key doubles as the default text, so a key without a translation is shown as it stands. Only
// the first "{0}" is replaced by the argument.
GameObject* UI::ShowNotice(std::string_view key, std::string_view argument) {
    std::string text = GetLocalizedString(key, key);
    if (const auto at = text.find("{0}"); at != std::string::npos)
        text.replace(at, 3, argument);
    // Logged before the scene's pop-up is looked for, so the notice leaves a trace even when it
    // cannot be shown.
    Log::Warning("UI: notice: " + text);
    if (!noticePanelPrefab || !popupFolder) {
        Log::Error("UI: the scene has no notice pop-up (noticePanelPrefab and popupFolder); the notice is "
                   "only logged");
        return nullptr;
    }
    GameObject* panel = engine().Instantiate(*noticePanelPrefab.get(), popupFolder.Get());
    if (panel)
        panel->SetName("NoticePanel"); // a name scripts and tests can press its button by
    if (NoticePanelUI* notice = panel ? panel->GetComponent<NoticePanelUI>() : nullptr)
        notice->SetMessage(text);
    else
        Log::Error("UI: the notice pop-up has no NoticePanelUI to show its text");
    return panel;
}

// Creates a floating panel under the given folder, or under tipsFolder when that is null. The
// caller and the point reach the panel only if it implements ICraftPanelUI; a template without it
// is still created and returned. Null means that the template was not loaded or could not be
// instantiated.
GameObject* UI::CreateCraftPanelUI(const TemplateRef& tpl, GameObject* caller, GameObject* point,
                                   GameObject* folder) {
    if (!tpl) {
        Log::Error("UI: a floating panel was asked for from a template that is not loaded (caller " +
                   (caller ? caller->name() : std::string("none")) + ")");
        return nullptr;
    }
    if (!folder)
        folder = tipsFolder.Get();
    GameObject* created = engine().Instantiate(*tpl.get(), folder);
    if (!created)
        return nullptr;
    if (auto* panel = created->GetComponent<ICraftPanelUI>())
        panel->SetParameters(caller, point);
    return created;
}

void UI::OnItemCrafted(ItemImprovement* item) {
    // A survivor never became craftItem, so its completion must not clear that field: the craft
    // button would become usable while another craft still runs.
    if (item && dynamic_cast<HumanCraft*>(item))
        return;
    craftItem.Reset();
    // A finished item can meet the requirements of other entries, so both rankings are rebuilt now
    // instead of at the next closing of a panel. This happens for a null item as well.
    SortRequaredResourcesList();
    SortRequaredFoodList();
    if (!item)
        return;
    const ResourceType type = CraftTypeOf(item);
    // A finished load gets neither the sound nor the built message; it only counts towards the
    // completion of the train.
    if (type == ResourceType::trainFillFood || type == ResourceType::trainFillFuel) {
        CheckTrainFillings();
        return;
    }
    if (ISoundMusic* sound = Get<ISoundMusic>())
        sound->PlaySound(SoundType::craftFinished);
    ShowBuiltPopup(item);
    // The engine truck may be the last piece of the train.
    if (IsTrainPart(type))
        CheckEndLevel();
}

// Rebuilds the ranked list from the costs handed in, leaving out entries whose required items are
// absent or below the needed level. The source list stays untouched, so the sort can run again
// after each craft.
void UI::SortRequaredResourcesList() {
    requaredResourcesListTemp.clear();
    Main* m = Get<Main>();
    for (const CraftItemNeedResources& entry : requaredResourcesList) {
        // The ranking reads the first cost: an entry without one cannot be ranked.
        if (entry.list.empty())
            continue;
        bool met = true;
        // A null list means that the entry has no requirements, so it passes.
        if (entry.needOtherResourcesList)
            for (const NeedOtherResource& need : *entry.needOtherResourcesList) {
                ItemImprovement* required = m ? m->GetCraftItemImprovement(need.needResource) : nullptr;
                if (!required || required->level < need.needResourceLevel) {
                    met = false;
                    break;
                }
            }
        if (met)
            requaredResourcesListTemp.push_back(entry);
    }
    std::stable_sort(requaredResourcesListTemp.begin(), requaredResourcesListTemp.end(),
                     [](const CraftItemNeedResources& a, const CraftItemNeedResources& b) {
                         // Only the count of the first cost is compared, whatever its resource.
                         // The stable sort keeps equal entries in the order they were handed in:
                         // 40, 10, 40 becomes 10 followed by both 40s in their former order.
                         return a.list.front().count < b.list.front().count;
                     });
}

// Keeps the skill upgrades that the medical center's level permits and whose required building, if
// they name one, is built. The one that needs the least food comes to the front, where Update
// reads it for the skill badge.
void UI::SortRequaredFoodList() {
    requaredFoodListTemp.clear();
    Main* m = Get<Main>();
    for (const CollectorsUpgradeNeedResources& entry : requaredFoodList) {
        if (!CheckMedicalCenter(entry.level))
            continue;
        if (entry.needCraftResource != ResourceType::none) {
            ItemImprovement* building = m ? m->GetCraftItemImprovement(entry.needCraftResource) : nullptr;
            if (!building || !building->IsEnable())
                continue;
        }
        requaredFoodListTemp.push_back(entry);
    }
    std::stable_sort(requaredFoodListTemp.begin(), requaredFoodListTemp.end(),
                     [](const CollectorsUpgradeNeedResources& a, const CollectorsUpgradeNeedResources& b) {
                         return a.needFood < b.needFood;
                     });
}

bool UI::CheckMedicalCenter(std::int32_t level) const {
    const int centre = mediccenter ? mediccenter->level : 0;
    // Each level of the center allows five levels of a skill. With the center at level 1, level 4
    // passes because 5 >= 5, while level 5 needs a center at level 2. Without a center the limit
    // is 0, so even level 0 fails.
    return centre * 5 >= level + 1;
}

// Tells whether an active tutorial has yet to reach the tagged step. It is false without a
// tutorial or with an inactive one, so whatever is held back by it is then free.
bool UI::TutorialBelow(std::string_view tag) const {
    const Tutorial* t = Get<Tutorial>();
    return t && t->isTutorialActive && t->step < t->GetStepByTag(tag);
}

bool UI::HasProgressPanel(const ItemImprovement& item) const {
    GameObject* folder = gamePanelsFolder.Get();
    for (int i = 0; folder && i < folder->childCount(); ++i)
        if (auto* panel = folder->GetChild(i)->GetComponent<CraftPanelUI>())
            if (panel->craftItem.Get() == &item && !panel->gameObject().IsDestroyRequested())
                return true;
    return false;
}

void UI::CloseUpHubBar() {
    RectTransform* craft = craftBtn ? RectTransform::Of(craftBtn->gameObject()) : nullptr;
    RectTransform* expedition = expeditionBtn ? RectTransform::Of(expeditionBtn->gameObject()) : nullptr;
    if (!craft || !expedition || !improveCollectorsBtn)
        return;
    // The authored positions are stored once, before the first move, and each later position is
    // derived from them. An authored x of -200 gives -100 while the skills button is hidden;
    // reading the current position instead would halve it again on the next frame.
    if (!hubBarAuthored_)
        hubBarAuthored_ = std::make_pair(craft->anchoredPosition, expedition->anchoredPosition);
    // The skills button stands between the other two; while it is hidden they close up on the middle.
    const float share = improveCollectorsBtn->gameObject().activeSelf() ? 1.0f : 0.5f;
    const Vector2 craftAt(hubBarAuthored_->first.x * share, hubBarAuthored_->first.y);
    const Vector2 expeditionAt(hubBarAuthored_->second.x * share, hubBarAuthored_->second.y);
    // The comparison keeps the layout from being redone on each frame while nothing moves.
    if (craft->anchoredPosition != craftAt) {
        craft->anchoredPosition = craftAt;
        craft->Relayout();
    }
    if (expedition->anchoredPosition != expeditionAt) {
        expedition->anchoredPosition = expeditionAt;
        expedition->Relayout();
    }
}

// Gives each item in progress a panel if it has none, so a craft that did not start through
// CraftItem shows its progress too. Update calls it every frame, and HasProgressPanel is what
// prevents duplicates.
void UI::KeepProgressPanels() {
    Main* m = Get<Main>();
    GameObject* folder = gamePanelsFolder.Get();
    if (!m || !folder || !craftPanelPrefab)
        return;
    for (const Ref<ItemImprovement>& ref : m->craftObjectsList) {
        ItemImprovement* item = ref.Get();
        if (!item || !(item->isInImproveProgress || item->craftTimer.isTimerActive()))
            continue;
        if (HasProgressPanel(*item))
            continue;
        GameObject* created = engine().Instantiate(*craftPanelPrefab.get(), folder);
        if (auto* panel = created ? created->GetComponent<CraftPanelUI>() : nullptr)
            panel->SetCollectings(item->GetSOData(), item);
    }
}

void UI::Update() {
    if (scene().name() == "VideoScene")
        return;
    KeepProgressPanels();
    Main* m = Get<Main>();
    if (improveCollectorsBtn)
        Show(improveCollectorsBtn->gameObject().ref(), mediccenter && mediccenter->IsEnable());
    if (AbstractTransportManager* expeditions = Get<AbstractTransportManager>()) {
        const bool usable = expeditions->GetButtonState();
        // A button that cannot be pressed says why when the reason is the camp's: no garage yet.
        const ItemImprovement* garage = m ? m->GetCraftItemImprovement(ResourceType::garage) : nullptr;
        // The garage is named as the reason only when the level has one that is not built. In
        // other cases the manager's status is shown, serving as both key and default text.
        const bool noGarage = !usable && garage && !garage->IsEnable();
        if (expeditionText)
            expeditionText->SetText(noGarage ? GetLocalizedString("needsGarage", "Needs a garage")
                                             : GetLocalizedString(expeditions->status, expeditions->status));
        if (expeditionBtn)
            expeditionBtn->SetInteractable(usable);
    }
    // Runs after the skills button has been shown or hidden above, because the spacing depends on
    // its state in this frame.
    CloseUpHubBar();
    if (craftBtn) {
        // This only hides the button; unlike the expedition button below, it is not switched on
        // again here once the step is reached.
        if (TutorialBelow("tutorial_8074"))
            Show(craftBtn->gameObject().ref(), false);
        craftBtn->SetInteractable(!craftItem);
    }
    if (dynamiteIcon)
        Show(dynamiteIcon, !TutorialBelow("tutorial_2552") && !dynamiteIcon->CompareTag("DontShowOnStart"));
    if (expeditionBtn)
        Show(expeditionBtn->gameObject().ref(), !TutorialBelow("tutorial_9909"));

    // The badge looks at the front entry alone: no craft may be waited on, and every one of its
    // costs must be in storage. The tests for emptiness come before front(), which must not be
    // called on an empty list.
    bool craftReady = !requaredResourcesListTemp.empty() && !craftItem && m &&
                      !requaredResourcesListTemp.front().list.empty();
    if (craftReady)
        for (const CollectablesItemCount& cost : requaredResourcesListTemp.front().list)
            if (!m->HaveAnyStorageThisResource(cost.resourceType, cost.count)) {
                craftReady = false;
                break;
            }
    Show(nextCraftItemReadyIcon, craftReady);
    Show(nextSkillUpgradeReadyIcon,
         !requaredFoodListTemp.empty() && m &&
             m->HaveAnyStorageThisResource(ResourceType::food, requaredFoodListTemp.front().needFood));

    if (dynamiteCountText) {
        // A level without a storage for dynamite shows 0.
        AbstractStorage* storage = m ? m->GetStorageWithThisResource(ResourceType::dynamite) : nullptr;
        dynamiteCountText->SetText(
            FormatGeneral(storage ? storage->GetStorageFillingSpace(ResourceType::dynamite) : 0.0f));
    }
    PlaceTrainPanelMini();
}

// Keeps the small train panel over the engine truck. It is hidden without a truck, while a train
// car is the current craft, before the tagged tutorial step, and while the large train panel or
// the upload help is open.
void UI::PlaceTrainPanelMini() {
    GameObject* mini = truckTrainCraftPanelMini.Get();
    if (!mini)
        return;
    ItemImprovement* truck = trainTruck.Get();
    const Tutorial* t = Get<Tutorial>();
    const bool show = truck && !IsTrainPart(CraftTypeOf(craftItem.Get())) &&
                      (!t || t->step >= t->GetStepByTag("playerCloseTrainCraftPanel")) &&
                      !Shown(truckTrainCraftPanel) && !Shown(howToUploadPanel);
    if (mini->activeSelf() != show)
        mini->SetActive(show);
    if (!show)
        return;
    Camera* cam = Camera::MainIn(scene());
    RectTransform* rt = RectTransform::Of(*mini);
    if (!cam || !rt)
        return;
    const Vector3 screen = cam->WorldToScreenPoint(truck->gameObject().transform().position());
    // A truck at screen point (640, 300) puts the panel at (640, 400). The clamp below has to come
    // after this offset, or the offset could carry the panel out of the clear area again.
    rt->SetScreenPosition(Vector2(screen.x, screen.y + 100.0f));
    if (RectTransform* room = KeepClearArea())
        WorldAnchoredPanel::KeepInside(*rt, room->screenRect());
}

// Does nothing while a train car or a load is the current craft. Otherwise it goes through the
// toggle, so a call with the panel already open closes it.
void UI::ShowTruckTrainPanel() {
    const ResourceType running = CraftTypeOf(craftItem.Get());
    if (IsTrainPart(running) || running == ResourceType::trainFillFuel ||
        running == ResourceType::trainFillFood)
        return;
    ShowHidePanel(truckTrainCraftPanel.Get());
}

void UI::HideTruckTrainPanel() {
    // Closing the panel is the goal of exactly this step, so at any other step the tutorial is
    // left as it is.
    if (Tutorial* t = Get<Tutorial>();
        t && t->HasCurrentStep() && t->step == t->GetStepByTag("playerCloseTrainCraftPanel"))
        t->SetGoal();
    ShowHidePanel(truckTrainCraftPanel.Get());
}

void UI::ImproveCollectors(HumanCraft* humanCraft, CollectAnimationType type, bool spendResources) {
    if (!humanCraft) {
        Log::Error("UI: a skill upgrade of " + EnumName(type) +
                   " was asked for without the survivors' skill item");
        return;
    }
    // Whether the upgrade is paid for is left to the caller; the flag is passed on unchanged.
    humanCraft->ImproveCollectorsLevel(type, spendResources);
    if (ISoundMusic* sound = Get<ISoundMusic>())
        sound->PlaySound(SoundType::collectorImprove);
}

void UI::SetBtnInteractable(Button* button, bool on) {
    if (button)
        button->SetInteractable(on);
}

// Lists in readable lines what the train still lacks; an empty list means that it is complete.
// That is why a level without a world returns a line of text: an empty result would let the level
// end.
std::vector<std::string> UI::TrainMissing() const {
    std::vector<std::string> missing;
    const Main* m = Get<Main>();
    if (!m)
        return {"the level has no world registry"};
    // An absent truck blocks the end as an unbuilt one does; only the wording differs.
    ItemImprovement* truck = m->GetCraftItemImprovement(ResourceType::trainHeadTruck);
    if (!truck || !truck->IsEnable())
        missing.push_back(std::string(EnumName(ResourceType::trainHeadTruck)) +
                          (truck ? " not built" : " absent"));
    for (ResourceType type : kTrainFillings) {
        ItemImprovement* item = m->GetCraftItemImprovement(type);
        auto* fill = dynamic_cast<TrainFillCraftItem*>(item);
        // A load counts by its stock, which the save keeps; another kind of item by its level.
        const bool done = fill ? fill->IsFull() : item && item->IsEnable();
        if (done)
            continue;
        std::string line = std::string(EnumName(type)) + " not full";
        // A load with 30 of 100 food reads "trainFillFood 30/100 food". The plain "not full" text
        // remains for an item that has no fill line.
        if (const auto need = item ? TrainFillCraftItem::FillLineOf(*item) : std::nullopt)
            line = std::string(EnumName(type)) + " " +
                   FormatGeneral(item->GetAlreadyCollectedResource(need->resourceType)) + "/" +
                   FormatGeneral(need->count) + " " + std::string(EnumName(need->resourceType));
        else if (!item)
            line = std::string(EnumName(type)) + " absent";
        missing.push_back(std::move(line));
    }
    const std::pair<ResourceType, float> parts[] = {
        {ResourceType::trainWheel, static_cast<float>(trainWheelCount)},
        {ResourceType::trainFuelTank, 1.0f},
        {ResourceType::trainAccumulator, 1.0f}};
    // The stock is looked up only for a part that falls short. A part that no storage keeps is
    // reported with 0, as in "trainWheel 0/14" for a count of 14.
    for (auto [type, count] : parts) {
        if (m->HaveAnyStorageThisResource(type, count))
            continue;
        const AbstractStorage* storage = m->GetStorageWithThisResource(type);
        const float held = storage ? storage->GetStorageFillingSpace(type) : 0.0f;
        missing.push_back(std::string(EnumName(type)) + " " + FormatGeneral(held) + "/" +
                          FormatGeneral(count));
    }
    return missing;
}

// Opens the end panel when nothing is missing. It can be called after any delivery or craft, since
// it returns at once while the panel is open or when the save already records this scene as
// finished.
void UI::CheckEndLevel() {
    Main* m = Get<Main>();
    GameObject* panel = endGamePanel.Get();
    if (!m || !panel || panel->activeSelf())
        return;
    const int sceneIndex = m->GetSceneIndex();
    const ICampSaver* saving = m->GetCampSaver();
    // The first scene never records itself as finished (its end loads the next scene), so a stored 0 is
    // the fresh save's value there, not a finished first scene.
    if (sceneIndex > 0 && saving && saving->GetFinishedSceneIndex() == sceneIndex)
        return;
    // Tested last, because TrainMissing walks the storages and builds texts.
    if (!TrainMissing().empty())
        return;
    panel->SetActive(true);
}

void UI::CheckTrainFillings() {
    RefreshTrainFillList();
    CheckEndLevel();
}

void UI::OnClickEndLevelBtn(GameObject* buttonObject) {
    Button* button = buttonObject ? buttonObject->GetComponent<Button>() : nullptr;
    // Switched off before anything else, so that a second press cannot end the level or grant the
    // present twice.
    if (button)
        button->SetInteractable(false);
    Main* m = Get<Main>();
    if (!m) {
        Log::Error("UI: the level-complete button was pressed in a level without a world registry");
        return;
    }
    const int sceneIndex = m->GetSceneIndex();
    // The button goes on to the next level while there is one; the last level grants its present (a
    // lone first level ends and starts again, as it always has).
    if (sceneIndex <= 0 || m->NextSceneIndex() > 0) {
        m->EndLevel();
        return;
    }
    Show(endGamePanel, false);
    GrantLevelCompletePresent();
    // With the scene recorded, CheckEndLevel returns early from now on; otherwise the next
    // delivery would open the panel again, as the train stays complete.
    if (ICampSaver* saving = m->GetCampSaver())
        saving->SetFinishedSceneIndex(sceneIndex);
}

// Gives the authored present line by line. A line without content or without a storage is skipped,
// and the remaining ones are still granted.
void UI::GrantLevelCompletePresent() {
    Main* m = Get<Main>();
    if (!levelCompletePresent) {
        Log::Error("UI: the level is complete but no present (levelCompletePresent) is authored; nothing is "
                   "granted");
        return;
    }
    for (const auto& line : levelCompletePresent->itemsList) {
        if (!line || !line->collectablesItemCount)
            continue;
        const ResourceType type = line->collectablesItemCount->resourceType;
        AbstractStorage* storage = m ? m->GetStorageWithThisResource(type) : nullptr;
        if (!storage) {
            Log::Error("UI: the level-complete present holds " + std::string(EnumName(type)) +
                       ", which no storage of this level keeps; that part is not granted");
            continue;
        }
        // A present never overflows a storage: what has no room is not given, and the room survivors are
        // already bringing loads into is not room.
        const float room =
            storage->GetStorageFreeSpace(type) - storage->GetInProcessCollectingResourceCount(type);
        // With 50 free and 20 on the way the room is 30, so a line of 40 gives 30. With 10 free
        // and 20 on the way the room is negative; it is raised to 0 and the line is skipped.
        const float amount = std::min(line->collectablesItemCount->count, std::max(room, 0.0f));
        if (amount <= 0)
            continue;
        // The ledger is given the limited amount, the same that the storage receives, not the
        // authored count.
        m->resourceLedger.Taken(type, amount);
        storage->ReceiveResource(type, amount, false);
        storage->UpdateVisualStorageResourceCount(type);
    }
}

// Entries pile up until the craft list next opens or ClearRequaredResourcesList is called. They
// reach the badge only after a sort.
void UI::SendRequaredResourcesList(CraftItemNeedResources entry) {
    requaredResourcesList.push_back(std::move(entry));
}

// This list is emptied by OnClickUpgradeBtn, not by ShowHidePanel.
void UI::SendRequaredFoodCount(CollectorsUpgradeNeedResources entry) {
    requaredFoodList.push_back(entry);
}

void UI::ClearRequaredResourcesList() {
    requaredResourcesList.clear();
}

std::string UI::GetLocalizedString(std::string_view key, std::string_view defaultValue) {
    return Services().localisation().Get(key, defaultValue);
}

// The asset's Name is the stem of both keys: "Garage" looks up "GarageName" and
// "GarageDescription", with the asset's own texts as defaults. Changing the name in an asset
// therefore also changes the key of its description.
std::pair<std::string, std::string> UI::GetLocalizedNameDescription(const IScriptableObjectData& data) {
    const std::string name = TaggedString(data.GetValueByTag("Name", "string"));
    const std::string description = TaggedString(data.GetValueByTag("Description", "string"));
    return {GetLocalizedString(name + "Name", name), GetLocalizedString(name + "Description", description)};
}

} // namespace rh
