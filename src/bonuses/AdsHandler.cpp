/*
 * Runs the supply aircraft from launch to crate and looks after the dropped crates and their
 * shared panel, next to the timers of the bonus buttons. LaunchAirPlane, started once from Start,
 * decides when a flight begins and sets flying_; Update then moves the aircraft, and a tap while
 * tappable_ is set turns the flight into one crate and sends the aircraft home. Crates are held in
 * airdropsList, which RescueLostCrates checks on each fixed tick and the panel sums up.
 * RemoveAirdrop has to be called when a crate goes, because it rebuilds or closes the panel.
 */
#include "bonuses/AdsHandler.h"

#include "analytics/AnalyticsEventReporter.h"
#include "bonuses/AirdropPanelUI.h"
#include "bonuses/AirdropResource.h"
#include "core/MainRefs.inl"
#include "core/SharedObjects.h"
#include "core/world/Main.h"
#include "economy/AbstractStorage.h"
#include "economy/ItemImprovement.h"
#include "platform/engine/Engine.h"
#include "platform/io/Log.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/services/Random.h"
#include "platform/services/ServiceLocator.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/UI.h"

#include <algorithm>
#include <cmath>

namespace rh {
namespace {

constexpr float kCrateSpread = 1.5f;
constexpr float kCrateBelowPlane = 1.0f;
constexpr float kReachRadius = 2.0f;
// What an ordinary crate is filled with. Food is not among them, so the tap report passes 0 for
// it.
constexpr ResourceType kCrateTypes[] = {ResourceType::buildingMaterial, ResourceType::parts,
                                        ResourceType::fuel};
// The order must match the parameters of AirdropPanelUI::SetCollectings and ShowRemainResources,
// because sums[i] is passed by position. ReportDrop takes food before parts instead.
constexpr ResourceType kPanelTypes[] = {ResourceType::buildingMaterial, ResourceType::parts,
                                        ResourceType::food, ResourceType::fuel};

// The flight's ease: fast over the camp, slowing toward its end.
float EaseOut(float t) {
    // Half the time, t = 0.5, gives 1 - 0.5 * 0.5 = 0.75 of the way. Without the clamp a late
    // frame with t = 1.1 would give 0.99 and pull the aircraft back from its end.
    t = std::clamp(t, 0.0f, 1.0f);
    return 1.0f - (1.0f - t) * (1.0f - t);
}

} // namespace

void AdsHandler::Awake() {
    AnnounceService(this);
}

void AdsHandler::Start() {
    MainRefs::Start();
    const Ref<AdsHandler> self = RefAs<AdsHandler>();
    // The speed timer has two handlers: this one, and EndSpeedBonus added further down.
    speedMultiplierTimer.OnTimerReached.Add(self, [this] { StartSpeedBtnDelayTimer(); });
    speedBtnEnableDelayTimer.OnTimerReached.Add(self, [this] { SetSpeedBtnEnableOnStart(); });
    inviteBtnEnableDelayTimer.OnTimerReached.Add(self, [this] { SetInviteHumanBtnEnableOnStart(); });
    goldenDropDelayTimer.OnTimerReached.Add(self, [this] { SetGoldenDropBtnEnableOnStart(); });
    if (Main* m = Get<Main>())
        workbench = RefTo(m->GetCraftItemImprovement(ResourceType::workbench));
    // Only a workbench still at level 0 is hooked; its completion runs the same three button
    // setups that Start runs directly below.
    if (ItemImprovement* w = workbench.Get(); w && w->level == 0) {
        w->OnAssemblingComplete.Add(self, [this] {
            SetInviteHumanBtnEnableOnStart();
            SetSpeedBtnEnableOnStart();
            SetGoldenDropBtnEnableOnStart();
        });
        workbenchHooked_ = workbench;
    }
    SetInviteHumanBtnEnableOnStart();
    SetSpeedBtnEnableOnStart();
    SetGoldenDropBtnEnableOnStart();
    inviteHumanTimer.OnTimerReached.Add(self, [this] { SetInviteHumanBtnEnableOnStart(); });
    speedMultiplierTimer.OnTimerReached.Add(self, [this] { EndSpeedBonus(); });
    SetDurationText();
    Services().localisation().OnLocalize.Add(self, [this] { OnLocalizeEvent(); });
    // The home position must be read before LaunchAirPlane starts, since every flight begins by
    // putting the aircraft back there.
    if (GameObject* plane = airPlane.Get())
        airPlaneDefaultPos = plane->transform().position();
    SetAirPlaneCollider(false);
    StartRoutine(LaunchAirPlane());
    StartRoutine(BounceButtons());
}

void AdsHandler::ReportBonus(const std::string& name) {
    if (AnalyticsEventReporter* r = Get<AnalyticsEventReporter>())
        r->OnBonusActivate(name, 0);
}

void AdsHandler::ReportDrop(const std::string& type, DropType action, float bm, float food, float parts,
                            float fuel) {
    if (AnalyticsEventReporter* r = Get<AnalyticsEventReporter>())
        r->SendResourceDropInfo(type, action, bm, food, parts, fuel);
}

// Each offered button hops up and down twice, then all rest a while.
Routine AdsHandler::BounceButtons() {
    for (;;) {
        // Built anew each round, so a button disabled or hidden since the last one is left out.
        // The rest height is read while no hop is running, and every leg works from it, so
        // rounding errors do not add up.
        std::vector<std::pair<Ref<RectTransform>, float>> hopping;
        for (const Ref<Button>* b : {&inviteHumanBtn, &speedMultiplierBtn, &goldenDropBtn})
            if (Button* button = b->Get();
                button && button->IsInteractable() && button->gameObject().activeInHierarchy())
                if (auto* rect = button->gameObject().GetComponent<RectTransform>())
                    hopping.emplace_back(rect->RefAs<RectTransform>(), rect->anchoredPosition.y);
        for (int leg = 0; leg < kBounceLegs && !hopping.empty(); ++leg) {
            // Even legs rise and odd legs fall. With 0.2 seconds a leg, t = 0.05 gives k = 0.25: a
            // lift of 5 in leg 0 and of 15 in leg 1.
            const bool up = leg % 2 == 0;
            for (double t = 0; t < kBounceLeg; t += Time::DeltaTime()) {
                const float k = static_cast<float>(t / kBounceLeg);
                for (auto& [rect, rest] : hopping)
                    if (RectTransform* r = rect.Get())
                        r->anchoredPosition.y = rest + kBounceHeight * (up ? k : 1 - k);
                co_await WaitFrame();
            }
            // A leg's last frame stops short of k = 1, so the exact end height is set here. After
            // the final fall each button is back at its rest height.
            for (auto& [rect, rest] : hopping)
                if (RectTransform* r = rect.Get())
                    r->anchoredPosition.y = rest + (up ? kBounceHeight : 0);
        }
        // With no button to hop, this is the only wait in the endless loop; without it the routine
        // would never give up control.
        co_await Wait(kBouncePause);
    }
}

// Drops references whose crate is gone and keeps the list's order, so back() is the newest crate.
// Callers loop over this copy, so changes to airdropsList do not disturb them.
std::vector<IAirdropExtension*> AdsHandler::Airdrops() const {
    std::vector<IAirdropExtension*> out;
    for (const auto& r : airdropsList)
        if (IAirdropExtension* c = r.Get())
            out.push_back(c);
    return out;
}

// ---- The aircraft ------------------------------------------------------------------------------------

bool AdsHandler::AirPlaneMayFly() {
    Main* m = Get<Main>();
    if (!m)
        return false;
    // Where a crowbar exists, it alone decides; the workbench is asked only when there is none.
    if (ItemImprovement* crowbar = m->GetCraftItemImprovement(ResourceType::crowbar))
        return crowbar->IsEnable();
    // A level whose tools come with the workbench: the aircraft comes once it stands.
    ItemImprovement* workbench = m->GetCraftItemImprovement(ResourceType::workbench);
    return workbench && workbench->IsEnable();
}

void AdsHandler::SetAirPlaneCollider(bool on) {
    // The flag and the colliders change together here, and OnClickAirdropBtn trusts the flag
    // alone.
    tappable_ = on;
    if (GameObject* plane = airPlane.Get())
        for (Collider* c : plane->GetComponentsInChildren<Collider>(true))
            c->SetEnabled(on);
}

Routine AdsHandler::LaunchAirPlane() {
    for (;;) {
        // This delay opens every round, not just the first, so untouched flights start
        // airPlaneInterval plus 6 seconds apart: 456 with the default 450.
        waitEnd_ = Time::GameTime() + kFirstFlightDelay;
        co_await WaitUntil([this] { return callNow_ || Time::GameTime() >= waitEnd_; });
        // A call by CallPlaneNow also skips the check of AirPlaneMayFly. The flag is cleared only
        // here, so a call made during the long wait below ends that wait and then the short one
        // above as well.
        if (callNow_ || AirPlaneMayFly()) {
            callNow_ = false;
            // This clears flying_ and turns the colliders off, so it has to come before both are
            // switched on for the new flight.
            SetAirPlaneDefaultPos();
            flying_ = true;
            flightTime_ = 0;
            SetAirPlaneCollider(true);
            ReportDrop("plane", DropType::appearance, 0, 0, 0, 0);
        }
        waitEnd_ = Time::GameTime() + airPlaneInterval;
        co_await WaitUntil([this] { return callNow_ || Time::GameTime() >= waitEnd_; });
        // Only an aircraft that flew its whole way untapped still stands at the target; a tapped
        // one is already home and reports nothing.
        if (GameObject* plane = airPlane.Get();
            plane && Vector3::Distance(plane->transform().position(), dropResourceTargetPoint) < 0.01f)
            ReportDrop("plane", DropType::hide, 0, 0, 0, 0);
    }
}

void AdsHandler::SetAirPlaneDefaultPos() {
    // With flying_ cleared, Update leaves the aircraft alone; otherwise it would carry it back
    // onto its path on the next frame.
    flying_ = false;
    SetAirPlaneCollider(false);
    if (GameObject* plane = airPlane.Get())
        plane->transform().SetPosition(airPlaneDefaultPos);
}

void AdsHandler::Update() {
    if (!flying_)
        return;
    GameObject* plane = airPlane.Get();
    if (!plane) {
        flying_ = false;
        return;
    }
    flightTime_ += Time::DeltaTime();
    // A duration of zero or less counts as already flown, which avoids the division and ends the
    // flight on this frame.
    const float t = airPlaneMoveDuration > 0 ? static_cast<float>(flightTime_ / airPlaneMoveDuration) : 1.0f;
    plane->transform().SetPosition(Vector3::Lerp(airPlaneDefaultPos, dropResourceTargetPoint, EaseOut(t)));
    // Flown through untapped: it stays at the end of its way until the next flight.
    if (t >= 1.0f) {
        flying_ = false;
        SetAirPlaneCollider(false);
    }
}

void AdsHandler::OnClickAirdropBtn() {
    if (!tappable_)
        return;
    SharedObjects* shared = Get<SharedObjects>();
    if (!shared || !shared->simpleAirDropPrefab) {
        Log::Error("AdsHandler: SharedObjects has no supply crate template (simpleAirDropPrefab)");
        return;
    }
    // The crate's height is taken from the aircraft, so it must be made before the aircraft is
    // sent home. If this fails, the aircraft flies on and can be tapped again.
    GameObject* crate = CreateAirDrop(shared->simpleAirDropPrefab, false);
    if (!crate)
        return;
    const auto crates = Airdrops();
    lastAirdrop = crates.empty() ? Ref<IAirdropExtension>() : RefTo(crates.back());
    // The crate is held still and hidden until SetAirdropActive releases it through fallingCrate_.
    if (Rigidbody* body = crate->GetComponent<Rigidbody>())
        body->isKinematic = true;
    crate->SetActive(false);
    // Also clears tappable_, so a second tap in the same flight finds nothing to do.
    SetAirPlaneDefaultPos();
    fallingCrate_ = crate->ref();
    SetAirdropActive();
}

void AdsHandler::SetAirdropActive() {
    GameObject* crate = fallingCrate_.Get();
    if (!crate)
        return;
    crate->SetActive(true);
    if (Rigidbody* body = crate->GetComponent<Rigidbody>())
        body->isKinematic = false;
    // The landing limit counts from the release, so the time set in CreateAirDrop is replaced.
    if (auto* ordinary = crate->GetComponent<AirdropResource>())
        ordinary->droppedAt = Time::GameTime();
    ReportBonus("airdrop");
    if (Main* m = Get<Main>(); m && airDropPoint)
        m->AlignCameraOnTarget(airDropPoint->transform().position(), true, true);
}

GameObject* AdsHandler::CreateAirDrop(const TemplateRef& tpl, bool golden) {
    if (!tpl)
        return nullptr;
    const Vector3 point = airDropPoint ? airDropPoint->transform().position() : Vector3::zero();
    // One unit below the aircraft, so the crate starts clear of it, or 10 above the drop point
    // when there is no aircraft.
    const float height = airPlane ? airPlane->transform().position().y - kCrateBelowPlane : point.y + 10;
    Random& rng = Random::Global();
    const Vector3 at{point.x + rng.RangeFloat(-kCrateSpread, kCrateSpread), height,
                     point.z + rng.RangeFloat(-kCrateSpread, kCrateSpread)};
    GameObject* crate = engine().Instantiate(*tpl.get(), at, Quaternion::identity());
    if (!crate)
        return nullptr;
    auto* extension = crate->GetComponent<IAirdropExtension>();
    // Only an AirdropResource is filled and timed here; another kind of IAirdropExtension is
    // listed as it comes.
    if (auto* ordinary = dynamic_cast<AirdropResource*>(extension))
        for (ResourceType type : kCrateTypes)
            ordinary->SetResourceCount(type, CalculateAirdropResource(type));
    if (auto* dropped = dynamic_cast<AirdropResource*>(extension))
        dropped->droppedAt = Time::GameTime();
    if (extension)
        airdropsList.push_back(RefTo(extension));
    // The golden flag changes nothing but this report: such a crate did not come from a tap on the
    // aircraft.
    if (!golden && extension)
        ReportDrop("plane", DropType::tap, extension->GetMaxResourceCount(ResourceType::buildingMaterial), 0,
                   extension->GetMaxResourceCount(ResourceType::parts),
                   extension->GetMaxResourceCount(ResourceType::fuel));
    return crate;
}

float AdsHandler::CalculateAirdropResource(ResourceType type) {
    Main* m = Get<Main>();
    AbstractStorage* storage = m ? m->GetStorageWithThisResource(type) : nullptr;
    // A resource without a storage in use adds nothing to the crate.
    if (!storage || !storage->IsEnable())
        return 0;
    // With the default range of 0.2 to 0.4, the crate gets 10 to 20 percent of the capacity. A
    // capacity of 500 and a share of 0.25 give 62.5, rounded up to 63.
    const float share = Random::Global().RangeFloat(minMaxStorageCapacity.x, minMaxStorageCapacity.y);
    return std::ceil(storage->GetStorageCapacity() * share * 0.5f);
}

// ---- Crates on the ground ----------------------------------------------------------------------------

Vector3 AdsHandler::DropPointOnMesh() const {
    const Vector3 point = airDropPoint ? airDropPoint->transform().position() : Vector3::zero();
    // Looks for walkable ground within 10 units; failing that, the drop point's own x and z are
    // used at height 0.
    auto hit = NavMesh::SamplePosition(point, 10.0f);
    return hit ? hit->position : Vector3{point.x, 0, point.z};
}

void AdsHandler::RescueLostCrates() {
    const double now = Time::GameTime();
    for (IAirdropExtension* crate : Airdrops()) {
        auto* ordinary = dynamic_cast<AirdropResource*>(crate);
        // A hidden crate is not falling yet, so neither limit applies to it.
        if (!ordinary || ordinary->isLanded || !ordinary->gameObject().activeInHierarchy())
            continue;
        const Vector3 p = crate->GetTransform().position();
        const bool fellThrough = p.y < kLostBelow;
        // Falling below -5 counts at once, while a crate that is merely slow gets its full 20
        // seconds.
        if (!fellThrough && now - ordinary->droppedAt < kLandingLimit)
            continue;
        Log::Warning("AdsHandler: a supply crate " +
                     std::string(fellThrough ? "fell through the ground" : "did not come to rest") +
                     "; it is put at the drop point");
        crate->GetTransform().SetPosition(DropPointOnMesh());
        ordinary->Land();
    }
    // A crate that came to rest where no survivor can walk is moved where they can.
    for (IAirdropExtension* crate : Airdrops()) {
        auto* ordinary = dynamic_cast<AirdropResource*>(crate);
        if (!ordinary || !ordinary->isLanded || ordinary->IsDestroyRequested())
            continue;
        const Vector3 p = crate->GetTransform().position();
        // Without a navigation mesh every search would fail, so no crate is moved then.
        if (auto hit = NavMesh::SamplePosition(p, kReachRadius); hit || !NavMesh::Current())
            continue;
        Log::Warning("AdsHandler: a supply crate lies out of reach; it is put at the drop point");
        crate->GetTransform().SetPosition(DropPointOnMesh());
    }
}

void AdsHandler::OnDestroy() {
    // workbenchHooked_ is set only when Start subscribed, so this removes the handler from that
    // same object even if workbench has changed since.
    if (ItemImprovement* w = workbenchHooked_.Get())
        w->OnAssemblingComplete.Remove(this);
}

void AdsHandler::FixedUpdate() {
    // The two bonus timers stand still until the workbench is built; the button delays below run
    // regardless.
    const bool built = workbench && workbench->level > 0;
    if (built && inviteHumanTimer.isTimerActive()) {
        if (Text* t = inviteHumanTimerText.Get())
            t->SetText(inviteHumanTimer.GetRemainUsualTime(2));
        inviteHumanTimer.TimerUpdate();
    }
    if (built && speedMultiplierTimer.isTimerActive()) {
        if (Text* t = speedMultiplierTimerText.Get())
            t->SetText(speedMultiplierTimer.GetRemainUsualTime(2));
        speedMultiplierTimer.TimerUpdate();
    }
    inviteBtnEnableDelayTimer.TimerUpdate();
    speedBtnEnableDelayTimer.TimerUpdate();
    goldenDropDelayTimer.TimerUpdate();
    RemoveLeavingHelpers();
    RescueLostCrates();
    // Contents are refreshed on every fixed tick, but only while a panel exists.
    if (airdropPanel)
        ShowAirdropsResources();
}

void AdsHandler::CreateAirdropPanel(bool landed, bool sendAnalytics) {
    // The panel is always rebuilt, because both its totals and the crate it hangs over can change.
    if (GameObject* old = airdropPanel.Get())
        scene().Destroy(old);
    airdropPanel.Reset();
    const auto crates = Airdrops();
    if (crates.empty())
        return;
    UI* ui = Get<UI>();
    SharedObjects* shared = Get<SharedObjects>();
    if (!ui || !shared || !shared->airdropPanelPrefab) {
        Log::Error(
            "AdsHandler: no crate panel template (airdropPanelPrefab); the crates' contents are not shown");
        return;
    }
    IAirdropExtension* last = crates.back();
    GameObject* panel = ui->CreateCraftPanelUI(shared->airdropPanelPrefab, &last->GetTransform().gameObject(),
                                               &last->GetTransform().gameObject(), nullptr);
    if (!panel)
        return;
    if (GameObject* folder = ui->gamePanelsFolder.Get())
        panel->SetParent(folder, false);
    airdropPanel = panel->ref();
    // Full amounts go in first to set the bars' scale, then ShowAirdropsResources puts in what is
    // left. Crates of 30 and 20 parts with 30 left in all give a scale of 50 and a bar at 0.6.
    float sums[4] = {};
    for (IAirdropExtension* c : crates)
        for (int i = 0; i < 4; ++i)
            sums[i] += c->GetMaxResourceCount(kPanelTypes[i]);
    if (auto* view = panel->GetComponent<AirdropPanelUI>())
        view->SetCollectings(sums[0], sums[1], sums[2], sums[3]);
    ShowAirdropsResources();
    // The report covers the newest crate alone, unlike the panel, which shows the sum of all.
    if (!landed && sendAnalytics)
        ReportDrop("plane", DropType::watch, last->GetResourceCount(ResourceType::buildingMaterial),
                   last->GetResourceCount(ResourceType::food), last->GetResourceCount(ResourceType::parts),
                   last->GetResourceCount(ResourceType::fuel));
}

void AdsHandler::ShowAirdropsResources() {
    GameObject* panel = airdropPanel.Get();
    auto* view = panel ? panel->GetComponent<AirdropPanelUI>() : nullptr;
    if (!view)
        return;
    float sums[4] = {};
    for (IAirdropExtension* c : Airdrops())
        for (int i = 0; i < 4; ++i)
            sums[i] += c->GetRemainResourceCount(kPanelTypes[i]);
    view->ShowRemainResources(sums[0], sums[1], sums[2], sums[3]);
}

void AdsHandler::RemoveAirdrop(IAirdropExtension* crate) {
    // The crate has to leave the list before the check below, or it would still count as present.
    // Dead references are swept out on the way.
    std::erase_if(airdropsList,
                  [&](const Ref<IAirdropExtension>& r) { return !r.Get() || r.Get() == crate; });
    if (!Airdrops().empty()) {
        CreateAirdropPanel(false, false);
    } else if (GameObject* panel = airdropPanel.Get()) {
        scene().Destroy(panel);
        airdropPanel.Reset();
    }
}

} // namespace rh
