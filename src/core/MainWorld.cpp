// Main's queries that reach into the world: the camera, physics, navigation and the screen.
#include "core/Main.h"

#include "platform/io/Log.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/services/Random.h"
#include "platform/services/ServiceLocator.h"
#include "survivors/AbstractResourceCollector.h"

namespace rh {

void Main::KeepScreenAwake() {
    Services().screenSleep().SetKeepAwake(true);
}

// Casts a ray from the camera through the screen point, up to 100 units; a miss gives the origin,
// the same answer as having no camera.
Vector3 Main::GetWorldPosFromScreen(Vector3 screenPos) const {
    Camera* cam = mainCamera.Get();
    if (!cam)
        return Vector3::zero();
    auto hit = Physics::Raycast(cam->ScreenPointToRay(screenPos), 100.0f);
    return hit ? hit->point : Vector3::zero();
}

// Picks a template index, places the object near pos, then hands it data and lists it. Data
// decides the index first, then the tag; with neither, the number of listed survivors does.
// Returns null when nothing could be placed.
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
        // Until there are as many survivors as templates, a new one takes the next template in
        // order: with 4 templates and 2 survivors listed, n becomes 2. From 4 survivors on, the
        // random draw stands.
        if (static_cast<int>(resourceCollectorsList.size()) < templates)
            n = static_cast<int>(resourceCollectorsList.size());
    } else {
        // Empty template slots are skipped here, so a tagged pick cannot land on one.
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
    // Catches a bad index or an empty slot before it is dereferenced: index 7 of 4 templates falls
    // back to 0.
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
        // The object stays in the scene but is not listed as a survivor.
        return obj;
    }
    // Records the template really used, which is 0 after a fallback, before OnSpawnProcedure runs.
    collector->collectorData->prefabIndex = n;
    collector->OnSpawnProcedure(data);
    resourceCollectorsList.push_back(collector->RefAs<AbstractResourceCollector>());
    return obj;
}

} // namespace rh
