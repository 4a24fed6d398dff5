#pragma once
#include "platform/engine/Engine.h"
#include "platform/navigation/Navigation.h"

namespace rh {

class NavMeshAgent;
class NavMeshObstacle;
class NavMeshSurface;

// The engine's navigation: an INavigation that also drives the agents. This base plans an agent's path
// with CalculatePath and walks it corner to corner at the agent's speed (no acceleration, no avoidance);
// a crowd-simulating back end overrides the agent operations and the frame.
class NavigationSystem : public EngineSystem, public INavigation {
public:
    // How far from its object an enabled or warped agent may be placed on the mesh.
    static float PlacementRadius(const NavMeshAgent& agent);

    virtual bool PlaceAgent(NavMeshAgent& agent);
    virtual bool SetAgentDestination(NavMeshAgent& agent, Vector3 target);
    virtual bool WarpAgent(NavMeshAgent& agent, Vector3 position);
    virtual void ResetAgentPath(NavMeshAgent& agent);
    virtual void RemoveAgent(NavMeshAgent& agent);
    // A surface became active and enabled; one without mesh data is built when the mesh is next needed.
    virtual void SurfaceEnabled(NavMeshSurface&) {}
    // An obstacle was switched on or off.
    virtual void ObstacleChanged(NavMeshObstacle&) {}

    void Frame(Engine& engine) override { MoveAgents(engine, engine.time().deltaTime); }

protected:
    void MoveAgents(Engine& engine, float dt);
    static void MoveAgent(NavMeshAgent& agent, float dt);
    static float PathLengthFrom(const NavMeshAgent& agent, Vector3 position);
};

} // namespace rh
