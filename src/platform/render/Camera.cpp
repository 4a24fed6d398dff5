/*
 * Converts points between world, viewport and pixel coordinates, builds picking rays and finds the
 * main camera. World points go into camera space by the inverse rotation and are divided by the
 * half extents from HalfHeight and aspect; ViewportToLocal undoes that division for the way back
 * and for rays. The screen variants only scale by the pixel size, which is held at one or more so
 * that it can be a divisor.
 */
#include "platform/render/Camera.h"

#include "platform/engine/Engine.h"
#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace rh {

namespace {
// One per game: the size its window (or runner) draws at.
struct DefaultPixelSize {
    int width = Camera::kDefaultPixelWidth;
    int height = Camera::kDefaultPixelHeight;
};
DefaultPixelSize& Defaults() {
    return EngineContext::Current().Local<DefaultPixelSize>();
}
constexpr float kMinDepth = 1e-6f;
} // namespace

Camera::Camera() : pixelWidth_(Defaults().width), pixelHeight_(Defaults().height) {}

void Camera::SetPixelSize(int width, int height) {
    pixelWidth_ = std::max(width, 1);
    pixelHeight_ = std::max(height, 1);
}

void Camera::SetDefaultPixelSize(int width, int height) {
    Defaults().width = std::max(width, 1);
    Defaults().height = std::max(height, 1);
}

// The result is above zero, so callers can divide by it: an orthographic size loses its sign, and
// zero becomes kMinDepth. The angle stays below 180 because the tangent grows without bound there;
// 60 degrees gives tan(30) = 0.577.
float Camera::HalfHeight() const {
    if (orthographic) {
        float s = std::fabs(orthographicSize);
        return s > kMinDepth ? s : kMinDepth;
    }
    float fov = std::clamp(fieldOfView, 0.001f, 179.0f);
    return std::tan(fov * 0.5f * Mathf::Deg2Rad);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Transform& t = transform();
    Vector3 v = Quaternion::Inverse(t.rotation()) * (world - t.position());
    float h = HalfHeight();
    float w = h * aspect();
    if (!orthographic) {
        // Depths nearer zero than kMinDepth move out to it with their sign kept. Behind the camera
        // w and h turn negative, which mirrors x and y, and the negative z returned is what tells
        // such a point apart. At 60 degrees and depth 10, h is 5.77, so a point 5.77 above the
        // axis gets y = 1.
        float depth = std::fabs(v.z) < kMinDepth ? (v.z < 0.0f ? -kMinDepth : kMinDepth) : v.z;
        h *= depth;
        w *= depth;
    }
    return {(v.x / w + 1.0f) * 0.5f, (v.y / h + 1.0f) * 0.5f, v.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 vp = WorldToViewportPoint(world);
    return {vp.x * static_cast<float>(pixelWidth_), vp.y * static_cast<float>(pixelHeight_), vp.z};
}

Vector3 Camera::ViewportToLocal(Vector3 viewport) const {
    float h = HalfHeight();
    float w = h * aspect();
    float nx = viewport.x * 2.0f - 1.0f;
    float ny = viewport.y * 2.0f - 1.0f;
    if (orthographic)
        return {nx * w, ny * h, viewport.z};
    return {nx * w * viewport.z, ny * h * viewport.z, viewport.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const Transform& t = transform();
    return t.position() + t.rotation() * ViewportToLocal(viewport);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(
        {screen.x / static_cast<float>(pixelWidth_), screen.y / static_cast<float>(pixelHeight_), screen.z});
}

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
    const Transform& t = transform();
    Vector3 nearPoint = ViewportToLocal({viewport.x, viewport.y, nearClipPlane});
    // The camera sits at the local origin, so the near point is also the perspective direction.
    // Orthographic rays are parallel and differ only in origin.
    Vector3 dir = orthographic ? Vector3::forward() : nearPoint.Normalized();
    return {t.position() + t.rotation() * nearPoint, (t.rotation() * dir).Normalized()};
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    return ViewportPointToRay(
        {screen.x / static_cast<float>(pixelWidth_), screen.y / static_cast<float>(pixelHeight_), 0.0f});
}

Camera* Camera::MainIn(const Scene& scene) {
    for (Camera* c : scene.FindObjectsOfType<Camera>())
        if (c->enabled() && c->CompareTag("MainCamera"))
            return c;
    return nullptr;
}

Camera* Camera::Main() {
    Engine* e = Engine::Current();
    return e ? MainIn(e->scene()) : nullptr;
}

} // namespace rh
