// Collecting build sources from the scene's colliders.
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/recast/RecastNavigation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Transform.h"

namespace rh {

namespace {

// The walk starts at the object itself, so a root counts as being under itself. A null root
// matches nothing, because the loop ends before it could compare null with null.
bool Under(const GameObject* o, const GameObject* root) {
    for (; o; o = o->parent())
        if (o == root)
            return true;
    return false;
}

// The markup of the nearest marked ancestor (the object itself included), if any.
const NavMeshBuildMarkup* MarkupFor(const GameObject* o, const std::vector<NavMeshBuildMarkup>& markups) {
    if (markups.empty())
        return nullptr;
    // The outer loop climbs and the inner one scans the list, so a nearer mark beats a farther one
    // and, for the same root, the earlier entry wins. A child marked as not ignored is therefore
    // collected even under an ignored parent.
    for (; o; o = o->parent())
        for (const auto& m : markups)
            if (m.root.Get() == o)
                return &m;
    return nullptr;
}

// A rotation taking the up axis onto the capsule's axis (0 = X, 1 = Y, 2 = Z).
Quaternion CapsuleAxis(int direction) {
    // Turning up by -90 degrees about Z gives +X. Which end points where does not matter, as a
    // capsule is the same both ways.
    if (direction == 0)
        return Quaternion::Euler(0, 0, -90);
    if (direction == 2)
        return Quaternion::Euler(90, 0, 0);
    return Quaternion::identity();
}

// Sources are kept in world terms (scale one), so that a worker needs nothing but the record.
bool MakeSource(Collider& c, NavMeshBuildSource& s) {
    const Transform& t = c.transform();
    if (auto* box = dynamic_cast<BoxCollider*>(&c)) {
        OrientedBox b = box->WorldBox();
        s.shape = NavMeshBuildSourceShape::Box;
        s.position = b.center;
        s.rotation = b.rotation;
        // Half extents become full sizes: (1, 0.5, 2) is stored as (2, 1, 4).
        s.size = b.halfExtents * 2.0f;
    } else if (auto* sphere = dynamic_cast<SphereCollider*>(&c)) {
        Sphere sp = sphere->WorldSphere();
        s.shape = NavMeshBuildSourceShape::Sphere;
        s.position = sp.center;
        s.rotation = Quaternion::identity();
        s.size = Vector3(sp.radius * 2.0f, sp.radius * 2.0f, sp.radius * 2.0f);
    } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(&c)) {
        Capsule cp = capsule->WorldCapsule();
        s.shape = NavMeshBuildSourceShape::Capsule;
        s.position = (cp.a + cp.b) * 0.5f;
        s.rotation = t.rotation() * CapsuleAxis(capsule->direction);
        // The ends a and b are the centres of the caps, so a radius must be added at both ends:
        // centres 1 apart with radius 0.5 give a width of 1 and a height of 2.
        s.size = Vector3(cp.radius * 2.0f, Vector3::Distance(cp.a, cp.b) + cp.radius * 2.0f, 0.0f);
    } else {
        return false;
    }
    s.scale = Vector3::one();
    return true;
}

} // namespace

std::vector<NavMeshBuildSource> RecastNavigation::CollectSources(const NavMeshCollectRequest& request) {
    std::vector<NavMeshBuildSource> out;
    Engine* engine = CurrentEngine();
    // A root that belongs to a scene decides which one is searched; otherwise the engine's scene
    // is used.
    Scene* scene =
        request.root && request.root->scene() ? request.root->scene() : (engine ? &engine->scene() : nullptr);
    if (!scene)
        return out;
    // There are no render meshes in this engine: both geometry kinds are taken from the colliders.
    for (Collider* c : scene->FindObjectsOfType<Collider>()) {
        if (!c->enabled() || c->isTrigger || !InMask(request.layerMask, c->layer()))
            continue;
        GameObject& o = c->gameObject();
        if (request.root && !Under(&o, request.root))
            continue;
        // Only the collider's own object is asked, so a collider on a child of an agent is still
        // collected.
        if (request.ignoreNavMeshAgent && o.GetComponent<NavMeshAgent>())
            continue;
        if (request.ignoreNavMeshObstacle && o.GetComponent<NavMeshObstacle>())
            continue;
        // Overlap is enough: a collider that is partly outside the bounds is taken whole.
        if (request.bounds && !request.bounds->Intersects(c->WorldBounds()))
            continue;
        NavMeshBuildSource s;
        s.area = request.defaultArea;
        if (const NavMeshBuildMarkup* m = MarkupFor(&o, request.markups)) {
            if (m->ignoreFromBuild)
                continue;
            if (m->overrideArea)
                s.area = m->area;
        }
        if (!MakeSource(*c, s))
            continue;
        // The component is part of the record's identity, which tells apart two colliders of equal
        // shape and place when lists are compared.
        s.component = c->RefAs<Component>();
        out.push_back(std::move(s));
    }
    return out;
}

} // namespace rh
