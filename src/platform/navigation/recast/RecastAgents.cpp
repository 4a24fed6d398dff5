// The crowd side of the Recast navigation: agents on Detour crowds.
#include "platform/io/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/recast/RecastMeshData.h"
#include "platform/navigation/recast/RecastNavigation.h"
#include "platform/scene/Transform.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace rh {

using namespace recast;

namespace {

// Closer than this to the end of its path, an agent has arrived.
constexpr float kArrived = 0.05f;

Vector3 V(const float* p) {
    return {p[0], p[1], p[2]};
}

bool Pending(unsigned char state) {
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

float RemainingAlongCorners(const dtCrowdAgent& ag) {
    Vector3 at = V(ag.npos);
    float total = 0.0f;
    for (int i = 0; i < ag.ncorners; ++i) {
        Vector3 c = V(&ag.cornerVerts[i * 3]);
        total += Vector3::Distance(at, c);
        at = c;
    }
    // The crowd looks only a few corners ahead: the rest is counted as the straight line to the target.
    if (ag.ncorners == 0 || !(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END))
        total += Vector3::Distance(at, V(ag.targetPos));
    return total;
}

// How far an agent looks for neighbours and walls. Avoidance steers by what it sees within a dozen radii;
// without it they only push apart agents that overlap, which are closer than the two radii summed, so a
// short range (any neighbour up to three times as wide) gives the same moves at a fraction of the
// crowd's proximity queries.
float NeighbourRange(float radius, bool avoidance) {
    return radius * (avoidance ? 12.0f : 4.0f);
}

// Whether a swap took polygons of the agent's path or target away. `replaced` marks the mesh's tile
// indices that went or came: a reference from before the swap into one of them is dead.
bool PathThroughReplacedTiles(const dtNavMesh& mesh, const std::vector<char>& replaced,
                              const dtCrowdAgent& ag) {
    auto dead = [&](dtPolyRef ref) { return replaced[mesh.decodePolyIdTile(ref)] != 0; };
    if (Pending(ag.targetState) || (ag.targetRef && dead(ag.targetRef)))
        return true; // asked for on the mesh as it was
    const dtPolyRef* path = ag.corridor.getPath();
    for (int i = 0; i < ag.corridor.getPathCount(); ++i)
        if (dead(path[i]))
            return true;
    return false;
}

// Whether a nearest-point search of half-width `radius` about `at` may read a polygon on one of `cells`:
// the mesh looks only at the tiles under the search box, found as here (a centimetre wider, against
// rounding).
bool SearchTouches(const RecastMeshData& data, const std::vector<std::pair<int, int>>& cells, Vector3 at,
                   float radius) {
    const float w = data.grid.tileWorld;
    const float r = radius + 0.01f;
    if (!(w > 0.0f) || !std::isfinite(at.x) || !std::isfinite(at.z) || !std::isfinite(r))
        return true;
    const float x0 = std::floor((at.x - r - data.grid.originX) / w);
    const float x1 = std::floor((at.x + r - data.grid.originX) / w);
    const float z0 = std::floor((at.z - r - data.grid.originZ) / w);
    const float z1 = std::floor((at.z + r - data.grid.originZ) / w);
    for (const auto& [x, z] : cells) {
        const float fx = static_cast<float>(x), fz = static_cast<float>(z);
        if (fx >= x0 && fx <= x1 && fz >= z0 && fz <= z1)
            return true;
    }
    return false;
}

unsigned char AvoidanceFlags(unsigned char flags, bool avoid) {
    return static_cast<unsigned char>(avoid ? flags | DT_CROWD_OBSTACLE_AVOIDANCE
                                            : flags & ~DT_CROWD_OBSTACLE_AVOIDANCE);
}

} // namespace

RecastNavigation::AgentSlot* RecastNavigation::Slot(const NavMeshAgent& agent) {
    auto it = slotIndex_.find(&agent);
    return it == slotIndex_.end() ? nullptr : &slots_[it->second];
}

RecastNavigation::AgentSlot& RecastNavigation::EnsureSlot(NavMeshAgent& agent) {
    if (AgentSlot* s = Slot(agent))
        return *s;
    engine_ = &agent.engine();
    AgentSlot s;
    s.ref = agent.RefAs<NavMeshAgent>();
    s.agent = &agent;
    slotIndex_[&agent] = slots_.size();
    slots_.push_back(std::move(s));
    return slots_.back();
}

void RecastNavigation::EraseSlot(size_t index) {
    Detach(slots_[index]);
    slotIndex_.erase(slots_[index].agent);
    // Slots keep their order (crowds are refilled in it); only the ones behind move down.
    slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(index));
    for (size_t i = index; i < slots_.size(); ++i)
        slotIndex_[slots_[i].agent] = i;
}

