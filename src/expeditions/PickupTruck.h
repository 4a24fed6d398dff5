#pragma once
#include "expeditions/AbstractTransport.h"
#include "platform/routines/Routine.h"

#include <vector>

namespace rh {

class NavMeshAgent;
class NavMeshObstacle;

// The expedition vehicle: drives on the navigation mesh with its own agent, and is an obstacle on the
// mesh while parked.
class PickupTruck : public AbstractTransport {
public:
    static constexpr float kArrivalDistance = 0.5f;
    static constexpr float kSeatedScale = 0.8f;

    std::vector<Ref<GameObject>> wheelsList;
    Ref<GameObject> pickup;     // the body, tilted on slopes
    Ref<GameObject> startPoint; // home position and angles
    Ref<NavMeshAgent> agent;
    Ref<NavMeshObstacle> obstacle;
    bool isLoaded = false;

    void Awake() override;
    void Start() override;
    void Update() override;

    void OnTransportEnter(AbstractResourceCollector* collector) override;
    void ExitTransportAllCollectors() override;
    void MoveToTarget(Vector3 point) override;
    void SetCollectorScale(AbstractResourceCollector* collector, int placeIndex) override;
    void TurnOnRevers(bool on) override;

    template <class V> static void Fields(V& v) {
        AbstractTransport::Fields(v);
        v("wheelsList", &PickupTruck::wheelsList);
        v("pickup", &PickupTruck::pickup);
        v("startPoint", &PickupTruck::startPoint);
        v("isLoaded", &PickupTruck::isLoaded, kFieldRuntime);
    }

private:
    Routine Drive(Vector3 point);
    void AgentRichedDestination();
    void CalculatePickupAngle();
    bool HomeIsTarget() const;
};

} // namespace rh
