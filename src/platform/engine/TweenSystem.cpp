/*
 * Starts tweens on transforms through the tween manager of the thread's current engine. Each
 * public function wraps a getter and a setter around one transform property and passes them to
 * Guarded or GuardedRotation, which create the tween and tie it to the life of the owning object.
 */
#include "platform/engine/TweenSystem.h"

namespace rh {

// Null when the thread has no current engine or that engine has no TweenSystem.
TweenManager* TweenSystem::Current() {
    Engine* e = Engine::Current();
    auto* s = e ? e->GetSystem<TweenSystem>() : nullptr;
    return s ? &s->manager() : nullptr;
}

namespace TransformTweens {
namespace {
// Without a manager the result is a default handle and neither callback runs, so the property
// keeps its value.
template <class T>
TweenHandle Guarded(Transform& t, std::function<T()> get, std::function<void(T)> set, T end, float duration) {
    TweenManager* m = TweenSystem::Current();
    if (!m)
        return {};
    Ref<GameObject> owner = t.gameObject().ref();
    // The callbacks hold a raw Transform pointer, which keeps nothing alive. The guard therefore
    // captures its own Ref by value and can answer without touching the transform.
    return m->To<T>(std::move(get), std::move(set), end, duration).SetGuard([owner] {
        return owner.IsAlive();
    });
}

// Separate from Guarded because the target is in Euler angles while the animated value is a
// quaternion.
TweenHandle GuardedRotation(Transform& t, std::function<Quaternion()> get,
                            std::function<void(Quaternion)> set, Vector3 endEuler, float duration) {
    TweenManager* m = TweenSystem::Current();
    if (!m)
        return {};
    Ref<GameObject> owner = t.gameObject().ref();
    return m->Rotate(std::move(get), std::move(set), endEuler, duration).SetGuard([owner] {
        return owner.IsAlive();
    });
}
} // namespace

TweenHandle ScaleY(Transform& t, float endValue, float duration) {
    Transform* p = &t;
    return Guarded<float>(
        t, [p] { return p->localScale().y; },
        [p](float y) {
            // The scale is read afresh on each write, so x and z changes made meanwhile survive:
            // (2, 1, 3) with y at 0.5 becomes (2, 0.5, 3).
            Vector3 s = p->localScale();
            s.y = y;
            p->SetLocalScale(s);
        },
        endValue, duration);
}

TweenHandle Move(Transform& t, Vector3 endValue, float duration) {
    Transform* p = &t;
    return Guarded<Vector3>(
        t, [p] { return p->position(); }, [p](Vector3 v) { p->SetPosition(v); }, endValue, duration);
}

TweenHandle LocalMove(Transform& t, Vector3 endValue, float duration) {
    Transform* p = &t;
    return Guarded<Vector3>(
        t, [p] { return p->localPosition(); }, [p](Vector3 v) { p->SetLocalPosition(v); }, endValue,
        duration);
}

TweenHandle LocalMoveY(Transform& t, float endValue, float duration) {
    Transform* p = &t;
    return Guarded<float>(
        t, [p] { return p->localPosition().y; },
        [p](float y) {
            // Only y is replaced, so something else may move x and z while this tween runs.
            Vector3 v = p->localPosition();
            v.y = y;
            p->SetLocalPosition(v);
        },
        endValue, duration);
}

TweenHandle Rotate(Transform& t, Vector3 endEuler, float duration) {
    Transform* p = &t;
    return GuardedRotation(
        t, [p] { return p->rotation(); }, [p](Quaternion q) { p->SetRotation(q); }, endEuler, duration);
}

TweenHandle LocalRotate(Transform& t, Vector3 endEuler, float duration) {
    Transform* p = &t;
    return GuardedRotation(
        t, [p] { return p->localRotation(); }, [p](Quaternion q) { p->SetLocalRotation(q); }, endEuler,
        duration);
}
} // namespace TransformTweens

} // namespace rh
