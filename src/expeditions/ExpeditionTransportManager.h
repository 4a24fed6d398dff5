#pragma once
#include "core/Timer.h"
#include "expeditions/AbstractTransportManager.h"
#include "platform/routines/Routine.h"

#include <vector>

namespace rh {

class AbstractResourceCollector;
class AbstractTransport;
class ItemImprovement;
class ICampSaver;

// Runs expeditions: sends vehicles with survivors away and brings them back with loot. The wait is on
// the UTC clock, so an expedition goes on while the game is closed.
class ExpeditionTransportManager : public AbstractTransportManager {
public:
    static inline ServiceSlot<ExpeditionTransportManager> shared;
    static constexpr int kExecutionOrder = 100;
    static constexpr float pickupSeatsCount = 6.0f; // garage levels per vehicle
    static constexpr float kBoardingPriority = 0.5f;

    std::vector<Ref<AbstractTransport>> pickupLists;
    Ref<GameObject> pickupParkingPoint;
    Timer expeditionTimer{TimerMode::dateTime, false};
    std::vector<Ref<AbstractResourceCollector>> collectorsList;
    Ref<ItemImprovement> garage;
    int collectorsCount = 0;
    bool isInProcess = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void FixedUpdate() override;

    void CreateTransportTarget(TrasportTargetType targetType, int count) override;
    float GetFuelToPersCount() const override;
    std::vector<AbstractTransport*> GetTransportList() const override;
    void SetTransportsStates() override;
    bool GetButtonState() const override;
    void OnClickSomeBtn(int value) override;

    // Shows one vehicle per six garage levels.
    void CalculatePickupsCount();
    bool IsShown(const AbstractTransport& vehicle) const;
    // The most survivors the expedition panel offers now.
    int MaxExpeditionSurvivors() const;
    // Seconds until the vehicles head home; 0 when no expedition is waiting.
    float RemainingSeconds() const;
    void OnCollectorReachedPickup(AbstractResourceCollector* collector, int pickupIndex);

    template <class V> static void Fields(V& v) {
        AbstractTransportManager::Fields(v);
        v("pickupLists", &ExpeditionTransportManager::pickupLists);
        v("pickupParkingPoint", &ExpeditionTransportManager::pickupParkingPoint);
        v("collectorsList", &ExpeditionTransportManager::collectorsList, kFieldRuntime);
        v("collectorsCount", &ExpeditionTransportManager::collectorsCount, kFieldRuntime);
        v("isInProcess", &ExpeditionTransportManager::isInProcess, kFieldRuntime);
    }

private:
    void CreateTargetToPickup(int count, int pickupIndex, const std::vector<AbstractResourceCollector*>& who);
    void HookVehicles();
    void OnTransportReachedDestination(AbstractTransport* vehicle);
    void OnExpeditionTimerRiched();
    void StartWait(float duration);
    // Survivors a restored vehicle carries keep a move job to it, as boarding ones have.
    void HoldSeated(AbstractTransport& vehicle);
    ICampSaver* Record() const;
    Vector3 ExpeditionPoint() const;
    Routine MoveToExpedition();
    Routine MoveFromExpedition();
    Routine ParkTransport(Ref<AbstractTransport> vehicle);
    Routine LetOut(Ref<AbstractTransport> vehicle);

    Ref<ItemImprovement> garageHooked_;
};

} // namespace rh
