#pragma once
#include "core/Enums.h"
#include "core/MainRefs.h"
#include "core/Timer.h"
#include "platform/assets/Template.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/routines/Routine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rh {

class AbstractResourceCollector;
class Button;
class CollectResourceTask;
struct CollectablesItemCount;
enum class DropType : std::int32_t;
class IAirdropExtension;
class ItemImprovement;
class Text;

// Timed bonus actions (more survivors for a while, double speed) and the supply aircraft with its
// crates.
class AdsHandler : public MainRefs {
public:
    static inline ServiceSlot<AdsHandler> shared;
    static constexpr int kExecutionOrder = 100; // services wake after the components they serve
    static constexpr double kFirstFlightDelay = 6.0;
    // A crate that has not come to rest on reachable ground by then is put at the drop point.
    static constexpr double kLandingLimit = 20.0;
    static constexpr float kLostBelow = -5.0f;

    static constexpr float delayTime = 300; // the cooldown after each bonus
    static constexpr int kMostSurvivors = 50;
    static constexpr const char* kGoldenDropPanelName = "Choose Airdrop Panel";
    static constexpr float kLeavePriority = 100; // above every craft job

    // The attention bounce of the offered buttons: four legs of this length and height, then a pause.
    static constexpr float kBounceLeg = 0.2f;
    static constexpr float kBounceHeight = 20.0f;
    static constexpr int kBounceLegs = 4;
    static constexpr float kBouncePause = 5.0f;

    Ref<Button> inviteHumanBtn;
    Ref<Button> speedMultiplierBtn;
    float inviteHumanDelay = 120;    // seconds the invited survivors stay
    float speedMultiplierTime = 300; // seconds of the first speed bonus
    float inviteCoeff = 0.3f;        // invited group size as a share of the survivors
    Timer inviteHumanTimer{TimerMode::counterFixedUpdate, false};
    Ref<ItemImprovement> workbench;
    Ref<Text> inviteHumanTimerText;
    Ref<Text> speedMultiplierTimerText;
    Ref<Text> speedMultiplierDurationText;
    Ref<Text> inviteHumanCountText;
    Timer speedMultiplierTimer{TimerMode::counterFixedUpdate, false};
    int speedMultiplierCounter = 0;
    std::vector<Ref<AbstractResourceCollector>> invitedHumansList;
    bool isInviteEnable = false;
    bool isSpeedMultiplierEnable = false;
    Timer inviteBtnEnableDelayTimer{TimerMode::counterFixedUpdate, false};
    Timer speedBtnEnableDelayTimer{TimerMode::counterFixedUpdate, false};
    bool firstLaunch = true;

    int airPlaneInterval = 450; // seconds between flights
    Ref<GameObject> airPlane;
    std::vector<Ref<IAirdropExtension>> airdropsList; // oldest first
    Ref<GameObject> airdropPanel;
    Vector3 airPlaneDefaultPos;
    Vector3 dropResourceTargetPoint{-100, 10, -70};
    float airPlaneMoveDuration = 150;
    Ref<IAirdropExtension> lastAirdrop;
    Vector2 minMaxStorageCapacity{0.2f, 0.4f};
    Ref<GameObject> airDropPoint;

    // The golden drop: its button opens the chooser; one call a cooldown.
    Ref<Button> goldenDropBtn;
    TemplateRef goldenDropPanelPrefab;
    Timer goldenDropDelayTimer{TimerMode::counterFixedUpdate, false};
    bool isGoldenDropEnable = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void FixedUpdate() override;

    void OnClickInviteHumanBtn() { InviteHuman(); }
    void OnClickSpeedBtn() { SetSpeedMultiplier(); }
    void InviteHuman();
    void SetInviteHumanBtnEnable();
    void SetInviteHumanBtnEnableOnStart();
    void CreateCollectorMovingTask();
    void DestroyInvitedCollector(AbstractResourceCollector* collector);
    void SetSpeedMultiplier();
    void SetSpeedBtnEnableOnStart();
    void StartSpeedBtnDelayTimer();
    void UpdateButtonsVisibility();
    void OnLocalizeEvent();
    int InviteCount() const;
    void OnClickGoldenDropBtn();
    void SetGoldenDropBtnEnableOnStart();
    // A chooser button called `drop`: the golden button waits its cooldown.
    void OnGoldenDropCalled(const CollectablesItemCount& drop);

