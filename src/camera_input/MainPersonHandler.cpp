/*
 * Each fixed tick turns one direction vector into animation, movement and turning. The direction
 * is read from the values LeftRightStick shares, so no reference to a stick object is needed, and
 * the keyboard is polled only while that stick is idle.
 */
#include "camera_input/MainPersonHandler.h"

#include "camera_input/LeftRightStick.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/navigation/Navigation.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace rh {

namespace {
constexpr float kStill = 1e-10f;

float Axis(const Input& in, Key minus1, Key minus2, Key plus1, Key plus2) {
    return (in.GetKey(plus1) || in.GetKey(plus2) ? 1.0f : 0.0f) -
           (in.GetKey(minus1) || in.GetKey(minus2) ? 1.0f : 0.0f);
}
} // namespace

void MainPersonHandler::Start() {
    MainRefs::Start();
    if (auto* a = GetComponent<Animator>())
        animator = a->RefAs<Animator>();
}

Vector2 MainPersonHandler::Direction() {
    const Vector2 stick = LeftRightStick::Shared().remapedLeftTouchDiff;
    if (stick.SqrMagnitude() >= kStill)
        return stick;
    const Input& in = Input::Main();
    Vector2 keys{Axis(in, Key::Left, Key::A, Key::Right, Key::D),
                 Axis(in, Key::Down, Key::S, Key::Up, Key::W)};
    // A diagonal is no faster than a straight push.
    if (keys.SqrMagnitude() > 1)
        keys = keys * (1.0f / std::sqrt(keys.SqrMagnitude()));
    return keys;
}

void MainPersonHandler::FixedUpdate() {
    const Vector2 d = Direction();
    const bool moving = d.SqrMagnitude() >= kStill;
    Animator* anim = animator.Get();
    // This runs before the early return so that letting go also clears "Run" and puts the playback
    // speed back to 1.
    if (anim) {
        anim->SetBool("Run", moving);
        anim->speed = moving ? std::max(std::fabs(d.x), std::fabs(d.y)) : 1.0f;
    }
    if (!moving)
        return;
    Transform& t = transform();
    const Vector3 step{d.x / speedMoveDecrement, 0, d.y / speedMoveDecrement};
    const Vector3 next = t.position() + step;
    // Without ground in reach the position stays, but the turn below still happens. The ground
    // supplies only the height.
    if (auto ground = NavMesh::SamplePosition(next, kGroundReach))
        t.SetPosition({next.x, ground->position.y, next.z});
    // In the figure's own frame straight ahead is yaw 0. A push to its right gives atan2(1, 0) =
    // 90 degrees, clamped to 6 this tick.
    const Vector3 local = t.InverseTransformPoint(t.position() + Vector3{d.x, 0, d.y});
    const float yaw = std::atan2(local.x, local.z) * Mathf::Rad2Deg;
    t.Rotate(Vector3::up(), std::clamp(yaw, -kMaxTurnPerTick, kMaxTurnPerTick), Space::World);
}

} // namespace rh
