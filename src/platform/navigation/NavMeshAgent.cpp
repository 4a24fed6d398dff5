/*
 * The component side of an agent: it holds the path state and checks that a navigation system can
 * be reached, then hands planning, placement and warping to that system, which writes the results
 * back into the private fields.
 */
#include "platform/navigation/NavMeshAgent.h"

#include "platform/io/Log.h"
#include "platform/navigation/NavigationSystem.h"

#include <nlohmann/json.hpp>

namespace rh {

// Looked up on each call; null when the object has no scene, the scene no engine, or the engine no
// such system.
NavigationSystem* NavMeshAgent::System() const {
    GameObject& o = gameObject();
    Engine* e = o.scene() ? o.scene()->engine() : nullptr;
    return e ? e->GetSystem<NavigationSystem>() : nullptr;
}

// Leaves destination_ and isOnNavMesh_ as they were.
void NavMeshAgent::ClearPath() {
    hasPath_ = false;
    pathPending_ = false;
    remainingDistance_ = 0.0f;
    desiredVelocity_ = Vector3::zero();
    velocity_ = Vector3::zero();
    corners_.clear();
    nextCorner_ = 0;
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    NavigationSystem* nav = System();
    if (!isActiveAndEnabled() || !nav) {
        Log::Error("SetDestination on \"" + name() + "\": the agent is " +
                   (nav ? "not active" : "in a scene without navigation"));
        return false;
    }
    return nav->SetAgentDestination(*this, target);
}

bool NavMeshAgent::Warp(Vector3 position) {
    NavigationSystem* nav = System();
    if (!nav) {
        Log::Error("Warp on \"" + name() + "\": the scene has no navigation");
        return false;
    }
    return nav->WarpAgent(*this, position);
}

void NavMeshAgent::ResetPath() {
    // Without a system the path state is still cleared locally.
    if (NavigationSystem* nav = System())
        nav->ResetAgentPath(*this);
    else
        ClearPath();
}

void NavMeshAgent::OnEnable() {
    if (NavigationSystem* nav = System())
        nav->PlaceAgent(*this);
}

void NavMeshAgent::OnDisable() {
    if (NavigationSystem* nav = System())
        nav->RemoveAgent(*this);
    else
        ClearPath();
    // NavigationSystem::RemoveAgent clears only the path, so the mesh flag is dropped here.
    isOnNavMesh_ = false;
}

void NavMeshAgent::DumpState(nlohmann::json& out) const {
    out["hasPath"] = hasPath_;
    out["isOnNavMesh"] = isOnNavMesh_;
    out["remainingDistance"] = remainingDistance_;
    out["destination"] = {destination_.x, destination_.y, destination_.z};
}

} // namespace rh
