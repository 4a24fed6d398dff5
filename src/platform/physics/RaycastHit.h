#pragma once
#include "platform/math/Vector3.h"

namespace rh {

class Collider;
class GameObject;

// Where a ray met a collider. The pointers are non-owning and valid until the next tick: keep a Ref to
// the object instead when the hit must outlive the frame.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
};

} // namespace rh
