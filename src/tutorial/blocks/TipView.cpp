/*
 * Builds, fills and places the widgets of tutorial tips, and lays copies of buttons over the
 * originals. The functions keep no state between calls: a caller gets a pointer from Create or
 * CopyAbove, stores it in a Ref and later hands that Ref to Remove. Those that take a tip pointer
 * accept null and do nothing, so a caller may run Create and the steps after it without a check in
 * between. Labels and icons are found by the name of a descendant, so renaming one inside a
 * template breaks the link.
 */
#include "tutorial/blocks/TipView.h"

#include "platform/engine/Engine.h"
#include "platform/io/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"

namespace rh::TipView {

namespace {
constexpr float kBounceHeight = 30.0f;
constexpr float kBounceSeconds = 1.0f;
constexpr int kBounceLoops = 2000;

// Depth first: a child's whole subtree is searched before its next sibling, so a "Text" nested in
// the first child wins over a "Text" that is the second child. The name of `o` itself is not
// compared.
GameObject* FindDescendant(GameObject* o, std::string_view name) {
    if (!o)
        return nullptr;
    for (GameObject* c : o->Children()) {
        if (c->name() == name)
            return c;
        if (GameObject* d = FindDescendant(c, name))
            return d;
    }
    return nullptr;
}
} // namespace

GameObject* Create(Component& owner, const TemplateRef& tpl, GameObject* folder) {
    if (!tpl || !folder) {
        Log::Error("Tutorial: " + owner.gameObject().Path() + " cannot show its tip: " +
                   (!tpl ? "its tip template is not loaded" : "it has no tips folder"));
        return nullptr;
    }
    GameObject* tip = owner.engine().Instantiate(*tpl.get(), folder);
    // Named as its template's root, so that scripts find "Canvas/PopupFolder/Popup/Window/OkButton".
    if (tip) {
        std::string name = tip->name();
        // Only a suffix is cut: in "Popup(Clone)" the match is at 5 and 5 + 7 equals the length
        // 12, which leaves "Popup". A "(Clone)" in the middle of a name stays.
        if (const auto at = name.rfind("(Clone)"); at != std::string::npos && at + 7 == name.size())
            tip->SetName(name.substr(0, at));
    }
    return tip;
}

void SetText(GameObject* tip, const std::string& text) {
    if (GameObject* label = FindDescendant(tip, "Text"))
        if (auto* t = label->GetComponent<Text>())
            t->SetText(text);
}

void SetTipText(GameObject* tip, const std::string& key, const std::string& fallback) {
    GameObject* label = FindDescendant(tip, "Text");
    if (!label || !label->GetComponent<Text>())
        return;
    auto* localized = label->GetComponent<LocalizedText>();
    if (!localized)
        localized = label->AddComponent<LocalizedText>();
    localized->SetKey(key, fallback);
    localized->Apply();
}

std::string TextOf(const GameObject* tip) {
    if (GameObject* label = FindDescendant(const_cast<GameObject*>(tip), "Text"))
        if (auto* t = label->GetComponent<Text>())
            return t->text;
    return {};
}

void SetIcon(GameObject* tip, const std::string& sprite) {
    GameObject* mask = FindDescendant(tip, "Image Mask");
    if (!mask || mask->childCount() == 0)
        return;
    // A tip about no item shows no icon.
    mask->SetActive(!sprite.empty());
    if (auto* image = mask->GetChild(0)->GetComponent<Image>())
        image->sprite = sprite;
}

void PlaceAt(GameObject* tip, Vector2 screen, Vector3 correction) {
    RectTransform* rt = tip ? RectTransform::Of(*tip) : nullptr;
    if (!rt)
        return;
    rt->SetScreenPosition(screen, {correction.x, correction.y});
    // A tip beside something near an edge stays on the screen: in landscape there is little room above.
    const Canvas* canvas = rt->canvas();
    if (!canvas)
        return;
    const Vector2 size = canvas->screenSize();
    const Rect r = rt->screenRect();
    // Gives the move that brings one axis back inside 0..limit. With a limit of 1000, a tip from
    // 900 to 1100 gets -100 and one from -20 to 180 gets 20. The size test comes first, since a
    // tip wider than the screen cannot satisfy both edges.
    auto shift = [](float low, float high, float limit) {
        if (high - low > limit)
            return -low; // wider than the screen: its start shows
        if (low < 0.0f)
            return -low;
        if (high > limit)
            return limit - high;
        return 0.0f;
    };
    const float dx = shift(r.x, r.xMax(), size.x), dy = shift(r.y, r.yMax(), size.y);
    // The rect was measured with the correction already in it, so only the screen point moves and
    // the same correction is passed again.
    if (dx != 0.0f || dy != 0.0f)
        rt->SetScreenPosition({screen.x + dx, screen.y + dy}, {correction.x, correction.y});
}

void PlaceOwn(GameObject* tip, Vector3 correction) {
    if (RectTransform* rt = tip ? RectTransform::Of(*tip) : nullptr) {
        rt->anchoredPosition.x += correction.x;
        rt->anchoredPosition.y += correction.y;
    }
}

void Bounce(GameObject* tip) {
    if (!tip || tip->childCount() == 0)
        return;
    // The child moves and not the tip itself, so PlaceAt can set the tip's position every frame
    // without disturbing the bounce. The end height is taken from the current y: a second call in
    // mid-bounce would aim higher.
    if (RectTransform* rt = RectTransform::Of(*tip->GetChild(0)))
        UiTweens::AnchoredMoveY(*rt, rt->anchoredPosition.y + kBounceHeight, kBounceSeconds)
            .SetLoops(kBounceLoops, LoopType::Yoyo);
}

bool ScreenPointOf(const GameObject& target, Vector2& out) {
    if (RectTransform* rt = RectTransform::Of(target)) {
        if (!rt->laidOut())
            return false;
        out = rt->ScreenCenter();
        return true;
    }
    Camera* cam = target.scene() ? Camera::MainIn(*target.scene()) : nullptr;
    if (!cam)
        return false;
    const Vector3 p = cam->WorldToScreenPoint(target.transform().position());
    // A negative depth means the point is behind the camera, where its x and y would still look
    // like a valid place.
    if (p.z < 0.0f)
        return false;
    out = {p.x, p.y};
    return true;
}

GameObject* CopyAbove(Component& owner, const GameObject& target, GameObject* folder) {
    RectTransform* from = RectTransform::Of(target);
    if (!from || !folder || !from->laidOut())
        return nullptr;
    const Rect r = from->screenRect();
    GameObject* copy = owner.engine().Instantiate(target, folder);
    if (!copy)
        return nullptr;
    copy->SetName(target.name()); // scripts press it by the name of what it copies
    copy->SetActive(true);
    if (RectTransform* rt = RectTransform::Of(*copy)) {
        const Vector2 scale = from->screenScale();
        rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
        rt->pivot = {0.5f, 0.5f};
        // The rect is in screen pixels and sizeDelta in the element's own units: 200 pixels at
        // scale 2 give 100. With both anchors on one point sizeDelta is the full size, not a
        // difference from the parent's. A scale of zero falls back to the pixel size instead of
        // dividing.
        rt->sizeDelta = {scale.x > 0 ? r.width / scale.x : r.width,
                         scale.y > 0 ? r.height / scale.y : r.height};
        rt->SetScreenPosition(r.center());
    }
    return copy;
}

void MirrorInteractable(const Ref<GameObject>& copy, const GameObject* original) {
    Button* to = copy ? copy->GetComponent<Button>() : nullptr;
    const Button* from = original ? original->GetComponent<Button>() : nullptr;
    if (to && from && to->interactable != from->interactable)
        to->SetInteractable(from->interactable);
}

void Remove(Ref<GameObject>& object) {
    if (GameObject* o = object.Get(); o && o->scene())
        o->scene()->Destroy(o);
    object.Reset();
}

void Show(const Ref<GameObject>& object, bool on) {
    if (GameObject* o = object.Get(); o && o->activeSelf() != on)
        o->SetActive(on);
}

} // namespace rh::TipView