    // A tap on the aircraft: one crate per flight.
    void OnClickAirdropBtn();
    GameObject* CreateAirDrop(const TemplateRef& tpl, bool golden);
    float CalculateAirdropResource(ResourceType type);
    void SetAirPlaneDefaultPos();
    void SetAirdropActive();
    void CreateAirdropPanel(bool landed, bool sendAnalytics);
    void CreateAirdropPanel() { CreateAirdropPanel(false, false); }
    void ShowAirdropsResources();
    void RemoveAirdrop(IAirdropExtension* crate);
    // The next flight starts now, whatever is left of the wait.
    void CallPlaneNow() { callNow_ = true; }
    bool IsAirPlaneTappable() const { return tappable_; }
    bool IsAirPlaneFlying() const { return flying_; }
    std::vector<IAirdropExtension*> Airdrops() const;

    template <class V> static void Fields(V& v) {
        v("inviteHumanBtn", &AdsHandler::inviteHumanBtn);
        v("speedMultiplierBtn", &AdsHandler::speedMultiplierBtn);
        v("inviteHumanDelay", &AdsHandler::inviteHumanDelay);
        v("speedMultiplierTime", &AdsHandler::speedMultiplierTime);
        v("inviteCoeff", &AdsHandler::inviteCoeff);
        v("inviteHumanTimerText", &AdsHandler::inviteHumanTimerText);
        v("speedMultiplierTimerText", &AdsHandler::speedMultiplierTimerText);
        v("speedMultiplierDurationText", &AdsHandler::speedMultiplierDurationText);
        v("inviteHumanCountText", &AdsHandler::inviteHumanCountText);
        v("speedMultiplierCounter", &AdsHandler::speedMultiplierCounter, kFieldRuntime);
        v("isInviteEnable", &AdsHandler::isInviteEnable, kFieldRuntime);
        v("isSpeedMultiplierEnable", &AdsHandler::isSpeedMultiplierEnable, kFieldRuntime);
        v("airPlaneInterval", &AdsHandler::airPlaneInterval);
        v("airPlane", &AdsHandler::airPlane);
        v("dropResourceTargetPoint", &AdsHandler::dropResourceTargetPoint);
        v("airPlaneMoveDuration", &AdsHandler::airPlaneMoveDuration);
        v("minMaxStorageCapacity", &AdsHandler::minMaxStorageCapacity);
        v("airDropPoint", &AdsHandler::airDropPoint);
        v("airPlaneDefaultPos", &AdsHandler::airPlaneDefaultPos, kFieldRuntime);
        v("goldenDropBtn", &AdsHandler::goldenDropBtn);
        v("goldenDropPanelPrefab", &AdsHandler::goldenDropPanelPrefab);
        v("isGoldenDropEnable", &AdsHandler::isGoldenDropEnable, kFieldRuntime);
    }

    template <class B> static void Methods(B& b) {
        b("OnClickInviteHumanBtn", &AdsHandler::OnClickInviteHumanBtn);
        b("OnClickSpeedBtn", &AdsHandler::OnClickSpeedBtn);
        b("OnClickGoldenDropBtn", &AdsHandler::OnClickGoldenDropBtn);
    }

private:
    void SetDurationText();
    void EndSpeedBonus();
    void ApplySpeedToSurvivors();
    bool OffersBonuses();
    Routine LaunchAirPlane();
    bool AirPlaneMayFly();
    void SetAirPlaneCollider(bool on);
    // Crates that fell through the ground or lie where nobody can walk are put at the drop point.
    void RescueLostCrates();
    Vector3 DropPointOnMesh() const;
    Routine BounceButtons();
    // The helpers who have set out leave the camp's survivors.
    void RemoveLeavingHelpers();
    // What a helper who goes still holds: its booking, its portions and its load stay in the camp.
    void HandOverWork(AbstractResourceCollector& helper);
    void ReportBonus(const std::string& name);
    void ReportDrop(const std::string& type, DropType action, float bm, float food, float parts, float fuel);

    bool flying_ = false;
    bool tappable_ = false;
    bool callNow_ = false;
    double flightTime_ = 0;
    double waitEnd_ = 0;
    Ref<GameObject> fallingCrate_;
    Ref<ItemImprovement> workbenchHooked_;
    std::shared_ptr<CollectResourceTask> leaveTask_;
};

} // namespace rh
