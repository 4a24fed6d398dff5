#pragma once
#include "platform/base/Ref.h"
#include "platform/scene/Component.h"

namespace rh {

class Image;
class SceneLoader;
class Text;

// The loader scene's screen: the name of the level being loaded and a bar with the load's progress,
// redrawn every frame from the scene loader; a level that cannot be loaded is said so on it.
class LoadingScreenUI : public Component {
public:
    Ref<SceneLoader> sceneLoader;
    Ref<Image> progressBar; // a filled image
    Ref<Text> progressText;
    Ref<Text> levelText;

    void Update() override;

    template <class V> static void Fields(V& v) {
        v("sceneLoader", &LoadingScreenUI::sceneLoader);
        v("progressBar", &LoadingScreenUI::progressBar);
        v("progressText", &LoadingScreenUI::progressText);
        v("levelText", &LoadingScreenUI::levelText);
    }
};

} // namespace rh
