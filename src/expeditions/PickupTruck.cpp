/*
 * Drives the truck in two stages: MoveToTarget starts the Drive routine, which swaps the parked
 * obstacle for the agent and asks for a path, and Update then turns the wheels, tilts the body and
 * watches for arrival. AgentRichedDestination ends a normal trip as well as one without a road: it
 * tells the listeners, clears targetPos and swaps agent and obstacle back. Collectors board one by
 * one through OnTransportEnter and leave together through ExitTransportAllCollectors.
 */
#include "expeditions/PickupTruck.h"

#include "audio/ISoundMusic.h"
#include "core/world/Main.h"
#include "platform/io/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Ray.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "survivors/AbstractResourceCollector.h"

#include <cmath>
#include <numbers>

namespace rh {
namespace {

constexpr float kWheelTurn = 3.0f * 50.0f; // degrees per second
constexpr float kTiltRay = 10.0f;
constexpr int kIgnoredLayer = 2; // the layer of things that do not carry a vehicle
constexpr double kAgentSwitchDelay = 0.2;

} // namespace

void PickupTruck::Awake() {
    agent = RefTo(gameObject().GetComponent<NavMeshAgent>());
    obstacle = RefTo(gameObject().GetComponent<NavMeshObstacle>());
    GameObject* home = startPoint.Get();
    // Without a start point the truck's own pose at this moment counts as home, so it must already
    // stand where it parks.
    defaultPos = home ? home->transform().position() : transform().position();
    defaultRot = home ? home->transform().eulerAngles() : transform().eulerAngles();
    // Parked: the agent is off until a drive asks for it.
    if (NavMeshAgent* a = agent.Get())
        a->SetEnabled(false);
}

void PickupTruck::Start() {
    AbstractTransport::Start();
    // Releases a Drive routine that was started earlier and waits on this flag.
    isLoaded = true;
}

bool PickupTruck::HomeIsTarget() const {
    return Vector3::Distance(targetPos, defaultPos) < 0.01f;
}

void PickupTruck::OnTransportEnter(AbstractResourceCollector* collector) {
    if (!collector || !CanEnter(collector))
        return;
    // The base class seats the collector first; the busy mark set after it stays until
    // ExitTransportAllCollectors clears it.
    AbstractTransport::OnTransportEnter(collector);
    collector->isBusy = true;
}

void PickupTruck::SetCollectorScale(AbstractResourceCollector* collector, int placeIndex) {
    // Places 0 and 1 shrink the collector to 0.8 of its size; from place 2 on the scale is left
    // alone.
    if (collector && placeIndex < 2)
        collector->transform().SetLocalScale(Vector3::one() * kSeatedScale);
}

void PickupTruck::ExitTransportAllCollectors() {
    Main* m = Get<Main>();
    for (AbstractResourceCollector* c : GetCollectorsList()) {
        c->isBusy = false;
        c->managerParams.reset();
        c->transform().SetLocalScale(Vector3::one());
        // Taken before the collector changes parent; it is the place to warp to when there is no
        // Main to pick a spot.
        const Vector3 seat = c->transform().position();
        c->gameObject().SetParent(m && m->collectorsFolder ? m->collectorsFolder.Get() : nullptr, true);
        if (NavMeshAgent* a = c->agent.Get()) {
            a->SetEnabled(true);
            const Vector3 out = m ? m->GetAgentCirclePosition(&c->gameObject(), 3, c->gameObject(), 3) : seat;
            a->Warp(out);
        }
    }
    collectorsList.clear();
    if (ISoundMusic* sound = Get<ISoundMusic>())
        sound->PlayStopLoopSound(SoundType::carEngine, false, this);
}

void PickupTruck::MoveToTarget(Vector3 point) {
    StartRoutine(Drive(point));
}

Routine PickupTruck::Drive(Vector3 point) {
    co_await WaitUntil([this] { return isLoaded; });
    if (NavMeshObstacle* o = obstacle.Get())
        o->SetEnabled(false);
    // The obstacle is off for 0.2 seconds before the agent comes on, so the two do not act on the
    // same spot of the mesh together.
    co_await Wait(kAgentSwitchDelay);
    NavMeshAgent* a = agent.Get();
    if (a)
        a->SetEnabled(true);
    targetPos = point;
    if (!a || !a->SetDestination(point)) {
        // No mesh to drive on (or no agent): the vehicle gets there all the same, so that an expedition
        // never hangs on a broken road.
        Log::Error("PickupTruck: " + gameObject().name() +
                   " finds no road to where it drives; it is placed there");
        if (a)
            a->SetEnabled(false);
        transform().SetPosition(point);
        AgentRichedDestination();
        co_return;
    }
    // Reached only when the agent took the destination. Arrival does not stop this loop;
    // ExitTransportAllCollectors does.
    if (ISoundMusic* sound = Get<ISoundMusic>())
        sound->PlayStopLoopSound(SoundType::carEngine, true, this);
}

void PickupTruck::Update() {
    if (!IsDriving())
        return;
    NavMeshAgent* a = agent.Get();
    if (!a || !a->isActiveAndEnabled())
        return;
    // The remaining distance says nothing about the new trip while its path is still being worked
    // out, so arrival is not tested until then.
    if (!a->pathPending() && a->remainingDistance() < kArrivalDistance) {
        AgentRichedDestination();
        return;
    }
    for (auto& wheel : wheelsList)
        if (GameObject* w = wheel.Get())
            w->transform().Rotate(Vector3::right(), kWheelTurn * Time::DeltaTime());
    CalculatePickupAngle();
}

// Casts a ray down from wheels 0 and 2 and pitches the body by the slope between the two hits.
// When a wheel is unset or a ray finds no ground within 10 units, the last tilt stays.
void PickupTruck::CalculatePickupAngle() {
    GameObject* body = pickup.Get();
    if (!body || wheelsList.size() < 3 || !wheelsList[0] || !wheelsList[2])
        return;
    const int mask = ~(1 << kIgnoredLayer);
    auto hit1 = Physics::Raycast(Ray{wheelsList[0]->transform().position(), Vector3::down()}, kTiltRay, mask);
    auto hit2 = Physics::Raycast(Ray{wheelsList[2]->transform().position(), Vector3::down()}, kTiltRay, mask);
    if (!hit1 || !hit2)
        return;
    const float z1 = body->transform().InverseTransformPoint(hit1->point).z;
    const float z2 = body->transform().InverseTransformPoint(hit2->point).z;
    Vector3 e = body->transform().localEulerAngles();
    // Height difference over the distance along the body's z axis. With hits at z 1 and -1 and the
    // ground under wheel 2 higher by 0.2, this is atan2(0.2, 2), about 5.7 degrees.
    e.x = std::atan2(hit2->point.y - hit1->point.y, z1 - z2) * 180.0f / std::numbers::pi_v<float>;
    body->transform().SetLocalEulerAngles(e);
}

void PickupTruck::AgentRichedDestination() {
    // Read before the event, because targetPos is cleared below and listeners may run code that
    // changes it.
    const bool home = HomeIsTarget();
    OnTransportReachedDestination.Invoke(this);
    if (home)
        transform().SetEulerAngles(defaultRot + Vector3{0, 180, 0});
    targetPos = Vector3::zero();
    // The reverse of the order in Drive: the agent goes off before the obstacle comes on.
    if (NavMeshAgent* a = agent.Get())
        a->SetEnabled(false);
    if (NavMeshObstacle* o = obstacle.Get())
        o->SetEnabled(true);
}

void PickupTruck::TurnOnRevers(bool on) {
    // The root turns half way round on each call, whatever the flag, so calls with true and false
    // must alternate. The half turn given to the body makes up for the root's, and setting its
    // angles also drops the slope tilt.
    transform().Rotate(Vector3::up(), 180.0f, Space::World);
    if (GameObject* body = pickup.Get())
        body->transform().SetLocalEulerAngles(on ? Vector3{0, 180, 0} : Vector3::zero());
}

} // namespace rh
