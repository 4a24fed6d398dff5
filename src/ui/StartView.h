#pragma once
#include "platform/base/Ref.h"
#include "platform/reflect/Fields.h"
#include "platform/scene/Component.h"

#include <vector>

namespace rh {

class Camera;

// On the main camera: when the level starts, the camera rises (never sinks) and slides over the ground,
// keeping its angle, until every framed thing (the camp, something to tap) stands between the HUD's
// bars, across the screen's width, in whatever shape the screen has. Once; the player pans and zooms from
// there.
class StartView : public Component {
public:
    std::vector<Ref<GameObject>> frame;
    Ref<GameObject> cameraPlane; // glides aim at it: it follows the camera to its new height
    float margin = 1.5f;         // world units kept clear around each framed thing
    float maxHeight = 60.0f;     // the camera rises no higher

    void LateUpdate() override;
    // Frames now; false when it cannot yet (no camera, or the HUD not laid out).
    bool Frame();

    template <class V> static void Fields(V& v) {
        v("frame", &StartView::frame);
        v("cameraPlane", &StartView::cameraPlane);
        v("margin", &StartView::margin);
        v("maxHeight", &StartView::maxHeight);
    }

private:
    bool done_ = false;
};

} // namespace rh
