// Runner commands about the scene flow: the loader, the level being played and the next one loading.
#include "app/runner/SceneCommands.h"

#include "app/runner/Runner.h"
#include "persistence/SavingManager.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace rh {
namespace {

bool SceneStatus(Runner& r, const std::vector<std::string>&) {
    Engine& e = r.engine();
    nlohmann::json out;
    out["scene"] = e.scene().name();
    out["sceneIndex"] = e.preferences().GetInt("sceneIndex", 0);
    const SavingManager* saver = e.scene().FindObjectOfType<SavingManager>();
    // A scene without a save service (the loader) has no record to read it from.
    out["finishedSceneIndex"] =
        saver ? nlohmann::json(saver->savingData.finishedSceneIndex) : nlohmann::json();
    out["levelScenes"] = e.LevelScenesInBuild();
    if (const auto& load = e.asyncLoad())
        out["loading"] = {{"scene", load->sceneName()},
                          {"progress", std::round(static_cast<double>(load->Progress()) * 1000.0) / 1000.0}};
    else
        out["loading"] = nullptr;
    r.out() << out.dump() << "\n";
    return true;
}

} // namespace

void RegisterSceneCommands() {
    Runner::AddCommand("scene", {"scene",
                                 "prints the scene playing, the preference \"sceneIndex\", the saved "
                                 "finishedSceneIndex, the level scenes in the build and a load in progress",
                                 SceneStatus, std::vector<CommandParam>{}});
}

} // namespace rh
