#pragma once
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Ray.h"
#include "platform/reflect/Fields.h"
#include "platform/scene/Component.h"

namespace rh {

class Scene;

// A view of the scene: a perspective (vertical field of view) or orthographic (half height) projection
// looking along its object's forward axis, over a viewport of pixels.
//
// Screen points are pixels from the bottom-left corner with y up, and z the depth in world units along
// the view axis. Viewport points are the same in 0..1. A point in the camera's own plane (depth 0) maps
// far off-screen but stays finite.
class Camera : public Component {
public:
    static constexpr int kDefaultPixelWidth = 540;
    static constexpr int kDefaultPixelHeight = 960;

    float fieldOfView = 60.0f; // degrees, vertical
    bool orthographic = false;
    float orthographicSize = 5.0f; // half the view height in world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor = Color(0.19f, 0.3f, 0.47f, 1.0f);

    Camera();

    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    // Set by the window or the runner; sizes below one pixel read as one.
    void SetPixelSize(int width, int height);
    float aspect() const { return static_cast<float>(pixelWidth_) / static_cast<float>(pixelHeight_); }
    // The size the current game's new cameras start with; the window keeps it equal to its drawable size.
    static void SetDefaultPixelSize(int width, int height);

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // `viewport.z` / `screen.z` is the depth along the view axis.
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // From the near plane through the point (z ignored); the direction is unit length.
    Ray ViewportPointToRay(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector3 screen) const;

    // The first enabled camera tagged "MainCamera" on an active object, in scene order; null when none.
    static Camera* Main();
    static Camera* MainIn(const Scene& scene);

    template <class V> static void Fields(V& v) {
        v("fieldOfView", &Camera::fieldOfView);
        v("orthographic", &Camera::orthographic);
        v("orthographicSize", &Camera::orthographicSize);
        v("nearClipPlane", &Camera::nearClipPlane);
        v("farClipPlane", &Camera::farClipPlane);
        v("backgroundColor", &Camera::backgroundColor);
    }

private:
    // Half the view's height at depth 1 (perspective) or in world units (orthographic).
    float HalfHeight() const;
    Vector3 ViewportToLocal(Vector3 viewport) const;

    int pixelWidth_;
    int pixelHeight_;
};

} // namespace rh