void RecastNavigation::Detach(AgentSlot& slot) {
    if (auto d = slot.data.lock(); d && d->crowd && slot.index >= 0)
        d->crowd->removeAgent(slot.index);
    slot.index = -1;
    slot.data.reset();
}

bool RecastNavigation::AddToCrowd(AgentSlot& slot, RecastMeshData& data, const float* pos) {
    NavMeshAgent& a = *slot.agent;
    dtCrowdAgentParams p{};
    p.radius = std::max(a.radius, 0.01f);
    p.height = std::max(a.height, 0.01f);
    p.maxAcceleration = std::max(a.acceleration, 0.0f);
    p.maxSpeed = std::max(a.speed, 0.0f);
    p.collisionQueryRange = NeighbourRange(p.radius, options.avoidance);
    p.pathOptimizationRange = p.radius * 30.0f;
    // No per-tick visibility shortcut: the corners are string-pulled through the corridor every tick
    // anyway and the topology pass re-plans it locally; the shortcut cost a fifth of the crowd's tick
    // for the rare detour it trims on open camp ground.
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO;
    if (options.avoidance)
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = static_cast<unsigned char>(std::clamp(options.avoidanceQuality, 0, 3));
    p.separationWeight = 2.0f;
    p.queryFilterType = static_cast<unsigned char>(data.CrowdFilter(a.areaMask));
    int idx = data.crowd->addAgent(pos, &p);
    if (idx < 0) {
        GrowCrowd(data);
        idx = data.crowd ? data.crowd->addAgent(pos, &p) : -1;
    }
    if (idx < 0)
        return false;
    slot.index = idx;
    slot.speed = p.maxSpeed;
    slot.acceleration = p.maxAcceleration;
    slot.radius = p.radius;
    slot.height = p.height;
    slot.stopped = false;
    return true;
}

void RecastNavigation::GrowCrowd(RecastMeshData& data) {
    // A crowd cannot grow in place: make a bigger one and add its agents again, in slot order.
    std::vector<std::pair<size_t, Vector3>> members;
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].index >= 0 && slots_[i].data.lock().get() == &data)
            members.emplace_back(i, V(data.crowd->getAgent(slots_[i].index)->npos));
    if (!data.ResetCrowd(data.crowdCapacity * 2))
        return;
    for (auto& [i, pos] : members) {
        AgentSlot& s = slots_[i];
        s.index = -1;
        const float p[3] = {pos.x, pos.y, pos.z};
        if (!AddToCrowd(s, data, p)) {
            s.data.reset();
            continue;
        }
        if (s.hasTarget)
            RequestTarget(s);
    }
}

bool RecastNavigation::Attach(AgentSlot& slot, float radius) {
    Detach(slot);
    NavMeshAgent& a = *slot.agent;
    const Vector3 at = a.transform().position();
    std::shared_ptr<RecastMeshData> best;
    FoundPoint bestPoint;
    for (auto& d : LiveData(a.agentTypeID)) {
        FoundPoint f;
        if (FindNearest(*d, at, radius, a.areaMask, f, true) && (!best || f.distance < bestPoint.distance)) {
            best = d;
            bestPoint = f;
        }
    }
    a.isOnNavMesh_ = false;
    if (!best)
        return false;
    const float p[3] = {bestPoint.point.x, bestPoint.point.y, bestPoint.point.z};
    if (!AddToCrowd(slot, *best, p))
        return false;
    slot.data = best;
    a.isOnNavMesh_ = true;
    if (a.updatePosition)
        a.transform().SetPosition(bestPoint.point);
    slot.written = a.transform().position();
    return true;
}

bool RecastNavigation::SnapTarget(AgentSlot& slot, RecastMeshData& data, FoundPoint& out) {
    TargetSnap& snap = slot.snap;
    if (snap.generation != data.generation || !(snap.target == slot.target) || snap.radius != replaceRadius ||
        snap.areaMask != slot.agent->areaMask) {
        snap.generation = data.generation;
        snap.target = slot.target;
        snap.radius = replaceRadius;
        snap.areaMask = slot.agent->areaMask;
        snap.found = FindNearest(data, slot.target, replaceRadius, slot.agent->areaMask, snap.point, true);
    }
    out = snap.point;
    return snap.found;
}

