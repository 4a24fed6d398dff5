// Main's queries that reach into the world: the camera, physics, navigation and the screen.
#include "core/world/Main.h"

#include "platform/engine/Engine.h"
#include "platform/io/Log.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "platform/services/Random.h"
#include "platform/services/ServiceLocator.h"
#include "survivors/AbstractResourceCollector.h"

#include <algorithm>
#include <cmath>

namespace rh {

void Main::KeepScreenAwake() {
    Services().screenSleep().SetKeepAwake(true);
}

// The zero vector answers both a missing camera and a ray that meets nothing within 100 units, so
// callers cannot tell these from a hit at the origin.
Vector3 Main::GetWorldPosFromScreen(Vector3 screenPos) const {
    Camera* cam = mainCamera.Get();
    if (!cam)
        return Vector3::zero();
    auto hit = Physics::Raycast(cam->ScreenPointToRay(screenPos), 100.0f);
    return hit ? hit->point : Vector3::zero();
}

// The template comes from the saved record if there is one, else from the tag, else from the size
// of the camp. The new survivor is then put on the navigation mesh, given its record and added to
// resourceCollectorsList. Null means that no object was created.
GameObject* Main::SpawnRandomCollector(Vector3 pos, const std::shared_ptr<CollectorData>& data,
                                       const std::string& tag) {
    const int templates = static_cast<int>(collectorPrefabsList.size());
    if (templates == 0) {
        Log::Error("SpawnRandomCollector: Main has no survivor templates");
        return nullptr;
    }
    int n = 0;
    if (data) {
        n = data->prefabIndex;
    } else if (tag.empty()) {
        n = Random::Global().RangeInt(0, templates);
        // Until there are as many survivors as templates, they take the templates in list order:
        // with 4 templates and 2 survivors n becomes 2, and from 4 survivors on the random draw
        // stands.
        if (static_cast<int>(resourceCollectorsList.size()) < templates)
            n = static_cast<int>(resourceCollectorsList.size());
    } else {
        // Holds indexes into collectorPrefabsList, not templates, so that n means the same in all
        // three branches and can be stored in the record. Empty slots are passed over.
        std::vector<int> tagged;
        for (int i = 0; i < templates; ++i)
            if (collectorPrefabsList[static_cast<size_t>(i)] &&
                collectorPrefabsList[static_cast<size_t>(i)]->CompareTag(tag))
                tagged.push_back(i);
        if (tagged.empty()) {
            Log::Error("SpawnRandomCollector: no survivor template is tagged \"" + tag + "\"");
            return nullptr;
        }
        n = tagged[static_cast<size_t>(Random::Global().RangeInt(0, static_cast<int>(tagged.size())))];
    }
    if (n < 0 || n >= templates || !collectorPrefabsList[static_cast<size_t>(n)]) {
        // A save from another build may name a template this scene lacks: place the first one instead.
        Log::Error("SpawnRandomCollector: no survivor template " + std::to_string(n) + "; using template 0");
        n = 0;
        if (!collectorPrefabsList[0])
            return nullptr;
    }
    // With no mesh point within 5 units the survivor stands where it was asked to.
    Vector3 at = pos;
    if (auto hit = NavMesh::SamplePosition(pos, 5.0f))
        at = hit->position;
    GameObject* obj = engine().Instantiate(*collectorPrefabsList[static_cast<size_t>(n)].get(), at,
                                           Quaternion::identity(), collectorsFolder.Get());
    if (!obj)
        return nullptr;
    auto* collector = obj->GetComponent<AbstractResourceCollector>();
    if (!collector) {
        Log::Error("SpawnRandomCollector: template " + collectorPrefabsList[static_cast<size_t>(n)]->name() +
                   " has no survivor component");
        // The object stays in the scene and is returned, but it is not added to
        // resourceCollectorsList and gets no record.
        return obj;
    }
    // Stores the template really used, which after the fallback is 0 and not the index that was
    // asked for. It is set before OnSpawnProcedure, which gets null data for a newcomer.
    collector->collectorData->prefabIndex = n;
    collector->OnSpawnProcedure(data);
    resourceCollectorsList.push_back(collector->RefAs<AbstractResourceCollector>());
    return obj;
}

} // namespace rh

