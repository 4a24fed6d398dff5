#pragma once
#include "core/Enums.h"
#include "core/MainRefs.h"
#include "platform/assets/Template.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/routines/Routine.h"

#include <vector>

namespace rh {

class IAirdropExtension;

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

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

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
        v("airPlaneInterval", &AdsHandler::airPlaneInterval);
        v("airPlane", &AdsHandler::airPlane);
        v("dropResourceTargetPoint", &AdsHandler::dropResourceTargetPoint);
        v("airPlaneMoveDuration", &AdsHandler::airPlaneMoveDuration);
        v("minMaxStorageCapacity", &AdsHandler::minMaxStorageCapacity);
        v("airDropPoint", &AdsHandler::airDropPoint);
        v("airPlaneDefaultPos", &AdsHandler::airPlaneDefaultPos, kFieldRuntime);
    }

private:
    Routine LaunchAirPlane();
    bool AirPlaneMayFly();
    void SetAirPlaneCollider(bool on);
    // Crates that fell through the ground or lie where nobody can walk are put at the drop point.
    void RescueLostCrates();
    Vector3 DropPointOnMesh() const;

    bool flying_ = false;
    bool tappable_ = false;
    bool callNow_ = false;
    double flightTime_ = 0;
    double waitEnd_ = 0;
    Ref<GameObject> fallingCrate_;
    double fallingSince_ = 0;
};

} // namespace rh