bool RecastNavigation::RequestTarget(AgentSlot& slot) {
    auto d = slot.data.lock();
    if (!d || slot.index < 0)
        return false;
    FoundPoint f;
    if (!SnapTarget(slot, *d, f))
        return false;
    const float p[3] = {f.point.x, f.point.y, f.point.z};
    if (!d->crowd->requestMoveTarget(slot.index, f.ref, p))
        return false;
    slot.agent->destination_ = f.point;
    return true;
}

bool RecastNavigation::PlaceAgent(NavMeshAgent& agent) {
    AgentSlot& slot = EnsureSlot(agent);
    agent.ClearPath();
    slot.hasTarget = false;
    // Never build from here: an agent may be enabled while its scene is still waking.
    if (!LiveData(0, true).empty())
        return Attach(slot, PlacementRadius(agent)) ||
               (Log::Error("NavMeshAgent \"" + agent.name() +
                           "\" is not close enough to the navigation mesh"),
                false);
    if (!surfaces_.empty()) {
        agent.isOnNavMesh_ = false; // placed once the mesh is built
        return true;
    }
    return NavigationSystem::PlaceAgent(agent);
}

bool RecastNavigation::SetAgentDestination(NavMeshAgent& agent, Vector3 target) {
    EnsureMeshes();
    if (LiveData(0, true).empty())
        return NavigationSystem::SetAgentDestination(agent, target);
    AgentSlot& slot = EnsureSlot(agent);
    if (slot.index < 0 && !Attach(slot, PlacementRadius(agent)))
        return false;
    slot.target = target;
    slot.hasTarget = true;
    if (!RequestTarget(slot)) {
        slot.hasTarget = false;
        agent.ClearPath();
        if (auto d = slot.data.lock())
            d->crowd->resetMoveTarget(slot.index);
        return false;
    }
    agent.hasPath_ = true;
    agent.pathPending_ = true;
    agent.remainingDistance_ = Vector3::Distance(agent.transform().position(), agent.destination_);
    return true;
}

bool RecastNavigation::WarpAgent(NavMeshAgent& agent, Vector3 position) {
    EnsureMeshes();
    if (LiveData(0, true).empty())
        return NavigationSystem::WarpAgent(agent, position);
    AgentSlot& slot = EnsureSlot(agent);
    std::shared_ptr<RecastMeshData> best;
    FoundPoint bestPoint;
    for (auto& d : LiveData(agent.agentTypeID)) {
        FoundPoint f;
        if (FindNearest(*d, position, PlacementRadius(agent), agent.areaMask, f, true) &&
            (!best || f.distance < bestPoint.distance)) {
            best = d;
            bestPoint = f;
        }
    }
    if (!best)
        return false;
    Detach(slot);
    agent.ClearPath();
    slot.hasTarget = false;
    const float p[3] = {bestPoint.point.x, bestPoint.point.y, bestPoint.point.z};
    if (!AddToCrowd(slot, *best, p)) {
        agent.isOnNavMesh_ = false;
        return false;
    }
    slot.data = best;
    agent.isOnNavMesh_ = true;
    agent.transform().SetPosition(bestPoint.point);
    slot.written = bestPoint.point;
    return true;
}

void RecastNavigation::ResetAgentPath(NavMeshAgent& agent) {
    agent.ClearPath();
    if (AgentSlot* slot = Slot(agent)) {
        slot->hasTarget = false;
        if (auto d = slot->data.lock(); d && slot->index >= 0)
            d->crowd->resetMoveTarget(slot->index);
    }
}

void RecastNavigation::RemoveAgent(NavMeshAgent& agent) {
    agent.ClearPath();
    if (auto it = slotIndex_.find(&agent); it != slotIndex_.end())
        EraseSlot(it->second);
}

