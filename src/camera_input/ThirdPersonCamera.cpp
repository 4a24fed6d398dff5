/*
 * Awake finds the camera and its pivot and records the rest pose, Start may align the rig with the
 * target, and each Update then turns the rig before moving it. Yaw and tilt are kept as plain
 * angles in m_LookAngle and m_TiltAngle, and the rotations are rebuilt from them, so code that
 * turns the rig directly must also set the angle, as SetStartRotation does.
 */
#include "camera_input/ThirdPersonCamera.h"

#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/services/ServiceLocator.h"
#include "platform/time/Time.h"

#include <cmath>

namespace rh {

namespace {
// Signed shortest turn in degrees: from 350 to 10, fmod gives -340, and adding 360 gives 20.
float DeltaAngle(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f)
        d -= 360.0f;
    if (d < -180.0f)
        d += 360.0f;
    return d;
}
float MoveTowardsAngle(float current, float goal, float maxDelta) {
    const float d = DeltaAngle(current, goal);
    // Landing exactly on the goal once it is within reach keeps the angle from swinging back and
    // forth around it.
    if (std::fabs(d) <= maxDelta)
        return current + d;
    return current + (d > 0 ? maxDelta : -maxDelta);
}
} // namespace

void ThirdPersonCamera::Awake() {
    if (Camera* cam = GetComponentInChildren<Camera>(true)) {
        m_Cam = cam->gameObject().ref();
        if (GameObject* p = cam->gameObject().parent())
            m_Pivot = p->ref();
    }
    // The desktop pointer is never hidden by the game itself; the lock is kept as a state.
    cursorLocked_ = m_LockCursor;
    if (GameObject* pivot = m_Pivot.Get()) {
        m_PivotEulers = pivot->transform().localEulerAngles();
        m_PivotTargetRot = pivot->transform().localRotation();
    }
    m_TransformTargetRot = transform().localRotation();
    if (GameObject* t = target.Get())
        DefaultTargetPos = t->transform().position();
}

void ThirdPersonCamera::Start() {
    if (target && followTargetRotation)
        SetStartRotation();
}

void ThirdPersonCamera::OnDisable() {
    // Only Awake copies m_LockCursor, so enabling the component again leaves this state false.
    cursorLocked_ = false;
}

void ThirdPersonCamera::SetStartRotation() {
    GameObject* t = target.Get();
    if (!t)
        return;
    transform().SetRotation(t->transform().rotation());
    // Without this the first Update would turn the rig back towards the old look angle.
    m_LookAngle = t->transform().eulerAngles().y;
}

void ThirdPersonCamera::Update() {
    if (!target)
        return;
    HandleRotationMovement();
    FollowTarget(Time::Current().deltaTime);
}

void ThirdPersonCamera::HandleRotationMovement() {
    const TimeState& time = Time::Current();
    // While paused or with Shift held only the turning stops; Update still calls FollowTarget.
    if (time.timeScale < Mathf::Epsilon || Input::Main().GetKey(Key::Shift))
        return;
    float x = 0.0f, y = 0.0f;
    GameObject* t = target.Get();
    if (followTargetRotation && t) {
        m_LookAngle = MoveTowardsAngle(m_LookAngle, t->transform().eulerAngles().y, m_TurnSpeed / 3.0f);
    } else {
        if (Services().device().isHandheld()) {
            x = rotXY.x;
            y = rotXY.y;
            rotXY = {};
        } else {
            const Vector2 d = Input::Main().mouseDelta();
            x = d.x * kPointerAxisPerPixel;
            y = d.y * kPointerAxisPerPixel;
        }
        // With the default turn speed, 20 pixels of mouse movement give 20 * 0.1 * 1.5 = 3
        // degrees.
        m_LookAngle += x * m_TurnSpeed;
    }
    m_TransformTargetRot = Quaternion::Euler(0.0f, m_LookAngle, 0.0f);
    if (m_VerticalAutoReturn) {
        // Here the tilt depends on this frame's y alone, so it returns to 0 when input stops. With
        // the defaults y = 0.5 gives -22.5 and y = -0.5 gives 37.5.
        m_TiltAngle = y > 0 ? Mathf::Lerp(0.0f, -m_TiltMin, y) : Mathf::Lerp(0.0f, m_TiltMax, -y);
    } else {
        m_TiltAngle -= y * m_TurnSpeed;
        m_TiltAngle = Mathf::Clamp(m_TiltAngle, -m_TiltMin, m_TiltMax);
    }
    m_PivotTargetRot = Quaternion::Euler(m_TiltAngle, m_PivotEulers.y, m_PivotEulers.z);
    GameObject* pivot = m_Pivot.Get();
    // Zero smoothing needs its own branch: the Slerp fraction would be 0 and the camera would not
    // turn.
    if (m_TurnSmoothing > 0) {
        const float k = m_TurnSmoothing * time.deltaTime;
        if (pivot)
            pivot->transform().SetLocalRotation(
                Quaternion::Slerp(pivot->transform().localRotation(), m_PivotTargetRot, k));
        transform().SetLocalRotation(Quaternion::Slerp(transform().localRotation(), m_TransformTargetRot, k));
    } else {
        if (pivot)
            pivot->transform().SetLocalRotation(m_PivotTargetRot);
        transform().SetLocalRotation(m_TransformTargetRot);
    }
}

void ThirdPersonCamera::FollowTarget(float deltaTime) {
    GameObject* t = target.Get();
    if (!t)
        return;
    Vector3 goal = t->transform().position();
    if (lockXAxis)
        goal.x = DefaultTargetPos.x;
    if (lockYAxis)
        goal.y = DefaultTargetPos.y;
    // Each frame covers a fraction of the remaining distance; the clamp keeps a long frame from
    // overshooting the target.
    transform().SetPosition(
        Vector3::Lerp(transform().position(), goal, Mathf::Clamp01(deltaTime * m_MoveSpeed)));
}

} // namespace rh
