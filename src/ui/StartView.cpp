#include "ui/StartView.h"

#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "ui/FloatingPlacement.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace rh {

namespace {
// Where a ray meets the ground plane (y = 0); none when it runs away from it.
std::optional<Vector3> OnGround(const Ray& ray) {
    if (std::abs(ray.direction.y) < 1e-4f)
        return std::nullopt;
    const float t = -ray.origin.y / ray.direction.y;
    if (t <= 0.0f)
        return std::nullopt;
    return ray.origin + ray.direction * t;
}
} // namespace

void StartView::LateUpdate() {
    if (!done_)
        done_ = Frame();
}

bool StartView::Frame() {
    Camera* cam = GetComponent<Camera>();
    if (!cam)
        return true; // nothing to frame with, ever
    Rect room{0.0f, 0.0f, static_cast<float>(cam->pixelWidth()), static_cast<float>(cam->pixelHeight())};
    // Between the HUD's bars; across the whole width, where only a few buttons stand at the edge.
    if (RectTransform* area = KeepClearArea()) {
        const Rect r = area->screenRect();
        if (r.width <= 1.0f || r.height <= 1.0f)
            return false; // the canvas is not laid out yet
        room = Rect{room.x, r.y, room.width, r.height};
    }
    std::vector<Vector3> points;
    for (const Ref<GameObject>& ref : frame)
        if (GameObject* o = ref.Get()) {
            const Vector3 p = o->transform().position();
            for (const Vector3 d : {Vector3(margin, 0, 0), Vector3(-margin, 0, 0), Vector3(0, 0, margin),
                                    Vector3(0, 0, -margin)})
                points.push_back(p + d);
        }
    if (points.empty())
        return true;
    Vector3 lo = points.front(), hi = points.front();
    for (const Vector3& p : points) {
        lo = Vector3(std::min(lo.x, p.x), 0.0f, std::min(lo.z, p.z));
        hi = Vector3(std::max(hi.x, p.x), 0.0f, std::max(hi.z, p.z));
    }
    const Vector3 middle((lo.x + hi.x) * 0.5f, 0.0f, (lo.z + hi.z) * 0.5f);
    Transform& t = transform();
    const float start = t.position().y;
    for (float height = start; height <= std::max(start, maxHeight) + 1e-3f; height += 0.5f) {
        t.SetPosition(Vector3(t.position().x, height, t.position().z));
        // Slide so that the middle of the framed things is where the middle of the room looks.
        const Vector2 c = room.center();
        if (auto seen = OnGround(cam->ScreenPointToRay(Vector3(c.x, c.y, 0.0f))))
            t.SetPosition(t.position() + Vector3(middle.x - seen->x, 0.0f, middle.z - seen->z));
        bool inside = true;
        for (const Vector3& p : points) {
            const Vector3 s = cam->WorldToScreenPoint(p);
            inside = inside && s.z > 0.0f && s.x >= room.x && s.x <= room.xMax() && s.y >= room.y &&
                     s.y <= room.yMax();
        }
        if (inside)
            break;
    }
    // A glide keeps the camera's height and centres its target only from the plane's.
    if (GameObject* plane = cameraPlane.Get()) {
        const Vector3 at = plane->transform().position();
        plane->transform().SetPosition(Vector3(at.x, t.position().y, at.z));
    }
    return true;
}

} // namespace rh
