#pragma once
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/reflect/Fields.h"
#include "platform/scene/Component.h"

namespace rh {

// A self-contained follow camera: the rig (this object) follows a target with smoothing, turned by the
// pointer (yaw on the rig, tilt on the camera's parent, the pivot). Nothing else in the game drives it.
class ThirdPersonCamera : public Component {
public:
    // Pixels of pointer movement per unit of the "Mouse X" / "Mouse Y" axes.
    static constexpr float kPointerAxisPerPixel = 0.1f;

    Ref<GameObject> target;
    float m_MoveSpeed = 1.0f;
    float m_TurnSpeed = 1.5f;
    float m_TurnSmoothing = 0.0f;
    float m_TiltMax = 75.0f;
    float m_TiltMin = 45.0f;
    bool m_LockCursor = false;
    bool m_VerticalAutoReturn = false;
    bool followTargetRotation = false;
    bool lockYAxis = false;
    bool lockXAxis = false;
    float m_LookAngle = 0.0f;
    float m_TiltAngle = 0.0f;
    static constexpr float k_LookDistance = 100.0f;
    Vector3 m_PivotEulers;
    Quaternion m_PivotTargetRot;
    Quaternion m_TransformTargetRot;
    Vector2 rotXY; // handheld input, consumed each frame
    Ref<GameObject> m_Cam;
    Ref<GameObject> m_Pivot;
    Vector3 DefaultTargetPos;

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void Update() override;
    void SetStartRotation();
    bool cursorLocked() const { return cursorLocked_; }

    template <class V> static void Fields(V& v) {
        v("target", &ThirdPersonCamera::target);
        v("m_MoveSpeed", &ThirdPersonCamera::m_MoveSpeed);
        v("m_TurnSpeed", &ThirdPersonCamera::m_TurnSpeed);
        v("m_TurnSmoothing", &ThirdPersonCamera::m_TurnSmoothing);
        v("m_TiltMax", &ThirdPersonCamera::m_TiltMax);
        v("m_TiltMin", &ThirdPersonCamera::m_TiltMin);
        v("m_LockCursor", &ThirdPersonCamera::m_LockCursor);
        v("m_VerticalAutoReturn", &ThirdPersonCamera::m_VerticalAutoReturn);
        v("followTargetRotation", &ThirdPersonCamera::followTargetRotation);
        v("lockYAxis", &ThirdPersonCamera::lockYAxis);
        v("lockXAxis", &ThirdPersonCamera::lockXAxis);
        v("m_LookAngle", &ThirdPersonCamera::m_LookAngle);
        v("m_TiltAngle", &ThirdPersonCamera::m_TiltAngle);
        v("m_PivotEulers", &ThirdPersonCamera::m_PivotEulers, kFieldRuntime);
        v("rotXY", &ThirdPersonCamera::rotXY, kFieldRuntime);
        v("DefaultTargetPos", &ThirdPersonCamera::DefaultTargetPos, kFieldRuntime);
    }

private:
    void HandleRotationMovement();
    void FollowTarget(float deltaTime);
    bool cursorLocked_ = false;
};

} // namespace rh
