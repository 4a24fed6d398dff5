#pragma once
#include "core/MainRefs.h"
#include "platform/animation/Animator.h"
#include "platform/math/Vector2.h"

namespace rh {

// The figure the player steers with the left stick (on a desktop also with the arrow keys or WASD): it
// walks in the stick's direction, turns towards it a few degrees a tick and plays its run animation as
// fast as the stick is pushed. It keeps to the walkable ground: a step off it is not taken.
class MainPersonHandler : public MainRefs {
public:
    static constexpr float speedMoveDecrement = 10.0f; // a full push moves a tenth of a unit a tick
    static constexpr float kMaxTurnPerTick = 6.0f;     // degrees
    static constexpr float kGroundReach = 0.5f;        // how far off the walkable ground a step may end

    Ref<Animator> animator;

    void Start() override;
    void FixedUpdate() override;

    // The stick's direction, or while it is released the keys' (each axis in -1..1).
    static Vector2 Direction();

    template <class V> static void Fields(V& v) {
        v("animator", &MainPersonHandler::animator, kFieldRuntime);
    }
};

} // namespace rh
