#pragma once
#include "platform/math/Vector3.h"
#include "platform/navigation/NavMeshTypes.h"
#include "platform/reflect/Fields.h"
#include "platform/scene/Component.h"

#include <vector>

namespace rh {

class NavigationSystem;

// Walks its object over the navigation mesh towards a destination. The navigation system moves it after
// the frame's Update; game code reads the state and steers with SetDestination, isStopped, Warp and
// ResetPath. Disabling the agent takes it off the mesh and drops its path; enabling it again places it
// at the mesh point nearest to where its object is then.
class NavMeshAgent : public Component {
public:
    float speed = 3.5f;
    float angularSpeed = 120.0f; // degrees per second
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;
    int agentTypeID = 0;
    int areaMask = NavMesh::AllAreas;
    bool autoBraking = true;
    bool updatePosition = true;
    bool updateRotation = true;
    // Stays on the path without moving while set.
    bool isStopped = false;

    // Plans a path to the mesh point nearest `target`. False (with an error line) when the agent is not
    // active, there is no navigation, or no path exists.
    bool SetDestination(Vector3 target);
    // Moves the object at once to the mesh point nearest `position`, dropping the path.
    bool Warp(Vector3 position);
    void ResetPath();

    Vector3 destination() const { return destination_; }
    bool hasPath() const { return hasPath_; }
    bool pathPending() const { return pathPending_; }
    bool isOnNavMesh() const { return isOnNavMesh_; }
    // Along the path from the agent's position to the destination; 0 without a path.
    float remainingDistance() const { return remainingDistance_; }
    // Where the agent wants to go at full speed; zero when it has arrived, is stopped or has no path.
    Vector3 desiredVelocity() const { return desiredVelocity_; }
    // The last frame's actual movement per second.
    Vector3 velocity() const { return velocity_; }
    // The path's corners, the first being where it started.
    const std::vector<Vector3>& pathCorners() const { return corners_; }

    void OnEnable() override;
    void OnDisable() override;
    void DumpState(nlohmann::json& out) const override;

    template <class V> static void Fields(V& v) {
        v("speed", &NavMeshAgent::speed);
        v("angularSpeed", &NavMeshAgent::angularSpeed);
        v("acceleration", &NavMeshAgent::acceleration);
        v("stoppingDistance", &NavMeshAgent::stoppingDistance);
        v("radius", &NavMeshAgent::radius);
        v("height", &NavMeshAgent::height);
        v("agentTypeID", &NavMeshAgent::agentTypeID);
        v("areaMask", &NavMeshAgent::areaMask);
        v("autoBraking", &NavMeshAgent::autoBraking);
        v("updatePosition", &NavMeshAgent::updatePosition);
        v("updateRotation", &NavMeshAgent::updateRotation);
        v("isStopped", &NavMeshAgent::isStopped, kFieldRuntime);
    }

private:
    friend class NavigationSystem;
    friend class RecastNavigation;
    NavigationSystem* System() const;
    void ClearPath();

    Vector3 destination_;
    bool hasPath_ = false;
    bool pathPending_ = false;
    bool isOnNavMesh_ = false;
    float remainingDistance_ = 0.0f;
    Vector3 desiredVelocity_;
    Vector3 velocity_;
    std::vector<Vector3> corners_;
    size_t nextCorner_ = 0;
};

} // namespace rh
