#pragma once
#include "platform/reflect/Fields.h"
#include "platform/scene/Component.h"

namespace rh {

class Camera;

// Pinch-to-zoom for the camera on its object: two fingers over the world (neither pressed on UI) move
// the camera along its view toward the ground point it looks at by the ratio of their distances, and
// the mouse wheel over the world zooms by wheelStep per step. The camera's height stays inside
// [minHeight, maxHeight] (an orthographic camera's size inside [minSize, maxSize]). speed raises the
// ratio to a power: 2 zooms twice as fast. Switched off by disabling the component.
class PinchZoomGesture : public Component {
public:
    float speed = 1.0f;
    float groundHeight = 0.0f;
    float minHeight = 8.0f;
    float maxHeight = 70.0f;
    float minSize = 2.0f;
    float maxSize = 40.0f;
    float wheelStep = 0.88f; // distance factor per wheel step

    void Update() override;
    // Multiplies the distance to the ground by `factor` (below 1 comes closer), within the limits.
    void Zoom(float factor);

    template <class V> static void Fields(V& v) {
        v("speed", &PinchZoomGesture::speed);
        v("groundHeight", &PinchZoomGesture::groundHeight);
        v("minHeight", &PinchZoomGesture::minHeight);
        v("maxHeight", &PinchZoomGesture::maxHeight);
        v("minSize", &PinchZoomGesture::minSize);
        v("maxSize", &PinchZoomGesture::maxSize);
        v("wheelStep", &PinchZoomGesture::wheelStep);
    }

private:
    Camera* ViewCamera() const;
};

} // namespace rh
