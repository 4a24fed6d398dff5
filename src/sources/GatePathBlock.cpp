/*
 * Moves the two leaves of a gate to their open pose, either in one step or as an animation, by
 * rotation or by position. PlayOpening starts both leaves together for the same time, and the
 * second one's end opens the way.
 */
#include "sources/GatePathBlock.h"

#include "platform/engine/TweenSystem.h"
#include "platform/io/Log.h"

#include <algorithm>

namespace rh {

namespace {

void PutOpen(GameObject* leaf, Vector3 openPoint, bool rotate) {
    if (!leaf)
        return;
    if (rotate)
        leaf->transform().SetLocalEulerAngles(openPoint);
    else
        leaf->transform().SetLocalPosition(openPoint);
}

TweenHandle SwingOpen(GameObject& leaf, Vector3 openPoint, bool rotate, float duration) {
    return rotate ? TransformTweens::LocalRotate(leaf.transform(), openPoint, duration)
                  : TransformTweens::LocalMove(leaf.transform(), openPoint, duration);
}

} // namespace

void GatePathBlock::ShowOpenedAtOnce() {
    PutOpen(gate.Get(), gateOpenPoint, isRotateToOpen);
    PutOpen(gate1.Get(), gate1OpenPoint, isRotateToOpen);
}

void GatePathBlock::PlayOpening() {
    // A negative time counts as 0.
    const float duration = std::max(0.0f, gatesOpeningTime);
    if (GameObject* first = gate.Get())
        SwingOpen(*first, gateOpenPoint, isRotateToOpen, duration);
    GameObject* second = gate1.Get();
    if (!second) {
        Log::Error(gameObject().Path() + ": GatePathBlock has no gate1; the way is opened at once");
        UpdateNavigation(false);
        return;
    }
    Ref<GatePathBlock> self = RefAs<GatePathBlock>();
    TweenHandle swing = SwingOpen(*second, gate1OpenPoint, isRotateToOpen, duration);
    // An inactive handle would leave the way closed, since the navigation update below hangs on
    // its completion.
    if (!swing.IsActive()) {
        // No animation system (or nothing to animate): the leaf is put open and the way opens now.
        PutOpen(second, gate1OpenPoint, isRotateToOpen);
        UpdateNavigation(false);
        return;
    }
    // The block is looked up again on completion, because it may be gone by the time the swing
    // ends.
    swing.OnComplete([self] {
        if (GatePathBlock* block = self.Get())
            block->UpdateNavigation(false);
    });
}

} // namespace rh
