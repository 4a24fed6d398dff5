// The two bonus actions of AdsHandler: inviting a group of helpers for a while, and doubling the camp's
// pace for a while, each followed by a cooldown.
#include "analytics/AnalyticsEvent.h"
#include "bonuses/AdsHandler.h"
#include "core/ICampSaver.h"
#include "core/world/Main.h"
#include "economy/AbstractStorage.h"
#include "economy/ItemImprovement.h"
#include "platform/io/Log.h"
#include "platform/reflect/Enum.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/services/ServiceLocator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "sources/AbstractResourceProducer.h"
#include "survivors/AbstractResourceCollector.h"
#include "survivors/CollectResourceTask.h"
#include "survivors/HumanCollector.h"
#include "survivors/ResourceManager.h"
#include "ui/UI.h"

#include <cmath>

namespace rh {
namespace {

// Helpers are spawned with this tag.
constexpr const char* kInvitedTag = "soldier";
constexpr float kSpeedStep = 60; // each speed bonus of a launch lasts this much longer than the one before

// Counts the references that still resolve, so entries whose survivor is gone do not use up
// places.
int SurvivorCount(const Main& m) {
    int n = 0;
    for (const auto& r : m.resourceCollectorsList)
        n += r.Get() ? 1 : 0;
    return n;
}

void SetText(const Ref<Text>& label, const std::string& text) {
    if (Text* t = label.Get())
        t->SetText(text);
}

} // namespace

// Rounds up, so a small camp still gets someone: a coefficient of 0.25 with 6 survivors gives 1.5,
// hence 2 helpers. Without survivors or without Main the result is 0.
int AdsHandler::InviteCount() const {
    const Main* m = Get<Main>();
    return m ? static_cast<int>(std::ceil(inviteCoeff * static_cast<float>(SurvivorCount(*m)))) : 0;
}

// Bonuses open once the workbench has a level above 0, or once the saver's stored scene index is
// past 0; either is enough.
bool AdsHandler::OffersBonuses() {
    if (ItemImprovement* w = workbench.Get(); w && w->level > 0)
        return true;
    Main* m = Get<Main>();
    const ICampSaver* saver = m ? m->GetCampSaver() : nullptr;
    return saver && saver->GetStoredSceneIndex() > 0;
}

// Shows or hides the whole buttons. Whether a shown button can be pressed is a separate state, set
// through SetInteractable.
void AdsHandler::UpdateButtonsVisibility() {
    if (Button* b = inviteHumanBtn.Get())
        b->gameObject().SetActive(isInviteEnable);
    if (Button* b = speedMultiplierBtn.Get())
        b->gameObject().SetActive(isSpeedMultiplierEnable);
    if (Button* b = goldenDropBtn.Get())
        b->gameObject().SetActive(isGoldenDropEnable);
}

// Uses the same sum as SetSpeedMultiplier, so the label tells the length of the next launch. With
// a base of 90 seconds and one launch behind it, (90 + 60) / 60 prints as 2.5; %g leaves off
// trailing zeros, so 3 stays 3.
void AdsHandler::SetDurationText() {
    const float minutes =
        (speedMultiplierTime + static_cast<float>(speedMultiplierCounter) * kSpeedStep) / 60;
    char number[32];
    std::snprintf(number, sizeof number, "%g", minutes);
    SetText(speedMultiplierDurationText, std::string(number) + " " + UI::GetLocalizedString("min", "min"));
}

// ---- Invite ------------------------------------------------------------------------------------------

void AdsHandler::SetInviteHumanBtnEnableOnStart() {
    // Nothing changes during the cooldown. This also stops the call that DestroyInvitedCollector
    // makes when the last helper goes before the cooldown is over.
    if (inviteBtnEnableDelayTimer.isTimerActive())
        return;
    Button* btn = inviteHumanBtn.Get();
    // Helpers still listed mean that their stay has ended: this pass sends them off, starts the
    // cooldown and hides the button. A later pass that finds the list empty goes on to offer the
    // button again.
    if (!invitedHumansList.empty()) {
        CreateCollectorMovingTask();
        if (btn)
            btn->SetInteractable(false);
        SetText(inviteHumanTimerText, UI::GetLocalizedString("Leaving...", "Leaving..."));
        inviteBtnEnableDelayTimer.StartTimer(delayTime, 1);
        isInviteEnable = false;
        UpdateButtonsVisibility();
        return;
    }
    SetText(inviteHumanTimerText, UI::GetLocalizedString("Invite", "Invite"));
    if (btn)
        btn->SetInteractable(false);
    isInviteEnable = OffersBonuses();
    // Read before UpdateButtonsVisibility changes it. A button that was hidden becomes pressable
    // at once, while one already shown needs a finished cooldown or the first launch.
    const bool wasShown = btn && btn->gameObject().activeSelf();
    UpdateButtonsVisibility();
    Main* m = Get<Main>();
    // With the camp at kMostSurvivors the button may be shown, but it stays unpressable.
    if (!m || SurvivorCount(*m) >= kMostSurvivors || !isInviteEnable)
        return;
    if (btn && (!wasShown || inviteBtnEnableDelayTimer.isTimerDone() || firstLaunch))
        btn->SetInteractable(true);
    SetText(inviteHumanCountText, std::to_string(InviteCount()) + "X");
}

void AdsHandler::InviteHuman() {
    Main* m = Get<Main>();
    // A new group is refused until the previous one has gone completely, so invitedHumansList
    // holds one group at a time.
    if (!m || inviteHumanTimer.isTimerActive() || !invitedHumansList.empty())
        return;
    GameObject* point = scene().Find("PersSpawnPoint");
    if (!point) {
        Log::Error("AdsHandler: the level has no PersSpawnPoint; nobody is invited");
        return;
    }
    // Fixed before the loop, since InviteCount depends on the number of survivors and spawning
    // could raise it on the way.
    const int n = InviteCount();
    GameObject* last = nullptr;
    for (int i = 0; i < n; ++i)
        if (GameObject* spawned =
                m->SpawnRandomCollector(point->transform().position(), nullptr, kInvitedTag)) {
            if (auto* c = spawned->GetComponent<AbstractResourceCollector>()) {
                // Helpers stay for the invitation only: the save never keeps them.
                c->isNeedSave = false;
                invitedHumansList.push_back(RefTo(c));
            }
            last = spawned;
        }
    SetInviteHumanBtnEnable();
    ReportBonus("invite");
    if (last)
        m->AlignCameraOnTarget(last->transform().position(), true, true);
}

// Despite the name, the button is made unpressable here; the timer started below measures the
// helpers' stay.
void AdsHandler::SetInviteHumanBtnEnable() {
    if (Button* b = inviteHumanBtn.Get())
        b->SetInteractable(false);
    Main* m = Get<Main>();
    if (m && SurvivorCount(*m) < kMostSurvivors)
        inviteHumanTimer.StartTimer(inviteHumanDelay, 1);
}

void AdsHandler::CreateCollectorMovingTask() {
    GameObject* point = scene().Find("PersSpawnPoint");
    // The task is filled in completely, target and arrival callback included, before
    // CreateMoveTask hands it to the manager.
    auto task = std::make_shared<CollectResourceTask>();
    task->collectorActionType = CollectorActionType::move;
    // Before any other work: a helper that finishes its trip goes, rather than taking up another.
    task->priority = kLeavePriority;
    if (point)
        task->target = point->ref();
    // Names the helpers themselves and asks for exactly as many as there are, so the trip is meant
    // for the whole group and nobody else.
    task->needCollectorsList = invitedHumansList;
    task->needCollectorsCount = static_cast<int>(invitedHumansList.size());
    task->OnReachedDestination.Add(RefAs<AdsHandler>(),
                                   [this](AbstractResourceCollector* c) { DestroyInvitedCollector(c); });
    // A helper carrying a load delivers it first: it stays one of the camp's survivors (its load counted
    // with the camp's) until it is on its way out.
    for (auto& r : invitedHumansList)
        if (auto* human = dynamic_cast<HumanCollector*>(r.Get()))
            human->isNeedReturnCollectTasks = true;
    // Kept because RemoveLeavingHelpers and HandOverWork must tell this trip from other work.
    leaveTask_ = task;
    if (ResourceManager* rm = Get<ResourceManager>())
        rm->CreateMoveTask(task);
    // Helpers that the manager has already put on the trip leave the camp's list at once.
    RemoveLeavingHelpers();
}

// Takes out of the camp's list those helpers who are on the leaving task; one still delivering a
// load is passed over and stays counted. The loop runs over invitedHumansList, not over the list
// being shortened, and the helpers remain there until they arrive.
void AdsHandler::RemoveLeavingHelpers() {
    Main* m = Get<Main>();
    if (!m || !leaveTask_)
        return;
    for (auto& r : invitedHumansList)
        if (AbstractResourceCollector* c = r.Get(); c && leaveTask_->HasCollector(c))
            m->RemoveCollectorFromList(c);
}

// Gives back everything a helper still holds before it is destroyed: its reservation at a source,
// the portions of an unfinished task and the load in its backpack. It needs leaveTask_ to be still
// set, so DestroyInvitedCollector clears that only afterwards.
void AdsHandler::HandOverWork(AbstractResourceCollector& helper) {
    Main* m = Get<Main>();
    if (AbstractResourceProducer* source = helper.resourceProducer.Get())
        source->ReleaseReservation(helper);
    // The leaving trip is excluded; only a different task, interrupted by the departure, has
    // portions to return.
    if (helper.managerParams && helper.managerParams->collectResourceTask &&
        helper.managerParams->collectResourceTask != leaveTask_)
        if (ResourceManager* rm = Get<ResourceManager>())
            rm->ReturnPortionsWithoutSource(helper);
    // Copied, because the backpack is zeroed below while the amount is still needed for the log.
    const float carried = helper.backpackCollectedCount;
    if (carried <= 0 || !m)
        return;
    // Never lost with the helper: the load goes to the storage of its kind.
    const ResourceType type = helper.backpackCollectedResource;
    AbstractStorage* storage = m->GetStorageWithThisResource(type);
    if (storage) {
        storage->ReceiveResource(type, carried, false);
        // The load now belongs to the storage, so the saver's backpack figure is lowered by the
        // same amount; otherwise those units would be kept twice.
        if (ICampSaver* saver = m->GetCampSaver())
            saver->RemoveResourceFromBackpack(type, carried);
        helper.backpackCollectedCount = 0;
        Log::Warning("AdsHandler: a leaving helper still carried " + std::to_string(carried) + " " +
                     EnumName(type) + "; it was put in " + storage->gameObject().name());
    } else {
        Log::Error("AdsHandler: a leaving helper carried " + std::to_string(carried) + " " + EnumName(type) +
                   " that no storage keeps");
    }
}

// Runs when a helper reaches the spawn point. Its work is handed over first, while the object and
// its fields still exist, and only then is it unlisted and destroyed.
void AdsHandler::DestroyInvitedCollector(AbstractResourceCollector* collector) {
    if (!collector)
        return;
    // References that no longer resolve are dropped as well; otherwise a helper lost some other
    // way would keep the list from ever becoming empty.
    std::erase_if(invitedHumansList,
                  [&](const Ref<AbstractResourceCollector>& r) { return !r.Get() || r.Get() == collector; });
    HandOverWork(*collector);
    if (Main* m = Get<Main>())
        m->RemoveCollectorFromList(collector);
    scene().Destroy(&collector->gameObject());
    // The last departure closes the trip. With the list empty, the call below takes the branch
    // that offers the button, unless the cooldown is still running.
    if (invitedHumansList.empty()) {
        leaveTask_.reset();
        SetInviteHumanBtnEnableOnStart();
    }
}

// ---- Speed -------------------------------------------------------------------------------------------

void AdsHandler::SetSpeedBtnEnableOnStart() {
    if (speedBtnEnableDelayTimer.isTimerActive())
        return;
    Button* btn = speedMultiplierBtn.Get();
    if (btn)
        btn->SetInteractable(false);
    // Availability is worked out again on each pass, so the button appears once the camp
    // qualifies.
    isSpeedMultiplierEnable = OffersBonuses();
    UpdateButtonsVisibility();
    if (!isSpeedMultiplierEnable)
        return;
    if (btn && (speedBtnEnableDelayTimer.isTimerDone() || firstLaunch))
        btn->SetInteractable(true);
    SetText(speedMultiplierTimerText, "2X " + UI::GetLocalizedString("SPEED", "SPEED"));
    // This resets the pace, so the method must not run during an active bonus; OnLocalizeEvent
    // checks the timer for that reason.
    if (Main* m = Get<Main>())
        m->speedMultiplayer = 1;
    SetDurationText();
}

void AdsHandler::SetSpeedMultiplier() {
    Main* m = Get<Main>();
    if (!m || speedMultiplierTimer.isTimerActive())
        return;
    m->speedMultiplayer = 2;
    if (Button* b = speedMultiplierBtn.Get())
        b->SetInteractable(false);
    // The counter is raised after the timer starts, so the first launch gets the plain base time.
    // With a base of 120 seconds and a counter starting at 0, launches last 120, 180 and 240
    // seconds.
    speedMultiplierTimer.StartTimer(
        speedMultiplierTime + static_cast<float>(speedMultiplierCounter) * kSpeedStep, 1);
    ++speedMultiplierCounter;
    // Work already in progress is shortened once, here: an item with 80 seconds left is set to 40.
    // Items with no running timer are left alone.
    for (auto& r : m->craftObjectsList)
        if (ItemImprovement* item = r.Get(); item && item->craftTimer.isTimerActive())
            item->ChangeAssemblingTime(item->craftTimer.GetRemainSeconds() * 0.5f);
    ReportBonus("speed");
    ApplySpeedToSurvivors();
}

// No speed is passed along, so callers change the pace in Main before they call this.
void AdsHandler::ApplySpeedToSurvivors() {
    if (Main* m = Get<Main>())
        for (auto& r : m->resourceCollectorsList)
            if (AbstractResourceCollector* c = r.Get())
                c->SetAnimationSpeed(c->collectAnimationType);
}

// Starts the cooldown and hides the button; SetSpeedBtnEnableOnStart returns early until that
// timer stops being active.
void AdsHandler::StartSpeedBtnDelayTimer() {
    speedBtnEnableDelayTimer.StartTimer(delayTime, 1);
    isSpeedMultiplierEnable = false;
    UpdateButtonsVisibility();
}

// Puts back the normal pace and then refreshes the survivors' animations. The cooldown is not
// started here; StartSpeedBtnDelayTimer does that.
void AdsHandler::EndSpeedBonus() {
    if (Main* m = Get<Main>())
        m->speedMultiplayer = 1;
    ApplySpeedToSurvivors();
}

// ---- Golden drop -------------------------------------------------------------------------------------

void AdsHandler::SetGoldenDropBtnEnableOnStart() {
    if (goldenDropDelayTimer.isTimerActive())
        return;
    // The chooser's prefab is required too, since without it a press would have nothing to open.
    // Here visibility and pressability follow the same flag.
    isGoldenDropEnable = OffersBonuses() && goldenDropPanelPrefab;
    if (Button* b = goldenDropBtn.Get())
        b->SetInteractable(isGoldenDropEnable);
    UpdateButtonsVisibility();
}

void AdsHandler::OnClickGoldenDropBtn() {
    UI* hub = Get<UI>();
    if (!isGoldenDropEnable || !hub)
        return;
    // One chooser at a time.
    if (GameObject* popups = hub->popupFolder.Get())
        for (GameObject* open : popups->Children())
            if (open->name() == kGoldenDropPanelName)
                return;
    GameObject* panel =
        hub->CreateCraftPanelUI(goldenDropPanelPrefab, &gameObject(), nullptr, hub->popupFolder.Get());
    // The check above recognises an open chooser by this name, so without the renaming a second
    // press could open another one.
    if (panel)
        panel->SetName(kGoldenDropPanelName);
}

// A golden drop has no running phase, so its cooldown starts with the call. The report has one
// amount per resource and only the matching one is filled: 50 food is sent as 0, 50, 0, 0.
void AdsHandler::OnGoldenDropCalled(const CollectablesItemCount& drop) {
    goldenDropDelayTimer.StartTimer(delayTime, 1);
    isGoldenDropEnable = false;
    UpdateButtonsVisibility();
    ReportDrop("golden", DropType::call, drop.resourceType == ResourceType::buildingMaterial ? drop.count : 0,
               drop.resourceType == ResourceType::food ? drop.count : 0,
               drop.resourceType == ResourceType::parts ? drop.count : 0,
               drop.resourceType == ResourceType::fuel ? drop.count : 0);
}

void AdsHandler::OnLocalizeEvent() {
    // Refreshing the texts also resets the pace to 1, which would cut short a running bonus.
    if (!speedMultiplierTimer.isTimerActive())
        SetSpeedBtnEnableOnStart();
    // Cleared last, because the refresh above reads it to make the button pressable without a
    // finished cooldown.
    firstLaunch = false;
}

} // namespace rh
