#include "platform/physics/PhysicsSystem.h"

#include "platform/physics/Collider.h"

#include <algorithm>

namespace rh {

std::vector<Collider*> PhysicsSystem::Candidates(int mask, QueryTriggers triggers) const {
    std::vector<Collider*> out;
    for (Collider* c : engine_->scene().FindObjectsOfType<Collider>())
        if (c->enabled() && InMask(mask, c->layer()) && (triggers == QueryTriggers::Collide || !c->isTrigger))
            out.push_back(c);
    return out;
}

std::optional<RaycastHit> PhysicsSystem::Raycast(const Ray& ray, float maxDistance, int mask,
                                                 QueryTriggers triggers) {
    std::optional<RaycastHit> best;
    for (Collider* c : Candidates(mask, triggers))
        if (auto hit = c->Raycast(ray, maxDistance); hit && (!best || hit->distance < best->distance))
            best = hit;
    return best;
}

std::vector<RaycastHit> PhysicsSystem::RaycastAll(const Ray& ray, float maxDistance, int mask,
                                                  QueryTriggers triggers) {
    std::vector<RaycastHit> hits;
    for (Collider* c : Candidates(mask, triggers))
        if (auto hit = c->Raycast(ray, maxDistance))
            hits.push_back(*hit);
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

std::vector<Collider*> PhysicsSystem::OverlapSphere(Vector3 center, float radius, int mask,
                                                    QueryTriggers triggers) {
    std::vector<Collider*> out;
    if (!(radius >= 0.0f))
        return out;
    for (Collider* c : Candidates(mask, triggers))
        if ((c->ClosestPoint(center) - center).SqrMagnitude() <= radius * radius)
            out.push_back(c);
    return out;
}

namespace Physics {

IPhysicsWorld* World() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<PhysicsSystem>() : nullptr;
}

std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, int mask, QueryTriggers triggers) {
    IPhysicsWorld* w = World();
    return w ? w->Raycast(ray, maxDistance, mask, triggers) : std::nullopt;
}

std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int mask, QueryTriggers triggers) {
    IPhysicsWorld* w = World();
    return w ? w->RaycastAll(ray, maxDistance, mask, triggers) : std::vector<RaycastHit>{};
}

std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int mask, QueryTriggers triggers) {
    IPhysicsWorld* w = World();
    return w ? w->OverlapSphere(center, radius, mask, triggers) : std::vector<Collider*>{};
}

} // namespace Physics

} // namespace rh
