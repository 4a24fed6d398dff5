/*
 * Handles taps on loot containers: it shows a panel with what opening needs, sends survivors, runs
 * the opening timer and keeps the outlines in step with stock and craft levels. A tap selects a
 * container, works out the first unmet requirement and passes it to the panel. An open order
 * becomes a move task, and StartOpenContainer then starts the container's timer or joins one
 * already running. OnContainerOpened redraws, plays effects, schedules a save and tells listeners.
 * The selected container, its panel and the requirement shown are shared state, which watched
 * stock changes and crafts refresh by running the tap handler again.
 */
#include "sources/ClickablesContainersHandler.h"

#include "audio/ISoundMusic.h"
#include "core/ICampSaver.h"
#include "core/MainRefs.inl"
#include "core/SharedObjects.h"
#include "core/config/RequiredResourcesSO.h"
#include "core/world/Main.h"
#include "economy/AbstractStorage.h"
#include "economy/ItemImprovement.h"
#include "platform/effects/Outline.h"
#include "platform/engine/Engine.h"
#include "platform/io/Log.h"
#include "platform/reflect/Enum.h"
#include "platform/time/Time.h"
#include "sources/AbstractResourceProducer.h"
#include "sources/LootContainerCore.h"
#include "sources/SectorLootContainersHelper.h"
#include "survivors/AbstractResourceCollector.h"
#include "survivors/CollectResourceTask.h"
#include "survivors/HumanCraft.h"
#include "survivors/ResourceManager.h"
#include "ui/UI.h"

#include <algorithm>
#include <string_view>

