#pragma once
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"

namespace rh {

// The engine's physics: queries by testing every live collider of the scene exactly (no broad phase
// yet, which is plenty for a camp of a few hundred colliders), run on the engine's fixed step.
class PhysicsSystem : public EngineSystem, public IPhysicsWorld {
public:
    explicit PhysicsSystem(Engine& engine) : engine_(&engine) {}

    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, int mask,
                                      QueryTriggers triggers) override;
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int mask,
                                       QueryTriggers triggers) override;
    std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int mask,
                                         QueryTriggers triggers) override;

    void FixedStep(Engine& engine) override { Step(engine); }

    // One simulation step. Nothing moves yet: the rigid-body integrator (gravity, drag, pending forces,
    // velocities into poses) and contact generation with the trigger and collision enter/stay/exit
    // callbacks belong here and arrive with the physics back end. Until then bodies keep their poses.
    virtual void Step(Engine&) {}

protected:
    // The colliders a query may see, in scene order.
    std::vector<Collider*> Candidates(int mask, QueryTriggers triggers) const;

private:
    Engine* engine_;
};

// The current engine's physics. With no engine or no physics system every query answers no hits.
namespace Physics {
IPhysicsWorld* World();
std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfiniteDistance,
                                  int mask = LayerMask::Everything,
                                  QueryTriggers triggers = QueryTriggers::Collide);
std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfiniteDistance,
                                   int mask = LayerMask::Everything,
                                   QueryTriggers triggers = QueryTriggers::Collide);
std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int mask = LayerMask::Everything,
                                     QueryTriggers triggers = QueryTriggers::Collide);
} // namespace Physics

} // namespace rh
