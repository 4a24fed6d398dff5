#include "core/SceneLoader.h"

#include "platform/engine/Engine.h"
#include "platform/io/Log.h"

#include <algorithm>

namespace rh {

std::string SceneLoader::SceneName() const {
    if (sceneIndex < 0 || static_cast<std::size_t>(sceneIndex) >= scenesList.size())
        return {};
    return scenesList[static_cast<std::size_t>(sceneIndex)];
}

bool SceneLoader::LoadFailed() const {
    return operation && operation->Failed();
}

void SceneLoader::Start() {
    IPreferences& prefs = engine().preferences();
    sceneIndex = prefs.GetInt(kSceneIndexKey, 0);
    if (scenesList.empty()) {
        Log::Error("SceneLoader \"" + name() + "\": scenesList is empty, so there is no level to load");
        return;
    }
    if (sceneIndex < 0 || static_cast<std::size_t>(sceneIndex) >= scenesList.size()) {
        // The level itself reads the same preference as its own index: it must name the level played.
        Log::Error("SceneLoader: the preference \"sceneIndex\" is " + std::to_string(sceneIndex) +
                   ", but the game has levels 0 to " + std::to_string(scenesList.size() - 1) +
                   "; level 0 is loaded");
        sceneIndex = 0;
        prefs.SetInt(kSceneIndexKey, 0);
        prefs.Save();
    }
    // The loader's object goes along into the level, so that its routine sees the load to its end.
    GameObject* root = &gameObject();
    while (root->parent())
        root = root->parent();
    root->SetDontDestroyOnLoad(true);
    StartRoutine(LoadRoutine());
}

Routine SceneLoader::LoadRoutine() {
    co_await WaitFrame();
    // A level that cannot be built (the engine logs why) is not swapped for another: the camp saved in
    // it would be restored into, and then saved from, the wrong level.
    operation = engine().LoadSceneAsync(SceneName());
    while (!operation->IsDone()) {
        progress = std::min(1.0f, operation->Progress() / 0.9f);
        co_await WaitFrame();
    }
    if (!operation->Failed())
        progress = 1.0f;
}

} // namespace rh
