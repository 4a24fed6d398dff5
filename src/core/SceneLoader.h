#pragma once
#include "platform/reflect/Fields.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rh {

class SceneLoadOperation;

// The loader scene's one piece of logic: reads which level to play from the preference "sceneIndex",
// survives the scene change itself, and loads that level scene in the background while the loader's
// screen shows `progress`. A preference that names no level of `scenesList` (an edited or old
// preference file) is logged, reset and level 0 is loaded instead.
class SceneLoader : public Component {
public:
    static constexpr const char* kSceneIndexKey = "sceneIndex";

    // The level scene names, by level index.
    std::vector<std::string> scenesList;

    void Start() override;

    // How far the level's load is, 0 to 1.
    float Progress() const { return progress; }
    // The level being loaded, once Start has read it.
    std::int32_t SceneIndex() const { return sceneIndex; }
    // The level scene being loaded; empty before Start or when the list has none.
    std::string SceneName() const;
    const std::shared_ptr<SceneLoadOperation>& Operation() const { return operation; }
    // The level's load failed (the log tells why); the loader stays.
    bool LoadFailed() const;

    template <class V> static void Fields(V& v) {
        v("scenesList", &SceneLoader::scenesList);
        v("progress", &SceneLoader::progress, kFieldRuntime);
        v("sceneIndex", &SceneLoader::sceneIndex, kFieldRuntime);
    }

private:
    Routine LoadRoutine();

    float progress = 0.0f;
    std::shared_ptr<SceneLoadOperation> operation;
    std::int32_t sceneIndex = 0;
};

} // namespace rh