void RecastNavigation::SyncParams(AgentSlot& slot, bool force) {
    auto d = slot.data.lock();
    NavMeshAgent& a = *slot.agent;
    const dtCrowdAgent* ag = d->crowd->getAgent(slot.index);
    // An arrived or stopped agent keeps its path but does not move: its speed is held at zero.
    const bool arrived = slot.hasTarget && !Pending(ag->targetState) &&
                         a.remainingDistance_ <= std::max(a.stoppingDistance, kArrived);
    const bool stop = a.isStopped || arrived || !slot.hasTarget;
    const float speed = stop ? 0.0f : std::max(a.speed, 0.0f);
    // The crowd samples velocities up to the agent's desired speed, which it takes from the top speed
    // while the agent has a target: held at zero, every sample is the zero velocity, so the sampling is
    // skipped for the same move. Without a target the crowd keeps the desired speed the agent last had,
    // so only one that ended at rest skips it. Its neighbours still steer around it either way.
    const bool resting = ag->targetState != DT_CROWDAGENT_TARGET_NONE || ag->desiredSpeed == 0.0f;
    const unsigned char flags =
        AvoidanceFlags(ag->params.updateFlags, options.avoidance && !(speed == 0.0f && resting));
    if (!force && speed == slot.speed && a.acceleration == slot.acceleration && a.radius == slot.radius &&
        a.height == slot.height && stop == slot.stopped && flags == ag->params.updateFlags)
        return;
    dtCrowdAgentParams p = ag->params;
    p.maxSpeed = speed;
    p.maxAcceleration = std::max(a.acceleration, 0.0f);
    p.radius = std::max(a.radius, 0.01f);
    p.height = std::max(a.height, 0.01f);
    p.collisionQueryRange = NeighbourRange(p.radius, options.avoidance);
    p.pathOptimizationRange = p.radius * 30.0f;
    p.updateFlags = flags;
    d->crowd->updateAgentParameters(slot.index, &p);
    if (arrived && !slot.stopped) {
        dtCrowdAgent* e = d->crowd->getEditableAgent(slot.index);
        for (int i = 0; i < 3; ++i)
            e->vel[i] = e->nvel[i] = e->dvel[i] = 0.0f;
    }
    slot.speed = speed;
    slot.acceleration = a.acceleration;
    slot.radius = a.radius;
    slot.height = a.height;
    slot.stopped = stop;
}

void RecastNavigation::ReadBack(AgentSlot& slot, float dt) {
    auto d = slot.data.lock();
    NavMeshAgent& a = *slot.agent;
    const dtCrowdAgent* ag = d->crowd->getAgent(slot.index);
    Transform& t = a.transform();
    const Vector3 start = t.position();
    const Vector3 pos = V(ag->npos);
    a.velocity_ = V(ag->vel);
    a.isOnNavMesh_ = ag->state != DT_CROWDAGENT_STATE_INVALID;
    if (slot.hasTarget) {
        a.pathPending_ = Pending(ag->targetState);
        a.hasPath_ = ag->targetState != DT_CROWDAGENT_TARGET_FAILED;
        if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
            a.destination_ = V(ag->targetPos);
            float left = RemainingAlongCorners(*ag);
            a.remainingDistance_ = left <= kArrived ? 0.0f : left;
            a.corners_.assign(1, pos);
            for (int i = 0; i < ag->ncorners; ++i)
                a.corners_.push_back(V(&ag->cornerVerts[i * 3]));
        } else if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
            a.remainingDistance_ = 0.0f;
        } else {
            a.remainingDistance_ = Vector3::Distance(pos, a.destination_);
        }
        const bool stopped =
            a.isStopped || a.pathPending_ || a.remainingDistance_ <= std::max(a.stoppingDistance, kArrived);
        a.desiredVelocity_ = stopped ? Vector3::zero() : V(ag->dvel);
    } else {
        a.desiredVelocity_ = Vector3::zero();
    }
    if (a.updatePosition)
        t.SetPosition(pos);
    slot.written = t.position();

    Vector3 moved = pos - start;
    Vector3 flat(moved.x, 0.0f, moved.z);
    if (a.updateRotation && dt > 0.0f && flat.SqrMagnitude() > 1e-10f) {
        Quaternion from = t.rotation();
        Quaternion to = Quaternion::LookRotation(flat.Normalized());
        float angle = Quaternion::Angle(from, to);
        float maxTurn = std::max(a.angularSpeed, 0.0f) * dt;
        t.SetRotation(angle <= maxTurn ? to : Quaternion::Slerp(from, to, maxTurn / angle));
    }
}