namespace rh {

// Keeps collectorsByTarget_ in step with the survivors' targets, so that GetAgentCirclePosition
// finds the others at a target without searching the whole camp. oldTarget must be the target the
// survivor was last indexed under, or its former entry stays. Equal targets return early, which
// keeps it from being listed twice.
void Main::SetCollectorTarget(AbstractResourceCollector& collector, const Ref<GameObject>& oldTarget,
                              const Ref<GameObject>& newTarget) {
    if (oldTarget == newTarget)
        return;
    if (oldTarget.IsDangling()) {
        // No one can ask for a standing point at a destroyed target: every such entry goes.
        std::erase_if(collectorsByTarget_, [](const auto& entry) { return entry.first.IsDangling(); });
    } else if (oldTarget) {
        auto it = collectorsByTarget_.find(oldTarget);
        if (it != collectorsByTarget_.end()) {
            // Survivors that no longer exist are dropped along with the one leaving, and an entry
            // left empty is removed from the map.
            std::erase_if(it->second, [&](const auto& r) { return !r.Get() || r.Get() == &collector; });
            if (it->second.empty())
                collectorsByTarget_.erase(it);
        }
    }
    if (newTarget)
        collectorsByTarget_[newTarget].push_back(collector.RefAs<AbstractResourceCollector>());
}

// Counts the indexed references without checking that each survivor still exists.
size_t Main::CollectorsIndexedFor(const Ref<GameObject>& target) const {
    auto it = collectorsByTarget_.find(target);
    return it == collectorsByTarget_.end() ? 0 : it->second.size();
}

// Casts a ray one unit above both points, so that low ground does not block it. It runs past the
// point by radius + 0.2: for a point 2 away and a radius of 2 it is 4.2 long, and an obstacle just
// beyond the point counts too.
bool Main::IsPointBehindObstacle(Vector3 centre, Vector3 point, float radius,
                                 const GameObject* centreObject) const {
    const Vector3 up{0, 1, 0};
    const Vector3 from = centre + up;
    const Vector3 to = point + up;
    const float length = Vector3::Distance(centre, point) + radius + 0.2f;
    const Vector3 dir = (to - from).Normalized();
    // The point coincides with the centre, so there is no direction to test and nothing lies
    // between.
    if (dir == Vector3::zero())
        return false;
    return Physics::RaycastAny(Ray{from, dir}, length, LayerMask::Everything, QueryTriggers::Ignore,
                               centreObject);
}

// Chooses where a survivor stands around a target: points on a circle are filtered by mesh and
// obstacles, those held by others are removed, and the nearest one left wins. Each filter that
// would leave nothing is dropped, so a crowded target still gives a point.
Vector3 Main::GetAgentCirclePosition(GameObject* target, float radius, GameObject& collector,
                                     float pointFindRadius) const {
    if (!target)
        return Vector3::zero();
    const Vector3 c = target->transform().position();
    const float r = radius;

    std::vector<Vector3> candidates{
        {c.x, c.y, c.z + r}, {c.x, c.y, c.z - r}, {c.x + r, c.y, c.z}, {c.x - r, c.y, c.z}};
    // For r = 1.5, n is 2 and h is about 1.33, so the points at x ±0.7, z ±1.33 lie on the circle.
    // Each of the four is added n times, giving 12 candidates with the axis points; the copies let
    // n survivors share one point. Below r = 0.7 only the axis points remain.
    const int n = static_cast<int>(std::floor(r / 0.7f));
    if (n > 0) {
        const float h = std::sqrt(std::max(r * r - 0.49f, 0.0f));
        for (int side : {1, -1})
            for (int i = 0; i < n; ++i) {
                candidates.push_back({c.x + 0.7f * static_cast<float>(side), c.y, c.z + h});
                candidates.push_back({c.x + 0.7f * static_cast<float>(side), c.y, c.z - h});
            }
    }

    // Sampling and ray tests are repeated for the copies of one point; cache them per distinct point.
    std::vector<Vector3> onMesh, clear;
    std::vector<std::pair<Vector3, std::pair<bool, bool>>> known;
    for (const Vector3& p : candidates) {
        auto it = std::find_if(known.begin(), known.end(), [&](const auto& k) { return k.first == p; });
        if (it == known.end()) {
            // The mesh sample only accepts or rejects the point; the circle point itself is kept,
            // not the mesh position found. Points off the mesh skip the ray test.
            const bool mesh = NavMesh::SamplePosition(p, pointFindRadius).has_value();
            const bool open = mesh && !IsPointBehindObstacle(c, p, r, target);
            known.push_back({p, {mesh, open}});
            it = std::prev(known.end());
        }
        if (it->second.first)
            onMesh.push_back(p);
        if (it->second.second)
            clear.push_back(p);
    }
    const std::vector<Vector3>& base = clear.empty() ? onMesh : clear;
    std::vector<Vector3> freeList = base;
    if (auto it = collectorsByTarget_.find(RefTo(target)); it != collectorsByTarget_.end()) {
        for (const auto& ref : it->second) {
            AbstractResourceCollector* other = ref.Get();
            // The asking survivor is skipped so that its own present point stays open to it, and
            // so are those that no longer have this target.
            if (!other || &other->gameObject() == &collector || !other->IsCollectorHaveTarget(target))
                continue;
            const Vector3 taken = other->GetCollectorCirclePoint();
            auto at = std::find(freeList.begin(), freeList.end(), taken);
            // Removes one copy only, so a point added twice stays available until two survivors
            // hold it.
            if (at != freeList.end())
                freeList.erase(at);
        }
    }
    const std::vector<Vector3>& pool = freeList.empty() ? base : freeList;
    const Vector3 me = collector.transform().position();
    // With an empty pool the zero vector is returned. On equal distances the earlier candidate
    // wins, since the comparison is strict.
    Vector3 best = Vector3::zero();
    float bestDistance = 100000.0f;
    for (const Vector3& p : pool) {
        const float d = Vector3::Distance(me, p);
        if (d < bestDistance) {
            bestDistance = d;
            best = p;
        }
    }
    return best;
}

} // namespace rh
