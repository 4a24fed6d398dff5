/*
 * Shows construction stages while the bedroom is unbuilt and has Main spawn a survivor after each
 * completed assembly.
 */
#include "economy/Bedroom.h"

#include "core/world/Main.h"
#include "platform/io/Log.h"
#include "platform/scene/Scene.h"

namespace rh {

void Bedroom::ImproveLevelWithResource(ResourceType type) {
    if (level <= 0)
        ShowConstructionStage(type, true);
}

void Bedroom::OnAssemblingCompleteProcedure() {
    ItemImprovement::OnAssemblingCompleteProcedure();
    // The base class has finished by now, so a missing point or Main costs only the survivor.
    GameObject* point = scene().Find("PersSpawnPoint");
    Main* m = Get<Main>();
    if (!point || !m) {
        Log::Error("Bedroom " + gameObject().name() + ": no PersSpawnPoint or Main; no survivor arrives");
        return;
    }
    m->SpawnRandomCollector(point->transform().position() + Vector3(0, 0, 1), nullptr, "");
}

} // namespace rh
