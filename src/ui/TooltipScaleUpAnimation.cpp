/*
 * Animates a node with two tween sequences, one after the other. Start shrinks it to nothing,
 * grows it to 1.15 and settles it at 1; the end of that sequence starts an endless bob. Where no
 * tween system is running, both steps return early and the node keeps its scale.
 */
#include "ui/TooltipScaleUpAnimation.h"

#include "platform/engine/TweenSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"

namespace rh {

namespace {

// The tween's lambdas hold a raw Transform pointer, so the guard ties the tween to the life of the
// owning object.
TweenHandle Scale(Transform& t, float to, float duration) {
    TweenManager* m = TweenSystem::Current();
    if (!m)
        return {};
    Transform* p = &t;
    Ref<GameObject> owner = t.gameObject().ref();
    return m
        ->To<Vector3>([p] { return p->localScale(); }, [p](Vector3 s) { p->SetLocalScale(s); },
                      Vector3(to, to, to), duration)
        .SetGuard([owner] { return owner.IsAlive(); });
}

// The UI places elements by their anchored position; other nodes by their local position.
TweenHandle MoveUp(GameObject& node, float by, float duration) {
    if (auto* rt = node.GetComponent<RectTransform>())
        return UiTweens::AnchoredMoveY(*rt, by, duration).SetRelative();
    return TransformTweens::LocalMoveY(node.transform(), by, duration).SetRelative();
}

} // namespace

void TooltipScaleUpAnimation::Start() {
    GameObject* node = container ? container.Get() : &gameObject();
    TweenManager* m = TweenSystem::Current();
    if (!m)
        return;
    // Set after the tween system check, so a tooltip that cannot be animated is not left at zero
    // size.
    node->transform().SetLocalScale(Vector3(0, 0, 0));
    Ref<TooltipScaleUpAnimation> self = RefAs<TooltipScaleUpAnimation>();
    m->CreateSequence()
        .Append(Scale(node->transform(), kOvershoot, kPopTime))
        .Append(Scale(node->transform(), 1.0f, kSettleTime))
        .OnComplete([self] {
            if (TooltipScaleUpAnimation* t = self.Get())
                t->StartIdleLoop();
        });
}

void TooltipScaleUpAnimation::StartIdleLoop() {
    GameObject* node = container ? container.Get() : &gameObject();
    TweenManager* m = TweenSystem::Current();
    if (!m || !node)
        return;
    Sequence bob = m->CreateSequence();
    // An even number of moves sums to zero (+10, -10, +10, -10), so the loop does not drift. One
    // round lasts 4 x 0.5 + 4 = 6 seconds.
    for (int i = 0; i < kBobMoves; ++i)
        bob.Append(MoveUp(*node, i % 2 == 0 ? kBobHeight : -kBobHeight, kBobTime));
    Ref<GameObject> alive = node->ref();
    bob.AppendInterval(kRestTime).SetLoops(-1).SetGuard([alive] { return alive.IsAlive(); });
}

} // namespace rh