void RecastNavigation::StepCrowds(Engine&, float dt) {
    for (size_t i = slots_.size(); i-- > 0;)
        if (!slots_[i].ref || !slots_[i].agent->isActiveAndEnabled())
            EraseSlot(i);
    for (AgentSlot& s : slots_) {
        if (s.index >= 0 && s.data.expired())
            s.index = -1; // its mesh went away with its surface
        if (s.index < 0) {
            if (!Attach(s, PlacementRadius(*s.agent)))
                continue;
            if (s.hasTarget)
                RequestTarget(s);
            else if (s.agent->hasPath_) {
                // It was walking a straight path before the mesh existed: keep its destination.
                s.target = s.agent->destination_;
                s.hasTarget = RequestTarget(s);
            }
        } else if (s.agent->updatePosition &&
                   (s.agent->transform().position() - s.written).SqrMagnitude() > 1e-4f) {
            // Moved by someone else (a parent, game code): the agent continues from there.
            const bool had = s.hasTarget;
            if (Attach(s, PlacementRadius(*s.agent)) && had)
                RequestTarget(s);
        }
        if (s.index >= 0)
            SyncParams(s, false);
    }
    lastCrowdSeconds_ = 0.0;
    lastVelocitySamples_ = 0;
    if (dt <= 0.0f)
        return;
    const auto start = std::chrono::steady_clock::now();
    for (auto& d : LiveData(0, true))
        if (d->crowd) {
            d->crowd->update(dt, nullptr);
            lastVelocitySamples_ += d->crowd->getVelocitySampleCount();
        }
    lastCrowdSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (AgentSlot& s : slots_)
        if (s.index >= 0 && !s.data.expired())
            ReadBack(s, dt);
}

void RecastNavigation::Revalidate(const std::shared_ptr<RecastMeshData>& mesh, bool crowdRebuilt,
                                  const SwappedTiles& swapped) {
    RecastMeshData& data = *mesh;
    std::vector<char> replaced(static_cast<size_t>(data.mesh->getMaxTiles()), 0);
    for (unsigned t : swapped.indices)
        replaced[t] = 1;
    for (AgentSlot& s : slots_) {
        // Whether it walks on this mesh, without taking a share of it (the walk goes over every agent).
        if (s.data.owner_before(mesh) || mesh.owner_before(s.data) || !s.ref)
            continue;
        if (!crowdRebuilt && s.snap.generation == swapped.generationBefore &&
            !SearchTouches(data, swapped.cells, s.snap.target, s.snap.radius))
            s.snap.generation = data.generation; // its target's search saw none of the swapped tiles
        Vector3 at = s.written;
        dtPolyRef first = 0;
        if (!crowdRebuilt && s.index >= 0) {
            const dtCrowdAgent* ag = data.crowd->getAgent(s.index);
            at = V(ag->npos);
            first = ag->corridor.getFirstPoly();
        }
        const bool valid =
            first != 0 && data.mesh->isValidPolyRef(first) && !replaced[data.mesh->decodePolyIdTile(first)];
        if (!crowdRebuilt && valid) {
            // Its ground was not rebuilt: it keeps its place, its speed and its corridor, and only a path
            // through a rebuilt tile is asked for again.
            if (s.hasTarget &&
                PathThroughReplacedTiles(*data.mesh, replaced, *data.crowd->getAgent(s.index)) &&
                !RequestTarget(s)) {
                s.hasTarget = false;
                s.agent->ClearPath();
                data.crowd->resetMoveTarget(s.index);
            }
            continue;
        }
        if (!crowdRebuilt && s.index >= 0)
            data.crowd->removeAgent(s.index);
        s.index = -1;
        // A rebuilt tile gives its polygons new references even where the ground did not change: an agent
        // on one is added again, and one whose ground went goes to the nearest point within reach.
        FoundPoint f;
        const float radius = valid ? PlacementRadius(*s.agent) : replaceRadius;
        if (!FindNearest(data, at, radius, s.agent->areaMask, f, true) &&
            !(valid && FindNearest(data, at, replaceRadius, s.agent->areaMask, f, true))) {
            s.data.reset();
            s.agent->isOnNavMesh_ = false;
            continue;
        }
        const float p[3] = {f.point.x, f.point.y, f.point.z};
        if (!AddToCrowd(s, data, p)) {
            s.data.reset();
            s.agent->isOnNavMesh_ = false;
            continue;
        }
        s.agent->isOnNavMesh_ = true;
        if (s.agent->updatePosition)
            s.agent->transform().SetPosition(f.point);
        s.written = s.agent->transform().position();
        if (s.hasTarget && !RequestTarget(s)) {
            s.hasTarget = false;
            s.agent->ClearPath();
        }
    }
}

} // namespace rh
