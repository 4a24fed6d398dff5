#pragma once
#include "platform/base/Ref.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/reflect/Fields.h"
#include "platform/scene/Component.h"
#include "platform/ui/RectTransform.h"

#include <optional>

namespace rh {

class Camera;
class RectTransform;

// Keeps a UI element over a point of the world: every frame, after the world has moved, its pivot is
// put at the main camera's projection of the target's position (plus worldOffset), then moved by
// screenOffset canvas units — a panel floating 200 units above a building. With no target the fixed
// worldPoint is followed; a target that is gone leaves the panel where it last stood. With keepOnScreen
// a panel whose point nears an edge slides back inside the screen instead of being cut by it (a panel
// larger than the screen keeps its place along that axis). With keepInside set, that element's rectangle
// (the part of the screen between the bars of a HUD) is the room kept to instead of the whole screen.
class WorldAnchoredPanel : public Component {
public:
    Ref<GameObject> target;
    Vector3 worldPoint;
    Vector3 worldOffset;
    Vector2 screenOffset;
    bool followWorldPoint = false; // follow worldPoint when there is no target
    bool keepOnScreen = false;
    Ref<RectTransform> keepInside; // the room kept to; none: the screen
    // With keepOnScreen: slide only while the point is within reach of the screen (WithinReach), so that
    // the panel of something far out of sight goes out of sight with it.
    bool slideOnlyWhenNear = false;

    void SetTarget(GameObject* t, Vector2 offset);
    void LateUpdate() override;
    // Places the element now; false when there is nothing to follow or no camera.
    bool Place();
    // Where the followed point projects (pixels, with depth); none without camera or point.
    std::optional<Vector3> ProjectedPoint() const;
    // Slides `rt` by whole canvas units so that its screen rectangle lies inside `area`, along each axis
    // on which it fits.
    static void KeepInside(RectTransform& rt, Rect area);
    // Whether a point seen at `screen` (pixels, with depth) is near enough to a `width` x `height` pixel
    // screen for a panel of `panel`'s size to be slid into view: within the panel's own size of an edge.
    // A panel whose thing is farther out of sight goes out of sight with it rather than stand pinned to
    // an edge, where it would seem to speak of what the player sees.
    static bool WithinReach(Vector3 screen, const Rect& panel, float width, float height);

    template <class V> static void Fields(V& v) {
        v("target", &WorldAnchoredPanel::target);
        v("worldPoint", &WorldAnchoredPanel::worldPoint);
        v("worldOffset", &WorldAnchoredPanel::worldOffset);
        v("screenOffset", &WorldAnchoredPanel::screenOffset);
        v("followWorldPoint", &WorldAnchoredPanel::followWorldPoint);
        v("keepOnScreen", &WorldAnchoredPanel::keepOnScreen);
        v("keepInside", &WorldAnchoredPanel::keepInside);
        v("slideOnlyWhenNear", &WorldAnchoredPanel::slideOnlyWhenNear);
    }

private:
    void KeepOnScreen(RectTransform& rt, Vector3 point);
};

} // namespace rh
