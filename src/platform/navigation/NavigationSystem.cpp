/*
 * Places agents on the mesh, plans their paths and walks them along the corners each frame. A path
 * starts in SetAgentDestination, which fills the agent's corners and next index; MoveAgents then
 * advances every active agent that has one. Planning and sampling go through SamplePosition and
 * CalculatePath, and the agent's own fields carry the state between frames.
 */
#include "platform/navigation/NavigationSystem.h"

#include "platform/io/Log.h"
#include "platform/math/Mathf.h"
#include "platform/navigation/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

namespace rh {

// How far placement may search: the largest of height, diameter and 1, so 2 for a default agent.
float NavigationSystem::PlacementRadius(const NavMeshAgent& agent) {
    return std::max({agent.height, agent.radius * 2.0f, 1.0f});
}

bool NavigationSystem::PlaceAgent(NavMeshAgent& agent) {
    agent.ClearPath();
    auto hit = SamplePosition(agent.transform().position(), PlacementRadius(agent),
                              NavMeshQueryFilter(agent.areaMask, agent.agentTypeID));
    agent.isOnNavMesh_ = hit.has_value();
    if (!hit) {
        Log::Error("NavMeshAgent \"" + agent.name() + "\" is not close enough to the navigation mesh");
        return false;
    }
    if (agent.updatePosition)
        agent.transform().SetPosition(hit->position);
    return true;
}

bool NavigationSystem::SetAgentDestination(NavMeshAgent& agent, Vector3 target) {
    // An agent that is off the mesh gets another placement attempt first, which may move its
    // object.
    if (!agent.isOnNavMesh_ && !PlaceAgent(agent))
        return false;
    const NavMeshQueryFilter filter(agent.areaMask, agent.agentTypeID);
    auto corners = CalculatePath(agent.transform().position(), target, filter);
    // A failed plan also drops the path the agent was following.
    if (!corners || corners->empty()) {
        agent.ClearPath();
        return false;
    }
    agent.ClearPath();
    agent.corners_ = std::move(*corners);
    // Corner 0 is where the path starts, so walking heads for corner 1 unless there is just one.
    agent.nextCorner_ = agent.corners_.size() > 1 ? 1 : 0;
    // The path's end, which can differ from the requested target.
    agent.destination_ = agent.corners_.back();
    agent.hasPath_ = true;
    agent.remainingDistance_ = PathLengthFrom(agent, agent.transform().position());
    return true;
}

bool NavigationSystem::WarpAgent(NavMeshAgent& agent, Vector3 position) {
    auto hit = SamplePosition(position, PlacementRadius(agent),
                              NavMeshQueryFilter(agent.areaMask, agent.agentTypeID));
    // A failed warp leaves the current path and position untouched.
    if (!hit)
        return false;
    agent.ClearPath();
    agent.transform().SetPosition(hit->position);
    agent.isOnNavMesh_ = true;
    return true;
}

void NavigationSystem::ResetAgentPath(NavMeshAgent& agent) {
    agent.ClearPath();
}

void NavigationSystem::RemoveAgent(NavMeshAgent& agent) {
    agent.ClearPath();
}

float NavigationSystem::PathLengthFrom(const NavMeshAgent& agent, Vector3 position) {
    const auto& c = agent.corners_;
    // Also covers an agent with no corners.
    if (agent.nextCorner_ >= c.size())
        return 0.0f;
    float total = Vector3::Distance(position, c[agent.nextCorner_]);
    for (size_t i = agent.nextCorner_ + 1; i < c.size(); ++i)
        total += Vector3::Distance(c[i - 1], c[i]);
    return total;
}

void NavigationSystem::MoveAgents(Engine& engine, float dt) {
    for (NavMeshAgent* agent : engine.scene().FindObjectsOfType<NavMeshAgent>())
        if (agent->isActiveAndEnabled() && agent->hasPath_)
            MoveAgent(*agent, dt);
}

void NavigationSystem::MoveAgent(NavMeshAgent& agent, float dt) {
    Transform& t = agent.transform();
    const Vector3 start = t.position();
    const auto& c = agent.corners_;
    agent.remainingDistance_ = PathLengthFrom(agent, start);
    agent.velocity_ = Vector3::zero();
    agent.desiredVelocity_ = Vector3::zero();
    // Distance still to walk. With 1.2 remaining and a stopping distance of 1, only 0.2 is left,
    // even if speed would allow a step of 0.35.
    const float left = agent.remainingDistance_ - std::max(agent.stoppingDistance, 0.0f);
    // Velocities were zeroed above, so an agent that is stopped or has arrived reports no
    // movement. It keeps its path.
    if (agent.isStopped || left <= 0.0f || agent.nextCorner_ >= c.size() || dt <= 0.0f)
        return;

    agent.desiredVelocity_ = (c[agent.nextCorner_] - start).Normalized() * agent.speed;
    // Never past the stopping distance, so arrival lands on it exactly.
    float step = std::min(std::max(agent.speed, 0.0f) * dt, left);
    Vector3 p = start;
    // One step may pass several corners: each corner reached uses up its distance, and the rest
    // carries on towards the next.
    while (step > 0.0f && agent.nextCorner_ < c.size()) {
        Vector3 d = c[agent.nextCorner_] - p;
        float len = d.Magnitude();
        if (len <= step) {
            p = c[agent.nextCorner_];
            step -= len;
            ++agent.nextCorner_;
        } else {
            p += d / len * step;
            step = 0.0f;
        }
    }
    if (agent.nextCorner_ >= c.size())
        agent.nextCorner_ = c.size() - 1; // the destination stays the target of a stopped agent

    Vector3 moved = p - start;
    agent.velocity_ = moved / dt;
    // Reaching the last corner copies its exact value, so this equality holds on arrival.
    agent.remainingDistance_ = p == c.back() ? 0.0f : PathLengthFrom(agent, p);
    if (agent.updatePosition)
        t.SetPosition(p);

    // Height is ignored, so walking a slope turns the agent without pitching it.
    Vector3 flat(moved.x, 0.0f, moved.z);
    if (agent.updateRotation && flat.SqrMagnitude() > 1e-12f) {
        Quaternion from = t.rotation();
        Quaternion to = Quaternion::LookRotation(flat.Normalized());
        float angle = Quaternion::Angle(from, to);
        float maxTurn = std::max(agent.angularSpeed, 0.0f) * dt;
        // Turning is capped per frame: at 120 degrees per second and dt 0.1, a 90 degree turn
        // advances 12 degrees, a fraction of about 0.13. The division runs only when angle exceeds
        // maxTurn, so angle is above zero.
        t.SetRotation(angle <= maxTurn ? to : Quaternion::Slerp(from, to, maxTurn / angle));
    }
}

} // namespace rh
