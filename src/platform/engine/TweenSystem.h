#pragma once
#include "platform/engine/Engine.h"
#include "platform/tween/TweenManager.h"

namespace rh {

// Drives the engine's value animations once per frame with the scaled frame delta; a scene change
// kills them all (their targets are gone).
class TweenSystem : public EngineSystem {
public:
    TweenManager& manager() { return manager_; }
    void Frame(Engine& e) override { manager_.Update(e.time().deltaTime); }
    void SceneCleared(Engine&) override { manager_.KillAll(); }

    // The current engine's tweens, or null outside an engine.
    static TweenManager* Current();

private:
    TweenManager manager_;
};

// Value animations of a transform, guarded by the object's life: a destroyed target stops its tween.
namespace TransformTweens {
TweenHandle ScaleY(Transform& t, float endValue, float duration);
TweenHandle Move(Transform& t, Vector3 endValue, float duration);
TweenHandle LocalMove(Transform& t, Vector3 endValue, float duration);
TweenHandle LocalMoveY(Transform& t, float endValue, float duration);
TweenHandle Rotate(Transform& t, Vector3 endEuler, float duration);
TweenHandle LocalRotate(Transform& t, Vector3 endEuler, float duration);
} // namespace TransformTweens

} // namespace rh
