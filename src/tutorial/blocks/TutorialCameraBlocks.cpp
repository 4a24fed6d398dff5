/*
 * Runs two camera steps of the tutorial. Both start by showing the mask panel and turning the
 * camera gestures off, and Reached gives both back once isGoal is set. The follow step eases the
 * camera towards its target in Update until SetGoal comes from outside, while the other starts one
 * tween that calls SetGoal itself when it completes. Abandon also leaves through Reached, so the
 * hold on the camera is released in one place.
 */
#include "tutorial/blocks/TutorialCameraBlocks.h"

#include "core/MainRefs.inl"
#include "core/world/Main.h"
#include "platform/engine/TweenSystem.h"
#include "platform/io/Log.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

#include <algorithm>

namespace rh {

namespace {
constexpr int kCameraSurfaceLayer = 10;
constexpr float kRayLength = 100.0f;

Camera* MainCamera(const MainRefs& self) {
    Main* m = self.Get<Main>();
    return m && m->mainCamera ? m->mainCamera.Get() : nullptr;
}

void HoldCamera(const MainRefs& self, const Ref<GameObject>& mask, bool hold) {
    if (GameObject* m = mask.Get())
        m->SetActive(hold);
    if (Main* m = self.Get<Main>())
        m->SetCameraGesturesEnabled(!hold);
}
} // namespace

std::optional<Vector3> CameraPointFor(const Camera& camera, Vector3 target) {
    const Vector3 back = -camera.transform().forward();
    auto hit = Physics::Raycast(Ray{target, back}, kRayLength, LayerMask::Bit(kCameraSurfaceLayer));
    if (!hit)
        return std::nullopt;
    return hit->point;
}

std::optional<Vector3> CameraPointAtItsHeight(const Camera& camera, Vector3 target) {
    const Vector3 back = -camera.transform().forward();
    const float rise = camera.transform().position().y - target.y;
    // The first test rejects a level or upward view, where the division would explode or change
    // sign; the second rejects a camera below the target.
    if (back.y <= 1e-4f || rise < 0.0f)
        return std::nullopt;
    // With the target at height 0, the camera at 10 and back = (0, 0.8, -0.6), the factor is 10 /
    // 0.8 = 12.5 and the offset (0, 10, -7.5).
    return target + back * (rise / back.y);
}

void CameraFollowSceneObjTutorial::StartPart(CameraFollowSceneObjDataTutorial& part) {
    dataBlock_ = &part;
    HoldCamera(*this, tutorialMaskPanel, true);
}

void CameraFollowSceneObjTutorial::Update() {
    if (!dataBlock_ || !dataBlock_->cameraTarget)
        return;
    Camera* cam = MainCamera(*this);
    if (!cam)
        return;
    const auto p = CameraPointFor(*cam, dataBlock_->cameraTarget->transform().position());
    if (!p)
        return;
    // The share of the remaining distance covered this frame: about 0.03 at 60 frames a second.
    // The clamp makes a frame of half a second or longer land on the point instead of overshooting
    // it.
    const float k = std::clamp(Time::DeltaTime() * 2.0f, 0.0f, 1.0f);
    Transform& t = cam->transform();
    const Vector3 at = t.position();
    t.SetPosition({at.x + (p->x - at.x) * k, at.y, at.z + (p->z - at.z) * k});
}

void CameraFollowSceneObjTutorial::SetGoal() {
    if (IsCurrentBlock())
        isGoal = true;
}

bool CameraFollowSceneObjTutorial::Reached(CameraFollowSceneObjDataTutorial&) {
    if (!isGoal)
        return false;
    isGoal = false;
    // Stops Update from moving the camera after the step has ended.
    dataBlock_ = nullptr;
    HoldCamera(*this, tutorialMaskPanel, false);
    return true;
}

void CameraSeeOnSceneObjTutorial::StartPart(CameraSeeOnSceneObjDataTutorial& part) {
    HoldCamera(*this, tutorialMaskPanel, true);
    Camera* cam = MainCamera(*this);
    GameObject* target = part.cameraTarget.Get();
    std::optional<Vector3> p;
    if (cam && target) {
        // A level without an authored camera surface: the camera keeps its height, which is the surface
        // it moves on; the step still shows what it was written to show.
        const Vector3 at = target->transform().position();
        p = CameraPointFor(*cam, at);
        if (!p)
            p = CameraPointAtItsHeight(*cam, at);
    }
    if (!p) {
        Log::Warning("Tutorial: camera step \"" + part.tag + "\" has " +
                     (target ? "a target the camera cannot look down on" : std::string("no target")) +
                     "; it ends without moving the camera");
        // The camera is already held at this point; setting the goal lets the next Reached release
        // it.
        isGoal = true;
        return;
    }
    Transform& t = cam->transform();
    // Two running moves would both write the camera's position.
    move_.Kill();
    move_ = TransformTweens::Move(t, Vector3(p->x, t.position().y, p->z), std::max(part.moveTime, 0.0f));
    Ref<CameraSeeOnSceneObjTutorial> self = RefAs<CameraSeeOnSceneObjTutorial>();
    move_.OnComplete([self] {
        if (auto* b = self.Get())
            b->SetGoal();
    });
}

void CameraSeeOnSceneObjTutorial::SetGoal() {
    if (IsCurrentBlock())
        isGoal = true;
}

bool CameraSeeOnSceneObjTutorial::Reached(CameraSeeOnSceneObjDataTutorial&) {
    if (!isGoal)
        return false;
    isGoal = false;
    HoldCamera(*this, tutorialMaskPanel, false);
    return true;
}

void CameraFollowSceneObjTutorial::Abandon() {
    isGoal = true;
    if (dataBlock_)
        Reached(*dataBlock_);
}

void CameraSeeOnSceneObjTutorial::Abandon() {
    move_.Kill();
    isGoal = true;
    // Reached does not read its argument here, so an empty part will do.
    CameraSeeOnSceneObjDataTutorial none;
    Reached(none);
}

} // namespace rh