namespace rh {

namespace {

// Floor for CalculateTime, so work shortened by skills, or a container without an open time, still
// takes a moment.
constexpr float kMinOpenTime = 0.1f;
// Multiplied by the frame time to give the lerp step in Update: a frame of 0.02 s makes a step of
// 0.08, so an alpha of 1 falls to 0.92 and then to about 0.846.
constexpr float kBlinkSpeed = 4.0f;
constexpr float kExplosionLifetime = 5.0f;
constexpr float kSaveDelay = 3.0f;
constexpr int kOpenTaskPriority = 2;
constexpr std::string_view kDynamiteCar = "Car_Small_Dynamite";

Outline* OutlineOf(ILootContainer& container) {
    return container.GetTransform().gameObject().GetComponentInChildren<Outline>(true);
}

ILootContainer* ContainerOf(const Outline& outline) {
    return outline.gameObject().GetComponentInParent<ILootContainer>(true);
}

const std::string& NameOf(ILootContainer& container) {
    return container.GetTransform().gameObject().name();
}

float TagValue(IScriptableObjectData* SOData, std::string_view tag, float fallback) {
    return SOData ? TaggedFloat(SOData->GetValueByTag(tag, "float"), fallback) : fallback;
}

Color WithAlpha(Color c, float a) {
    c.a = a;
    return c;
}

} // namespace

void ClickablesContainersHandler::Awake() {
    AnnounceService(this);
}

void ClickablesContainersHandler::Start() {
    MainRefs::Start();
    // Collected before the subscriptions below, because their handler walks this list when it
    // redraws.
    clickablesContainersList = GetLootContainers();
    Ref<ClickablesContainersHandler> self = RefAs<ClickablesContainersHandler>();
    if (Main* m = Get<Main>()) {
        // One storage may keep both watched resources; remembering the last one subscribed stops
        // it from being hooked twice and each change from redrawing twice.
        AbstractStorage* subscribed = nullptr;
        for (ResourceType watched : {ResourceType::dynamite, ResourceType::trainWheel}) {
            AbstractStorage* storage = m->GetStorageWithThisResource(watched);
            if (!storage || storage == subscribed)
                continue;
            subscribed = storage;
            storage->OnResourceCountChanged.Add(
                self, [this](ResourceType type, float count) { OnResourceCountChanged(type, count); });
        }
        // A craft can lift a level that a requirement waits for, so it goes through the same
        // refresh; the type and count passed here are ignored by the handler.
        m->OnItemCrafted.Add(self,
                             [this](ItemImprovement*) { OnResourceCountChanged(ResourceType::none, 0); });
    }
    DrawSectorOutlines();
}

void ClickablesContainersHandler::Update() {
    const float step = kBlinkSpeed * Time::DeltaTime();
    for (BlinkOutliner& blink : outlinablesToBlinkList) {
        Outline* outline = blink.outlinable.Get();
        if (!outline)
            continue;
        const Color c = outline->OutlineColor();
        // The alpha is drawn toward 0 or 1 but turned round at 0.1 and 0.9, because a lerp by a
        // share of the rest only creeps up on its end value. The test uses the alpha read before
        // this frame's write, so the turn comes one frame after the limit is passed.
        if (blink.dir == 0) {
            outline->SetOutlineColor(Color::Lerp(c, WithAlpha(c, 0), step));
            if (c.a < 0.1f)
                blink.dir = 1;
        } else {
            outline->SetOutlineColor(Color::Lerp(c, WithAlpha(c, 1), step));
            if (c.a > 0.9f)
                blink.dir = 0;
        }
    }
}

std::vector<Ref<ILootContainer>> ClickablesContainersHandler::GetLootContainers() const {
    std::vector<Ref<ILootContainer>> out;
    GameObject* world = gameObject().scene() ? scene().FindByPath("World") : nullptr;
    if (!world)
        return out;
    for (ILootContainer* c : world->GetComponentsInChildren<ILootContainer>(true))
        out.push_back(LootContainerRef(c));
    return out;
}

// ---- Taps and the loot panel -------------------------------------------------------------------

bool ClickablesContainersHandler::IsTapIgnored(ILootContainer& container) const {
    if (container.IsHacked() || container.IsInHackProcess() || !container.IsNeedTap())
        return true;
    // Debug mode waives only the outline test; a container that is opened, being opened or in no
    // need of a tap still ignores taps.
    if (isDebugActive)
        return false;
    const Outline* outline = OutlineOf(container);
    return !outline || !outline->enabled() || !outline->ParametersEnabled();
}

void ClickablesContainersHandler::DestroyLootPanel() {
    // The reference is dropped before the panel closes, so an OnLootPanelClosed call for this
    // panel no longer matches and leaves the selection alone.
    GameObject* panel = lootContainerPanel.Get();
    lootContainerPanel.Reset();
    if (panel)
        UI::CloseLootPanel(*panel);
}

void ClickablesContainersHandler::ShowLootPanel(ILootContainer& container) {
    DestroyLootPanel();
    // Set after the old panel is gone and before the service check, so the container counts as
    // selected even if no panel can be shown.
    lootContainer = LootContainerRef(&container);
    UI* hub = Get<UI>();
    const SharedObjects* shared = Get<SharedObjects>();
    if (!hub || !shared) {
        Log::Error("Loot panel of " + NameOf(container) + " not shown: there is no " +
                   (hub ? "SharedObjects" : "UI") + " service");
        return;
    }
    GameObject* panel = hub->ShowLootPanel(container, *shared);
    if (panel)
        lootContainerPanel = panel->ref();
}

void ClickablesContainersHandler::ShowRequirements() {
    if (GameObject* panel = lootContainerPanel.Get())
        UI::ShowLootRequirements(*panel, lootRequirement.met, lootRequirement.resourceType,
                                 lootRequirement.needResourceLevel, lootRequirement.count);
}

void ClickablesContainersHandler::OnLootPanelClosed(GameObject* panel) {
    // A panel that was replaced already is not the selection any more.
    if (!panel || lootContainerPanel.Get() != panel)
        return;
    lootContainerPanel.Reset();
    lootContainer.Reset();
    lootRequirement = {};
}

// Unlike DestroyLootPanel, this also ends the selection, so later stock changes do not bring the
// panel back.
void ClickablesContainersHandler::CloseLootPanel() {
    DestroyLootPanel();
    lootContainer.Reset();
    lootRequirement = {};
}

bool ClickablesContainersHandler::OnPlayerTapObjectProducerSO(ILootContainer* container) {
    if (!container)
        return false;
    const std::string& name = NameOf(*container);
    if (name.find("LootTrain") != std::string::npos) {
        std::string id;
        if (auto* withId = dynamic_cast<IIDExtention*>(container))
            id = withId->GetID();
        Log::Info("LootTrain tap: " + name + " hacked=" + (container->IsHacked() ? "true" : "false") +
                  " inHackProcess=" + (container->IsInHackProcess() ? "true" : "false") + " id=" + id);
    }
    // The car takes taps only while some storage holds a train wheel, the same test that
    // DrawOutLine uses for its outline.
    if (name == kDynamiteCar && !AnyStorageHolds(ResourceType::trainWheel, 1))
        return false;
    if (IsTapIgnored(*container))
        return false;
    ShowLootPanel(*container);
    IScriptableObjectData* SOData = container->GetSOData();
    // The check fills `shown` with a blank NeedResource at worst, so it is read below without a
    // null test. The count goes to the panel as 0 here; the other tap handler passes the need's
    // own amount.
    const NeedResourcesCheck check = CalculateNeedResources(
        SOData ? SOData->GetNeedResourceList() : std::vector<std::shared_ptr<NeedResource>>{});
    lootRequirement = {!check.unmet, check.shown->collectablesItemCount->resourceType,
                       check.shown->needResourceLevel, 0};
    ShowRequirements();
    return true;
}

// Two lists must be met, and the other-resource list is checked first. If it fails, its need is
// shown and the item list is not looked at. If it passes, the item list decides whether all is
// met, and its need is shown when unmet or when the first list had nothing to name.
bool ClickablesContainersHandler::OnPlayerTapObjectRequaredSO(ILootContainer* container) {
    if (!container || IsTapIgnored(*container))
        return false;
    ShowLootPanel(*container);
    IScriptableObjectData* SOData = container->GetSOData();
    std::vector<std::shared_ptr<NeedResource>> others;
    if (SOData)
        for (const NeedOtherResource& other : SOData->GetNeedOtherResourceList()) {
            auto need = std::make_shared<NeedResource>();
            need->collectablesItemCount->resourceType = other.needResource;
            need->collectablesItemCount->count = 1;
            need->needResourceLevel = other.needResourceLevel;
            others.push_back(need);
        }
    NeedResourcesCheck last = CalculateNeedResources(others);
    std::shared_ptr<NeedResource> shown = last.shown;
    if (!last.unmet) {
        NeedResourcesCheck items = CalculateNeedResources(
            SOData ? SOData->GetNeedResourceList() : std::vector<std::shared_ptr<NeedResource>>{});
        if (items.unmet || shown->collectablesItemCount->resourceType == ResourceType::none)
            shown = items.shown;
        last = items;
    }
    lootRequirement = {!last.unmet, shown->collectablesItemCount->resourceType, shown->needResourceLevel,
                       shown->collectablesItemCount->count};
    ShowRequirements();
    return true;
}

// Splits the needs into those with a craft item, judged by level alone, and the rest, judged by
// stock. Crafts go first: with a craft at level 2 where 3 is asked, that need is returned and
// stocks are not examined. With all met, `unmet` is empty and `shown` is the first craft need,
// else the first stock need, else a blank one.
ClickablesContainersHandler::NeedResourcesCheck ClickablesContainersHandler::CalculateNeedResources(
    const std::vector<std::shared_ptr<NeedResource>>& list) const {
    NeedResourcesCheck result;
    result.shown = std::make_shared<NeedResource>();
    std::vector<std::shared_ptr<NeedResource>> crafts, stocks;
    for (const auto& need : list) {
        if (!need || !need->collectablesItemCount ||
            need->collectablesItemCount->resourceType == ResourceType::none)
            continue;
        (HasCraftItem(need->collectablesItemCount->resourceType) ? crafts : stocks).push_back(need);
    }
    const Main* m = Get<Main>();
    if (!crafts.empty()) {
        result.shown = crafts.front();
        for (const auto& need : crafts) {
            const ItemImprovement* craft =
                m ? m->GetCraftItemImprovement(need->collectablesItemCount->resourceType) : nullptr;
            if (craft && craft->level < need->needResourceLevel) {
                result.unmet = need;
                break;
            }
        }
    }
    if (!result.unmet && !stocks.empty()) {
        if (result.shown->collectablesItemCount->resourceType == ResourceType::none)
            result.shown = stocks.front();
        for (const auto& need : stocks)
            if (!AnyStorageHolds(need->collectablesItemCount->resourceType,
                                 need->collectablesItemCount->count)) {
                result.unmet = need;
                break;
            }
    }
    if (result.unmet)
        result.shown = result.unmet;
    return result;
}

// ---- The order and the opening -------------------------------------------------------------------

std::shared_ptr<CollectResourceTask> ClickablesContainersHandler::CreateOpenContainerTask(
    ILootContainer* container, std::function<void(AbstractResourceCollector*)> onReached) {
    if (!container)
        return nullptr;
    IScriptableObjectData* SOData = container->GetSOData();
    // The cast cuts fractions, so 2.9 gives 2, and the floor of 1 below means that a value of 0
    // still asks for one survivor.
    const int collectors = static_cast<int>(TagValue(SOData, "HackCollectorsCount", 1));
    auto task = std::make_shared<CollectResourceTask>();
    task->collectorActionType = CollectorActionType::move;
    task->needCollectorsCount = std::max(collectors, 1);
    if (onReached)
        task->OnReachedDestination.Add(std::move(onReached));
    if (GameObject* point = container->GetOpenPoint())
        task->target = point->ref();
    task->priority = kOpenTaskPriority;
    task->SOData = SOData;
    // Handed over last, when handler, target and priority are in place. Without a manager the task
    // is still returned, but nobody has been sent.
    if (ResourceManager* manager = Get<ResourceManager>())
        manager->CreateMoveTask(task);
    else
        Log::Error("CreateOpenContainerTask: no ResourceManager to send survivors to " + NameOf(*container));
    return task;
}

// Puts the container's outline on the blink list; the result is null on each path. Call it once
// per container: a second entry for the same outline would fade it twice per frame.
GameObject* ClickablesContainersHandler::CreateHackIcon(ILootContainer* container) {
    if (!container)
        return nullptr;
    if (Outline* outline = OutlineOf(*container))
        outlinablesToBlinkList.push_back({RefTo(outline), 0});
    return nullptr;
}

void ClickablesContainersHandler::StopBlinking(const Outline* outline) {
    std::erase_if(outlinablesToBlinkList,
                  [&](const BlinkOutliner& b) { return b.outlinable.Raw() == outline; });
}

// The first survivor to arrive starts the timer and the badge; each later one only raises the
// timer's count. All of them then get the animation, the busy flag and the start call. Nothing
// happens for a container already opened or without a timer.
void ClickablesContainersHandler::StartOpenContainer(ILootContainer* container,
                                                     AbstractResourceCollector* collector) {
    if (!container || !collector || container->IsHacked())
        return;
    Timer* timer = container->GetUnlockTimer();
    if (!timer)
        return;
    GameObject* point = container->GetOpenPoint();
    if (!point)
        point = &container->GetTransform().gameObject();
    const CollectAnimationType anim = container->GetOpenTypeAnim();
    if (timer->isTimerActive()) {
        timer->count += 1;
    } else {
        IScriptableObjectData* SOData = container->GetSOData();
        // The fallback of -1 marks a missing value, which is logged and raised to 0; CalculateTime
        // then lifts it to at least 0.1.
        const float openTime = TagValue(SOData, "OpenTime", -1);
        if (openTime < 0)
            Log::Error(NameOf(*container) + ": its asset has no \"OpenTime\"; it opens at once");
        timer->StartTimer(CalculateTime(std::max(openTime, 0.0f), anim), 1);
        const SharedObjects* shared = Get<SharedObjects>();
        UI* hub = Get<UI>();
        container->SetCraftFillerUI(UI::ShowOpeningBadge(hub, shared, *point, gameObject()));
    }
    collector->SetCollectingAnimation(anim);
    collector->isBusy = true;
    Outline* outline = OutlineOf(*container);
    // Taken off the blink list before the redraw, so Update no longer changes the outline once it
    // is redrawn.
    StopBlinking(outline);
    DrawOutLine(outline, container->IsHacked(), container->IsContainerEnable(), container->GetSOData(),
                nullptr);
    collector->StartStopOpeningLootContainer(container, true);
}

// Skills shorten the time when a human craft exists; otherwise the default stands. A missing
// positive levelCount is logged only for a level other than 0. The floor holds on both paths:
// without a craft, a default of 0.05 gives 0.1.
float ClickablesContainersHandler::CalculateTime(float defaultTime, CollectAnimationType type) {
    float result = defaultTime;
    if (const HumanCraft* craft = FindHumanCraft()) {
        const int level = craft->collectorCraftData.GetItemLevel(type);
        if (level != 0 && craft->SkillValue("levelCount", 0) <= 0)
            Log::Error(craft->gameObject().name() +
                       ": its asset has no positive \"levelCount\"; skills do not "
                       "shorten work");
        result = craft->ShortenedTime(defaultTime, static_cast<float>(level));
    }
    return std::max(result, kMinOpenTime);
}

std::optional<ProduceResource>
ClickablesContainersHandler::GetCurrentItemChangeProduceTime(ILootContainer* container, ResourceType type) {
    if (!container)
        return std::nullopt;
    const std::vector<ProduceResource> lines = container->GetLootItems();
    const auto line = std::find_if(lines.begin(), lines.end(),
                                   [&](const ProduceResource& l) { return l.produceResourceType == type; });
    if (line == lines.end())
        return std::nullopt;
    // The container's own line stays as it was; time and total are changed on the copy. The total
    // grows with level only for a container that is also a producer with that option set: level 2
    // and a total of 5 give 10 when there is no Main.
    ProduceResource copy = line->Clone();
    copy.produceTime = CalculateTime(copy.produceTime, container->GetOpenTypeAnim());
    if (auto* producer = dynamic_cast<AbstractResourceProducer*>(container);
        producer && producer->isMaxCountDependsOnLevel) {
        const Main* m = Get<Main>();
        copy.maxProduceCount = m ? m->HowMuchProducerCanGive(line->maxProduceCount, producer->level)
                                 : static_cast<float>(producer->level) * line->maxProduceCount;
    }
    return copy;
}

void ClickablesContainersHandler::OnContainerOpened(ILootContainer* container) {
    DrawSectorOutlines();
    if (!container)
        return;
    if (const auto* required = dynamic_cast<const RequiredResourcesSO*>(container->GetSOData())) {
        const bool dynamite =
            std::any_of(required->itemsList.begin(), required->itemsList.end(), [](auto& need) {
                return need && need->collectablesItemCount &&
                       need->collectablesItemCount->resourceType == ResourceType::dynamite;
            });
        GameObject* point = container->GetOpenPoint();
        if (dynamite && explosionPrefab && point)
            if (GameObject* fx = engine().Instantiate(*explosionPrefab.get(), point->transform().position(),
                                                      Quaternion::identity()))
                scene().Destroy(fx, kExplosionLifetime);
    }
    const std::vector<SoundType> sounds = container->GetSoundTypes();
    // The second sound is the one played on opening, so a list with fewer than two plays nothing.
    if (sounds.size() >= 2)
        if (ISoundMusic* sound = Get<ISoundMusic>())
            sound->PlaySound(sounds[1]);
    // Three seconds pass before the save, so Main is held as a Ref and looked up again then. The
    // listeners below are told without waiting for it.
    Ref<Main> m = RefTo(Get<Main>());
    StartRoutine(Main::DelayedAction(
        [m] {
            if (Main* world = m.Get())
                if (ICampSaver* saving = world->GetCampSaver())
                    saving->SaveData(true);
        },
        kSaveDelay));
    OnContainerOpenedAction.Invoke(container);
}

// ---- Highlights ------------------------------------------------------------------------------------

void ClickablesContainersHandler::DrawOutLine(Outline* outline, bool isHacked, bool isEnable,
                                              IScriptableObjectData* SOData,
                                              AbstractResourceProducer* lastingSource) {
    if (!AllRefsSet())
        SetRefs();
    if (!outline)
        return;
    const std::string& name = outline->gameObject().name();
    // Wheels are offered whatever their container's state; only the tutorial may hold them back, and it
    // has no say in highlights yet.
    if (name.find("Wheel") != std::string::npos)
        outline->SetEnabled(true);
    if (name == kDynamiteCar) {
        if (!AnyStorageHolds(ResourceType::trainWheel, 1)) {
            outline->SetEnabled(false);
            return;
        }
        outline->SetEnabled(true);
    }
    // True switches the outline on, but false does not switch it off: an unopened container then
    // keeps the state it had.
    if (isEnable)
        outline->SetEnabled(true);
    const ILootContainer* container = ContainerOf(*outline);
    // While the opening runs the colour is left alone; before it, an unmet requirement from either
    // check gives unavalableColor, and otherwise it is white.
    if (!isHacked && !(container && container->IsInHackProcess())) {
        const bool blocked = CheckConditions(SOData) == ResourceType::unacceptable ||
                             CheckOtherConditions(SOData) == ResourceType::unacceptable;
        outline->SetOutlineColor(blocked ? unavalableColor : Color::white());
    }
    if (!isHacked)
        return;
    // Only opened containers come this far. A lasting source turns yellow and, if enabled, keeps
    // the outline switched on above and asks for a resource panel; in the other cases the outline
    // goes off.
    if (lastingSource) {
        outline->SetOutlineColor(Color::yellow());
        if (isEnable) {
            CreateResourcePanel(&outline->gameObject());
            return;
        }
    }
    outline->SetEnabled(false);
}

void ClickablesContainersHandler::RedrawOutlines() {
    for (auto& ref : clickablesContainersList)
        if (ILootContainer* container = ref.Get())
            DrawOutLine(OutlineOf(*container), container->IsHacked(), container->IsContainerEnable(),
                        container->GetSOData(), nullptr);
}

void ClickablesContainersHandler::DrawSectorOutlines() {
    GameObject* world = gameObject().scene() ? scene().FindByPath("World") : nullptr;
    if (!world)
        return;
    // Inner sectors are listed after the sectors that hold them; drawing them first lets the outer
    // sector's rule win for the containers both reach.
    std::vector<SectorLootContainersHelper*> sectors =
        world->GetComponentsInChildren<SectorLootContainersHelper>(false);
    for (auto it = sectors.rbegin(); it != sectors.rend(); ++it)
        (*it)->DrawSectorOutlines();
}

void ClickablesContainersHandler::CreateResourcePanel(GameObject* obj) {
    if (!obj)
        return;
    OnResourcePanelRequested.Invoke(obj);
    // The hub's routine waits for the shared objects; it runs here, on the asker's scheduler.
    if (UI* hub = Get<UI>())
        StartRoutine(hub->CreateResourcePanel(obj->ref()));
}

// Both values are ignored: the outlines are redrawn from current stock and the selected
// container's panel is rebuilt through the tap handler that fits its asset. If that handler now
// ignores the container, say because it is being opened, the old panel stays as it is.
void ClickablesContainersHandler::OnResourceCountChanged(ResourceType, float) {
    RedrawOutlines();
    ILootContainer* shown = lootContainer.Get();
    if (!shown)
        return;
    if (dynamic_cast<const RequiredResourcesSO*>(shown->GetSOData()))
        OnPlayerTapObjectRequaredSO(shown);
    else
        OnPlayerTapObjectProducerSO(shown);
}

// ---- Requirements ----------------------------------------------------------------------------------

bool ClickablesContainersHandler::HasCraftItem(ResourceType type) const {
    const Main* m = Get<Main>();
    return m && m->GetCraftItemImprovement(type);
}

bool ClickablesContainersHandler::AnyStorageHolds(ResourceType type, float count) const {
    // A requirement of no amount asks only for a craft level.
    if (count <= 0)
        return true;
    const Main* m = Get<Main>();
    return m && m->HaveAnyStorageThisResource(type, count);
}

// The first entry with a real resource type decides; later entries are not looked at. With a craft
// item present, both its level and the amount in store must suffice. The result `none` means
// nothing is asked, `unacceptable` that the need is unmet, and another value names the resource
// that met it.
ResourceType ClickablesContainersHandler::CheckConditions(IScriptableObjectData* SOData) const {
    if (!SOData)
        return ResourceType::none;
    const Main* m = Get<Main>();
    for (const auto& need : SOData->GetNeedResourceList()) {
        if (!need || !need->collectablesItemCount ||
            need->collectablesItemCount->resourceType == ResourceType::none)
            continue;
        const ResourceType type = need->collectablesItemCount->resourceType;
        const ItemImprovement* craft = m ? m->GetCraftItemImprovement(type) : nullptr;
        if ((craft && craft->level < need->needResourceLevel) ||
            !AnyStorageHolds(type, need->collectablesItemCount->count))
            return ResourceType::unacceptable;
        return type;
    }
    return ResourceType::none;
}

// Here too only the first entry counts. A craft item is judged by level alone, so level 2 against
// 3 is unacceptable; without one, a single piece in store is enough.
ResourceType ClickablesContainersHandler::CheckOtherConditions(IScriptableObjectData* SOData) const {
    if (!SOData || SOData->GetNeedOtherResourceList().empty())
        return ResourceType::none;
    const NeedOtherResource& first = SOData->GetNeedOtherResourceList().front();
    const Main* m = Get<Main>();
    if (const ItemImprovement* craft = m ? m->GetCraftItemImprovement(first.needResource) : nullptr)
        return craft->level < first.needResourceLevel ? ResourceType::unacceptable : first.needResource;
    return AnyStorageHolds(first.needResource, 1) ? first.needResource : ResourceType::unacceptable;
}

// Takes each price in turn without first testing that the whole list can be paid, so check the
// requirements before calling. A type without a storage is logged, unless it is none, and the
// remaining prices are still taken.
void ClickablesContainersHandler::SpendResourceRequiredSO(const RequiredResourcesSO& SOData) {
    Main* m = Get<Main>();
    if (!m)
        return;
    for (const auto& need : SOData.itemsList) {
        if (!need || !need->collectablesItemCount)
            continue;
        const CollectablesItemCount& price = *need->collectablesItemCount;
        if (AbstractStorage* storage = m->GetStorageWithThisResource(price.resourceType))
            storage->TakeStorageResource(price.resourceType, price.count);
        else if (price.resourceType != ResourceType::none)
            Log::Error("SpendResourceRequiredSO: no storage keeps " + EnumName(price.resourceType) + " of " +
                       SOData.assetName());
    }
}

// The craft is looked up on first use and kept as a Ref. A failed search is not remembered, so the
// next call tries again.
HumanCraft* ClickablesContainersHandler::FindHumanCraft() {
    if (!humanCraft)
        if (const Main* m = Get<Main>())
            if (auto* item = dynamic_cast<HumanCraft*>(m->GetCraftItemImprovement(ResourceType::human)))
                humanCraft = item->RefAs<HumanCraft>();
    return humanCraft.Get();
}

} // namespace rh
