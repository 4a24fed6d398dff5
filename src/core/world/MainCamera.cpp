// Main's camera glide over points of interest.
#include "core/world/Main.h"

#include "platform/engine/TweenSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "platform/ui/DragPanGesture.h"
#include "platform/ui/PinchZoomGesture.h"

namespace rh {

namespace {
constexpr int kCameraPlaneLayer = 10;
constexpr float kGlideReach = 100.0f;
constexpr float kGlideSeconds = 1.0f;
} // namespace

void Main::SetCameraGesturesEnabled(bool on) {
    Camera* cam = mainCamera.Get();
    if (!cam)
        return;
    GameObject& o = cam->gameObject();
    if (auto* pan = o.GetComponent<DragPanGesture>())
        pan->SetEnabled(on);
    if (auto* pinch = o.GetComponent<PinchZoomGesture>())
        pinch->SetEnabled(on);
}

bool Main::AlignCameraOnTarget(Vector3 targetPos, bool leanCameraInclude, bool onEndActionEnable) {
    Camera* cam = mainCamera.Get();
    std::optional<RaycastHit> hit;
    if (cam) {
        const Vector3 back = -cam->transform().forward();
        hit = Physics::Raycast(Ray{targetPos, back}, kGlideReach, LayerMask::Bit(kCameraPlaneLayer));
    }
    if (!hit) {
        if (onEndActionEnable)
            OnEndAlignCamera(false); // the gestures were never switched off
        return false;
    }
    // A glide started during another replaces it: two glides would pull the camera two ways. The gestures
    // a replaced glide switched off come back at the end of the new one.
    if (cameraGlide_.IsActive() && glideTookGestures_)
        leanCameraInclude = true;
    cameraGlide_.Kill();
    glideTookGestures_ = leanCameraInclude;
    if (leanCameraInclude)
        SetCameraGesturesEnabled(false);
    Transform& t = cam->transform();
    cameraGlide_ =
        TransformTweens::Move(t, Vector3(hit->point.x, t.position().y, hit->point.z), kGlideSeconds);
    Ref<Main> self = RefAs<Main>();
    cameraGlide_.OnComplete([self, leanCameraInclude, onEndActionEnable] {
        Main* m = self.Get();
        if (!m)
            return;
        m->glideTookGestures_ = false;
        if (onEndActionEnable)
            m->OnEndAlignCamera(leanCameraInclude);
        else if (leanCameraInclude)
            m->SetCameraGesturesEnabled(true);
    });
    return true;
}

bool Main::AlignCameraOnTarget(Vector3 targetPos, bool leanCameraInclude, std::function<void()> onArrived) {
    if (onArrived)
        OnCameraEndAlign.Add([onArrived] { onArrived(); });
    return AlignCameraOnTarget(targetPos, leanCameraInclude, true);
}

void Main::OnEndAlignCamera(bool leanCameraInclude) {
    if (leanCameraInclude)
        SetCameraGesturesEnabled(true);
    // One-shot: subscribers added by the callbacks wait for the next glide.
    Event<> pending = std::move(OnCameraEndAlign);
    OnCameraEndAlign = Event<>();
    pending.Invoke();
}

} // namespace rh
