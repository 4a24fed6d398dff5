/*
 * Builds tweens that read and write one property of a UI element through a getter and a setter.
 * Each function supplies that pair and the end value to Guarded, which starts the tween on the
 * current manager and ties it to the element's life.
 */
#include "platform/ui/UiTweens.h"

#include "platform/engine/TweenSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace rh::UiTweens {

namespace {
template <class T>
TweenHandle Guarded(Component& c, std::function<T()> get, std::function<void(T)> set, T end, float duration) {
    // Without a current manager an empty handle is returned and the property keeps its value.
    TweenManager* m = TweenSystem::Current();
    if (!m)
        return {};
    Ref<Component> owner = c.RefAs<Component>();
    // The getter and setter hold raw pointers, so the guard watches a weak reference to the same
    // element.
    return m->To<T>(std::move(get), std::move(set), end, duration).SetGuard([owner] {
        return owner.IsAlive();
    });
}
} // namespace

TweenHandle AnchoredMove(RectTransform& rt, Vector2 endValue, float duration) {
    RectTransform* p = &rt;
    return Guarded<Vector2>(
        rt, [p] { return p->anchoredPosition; }, [p](Vector2 v) { p->anchoredPosition = v; }, endValue,
        duration);
}

TweenHandle AnchoredMoveY(RectTransform& rt, float endValue, float duration) {
    RectTransform* p = &rt;
    return Guarded<float>(
        rt, [p] { return p->anchoredPosition.y; }, [p](float y) { p->anchoredPosition.y = y; }, endValue,
        duration);
}

TweenHandle Fade(Graphic& g, float endAlpha, float duration) {
    Graphic* p = &g;
    return Guarded<float>(
        g, [p] { return p->color.a; }, [p](float a) { p->color.a = a; }, endAlpha, duration);
}

TweenHandle Fill(Image& image, float endAmount, float duration) {
    Image* p = &image;
    // Writing goes through SetFillAmount, unlike the direct field writes above.
    return Guarded<float>(
        image, [p] { return p->fillAmount; }, [p](float f) { p->SetFillAmount(f); }, endAmount, duration);
}

} // namespace rh::UiTweens
