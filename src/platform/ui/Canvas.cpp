/*
 * Registers canvases with the engine's event system while they are enabled, and turns a pixel size
 * into a scale and a rectangle in canvas units for the element tree below. The event system calls
 * Layout on root canvases, passing one running order counter through them all.
 */
#include "platform/ui/Canvas.h"

#include "platform/engine/Engine.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

#include <cmath>

namespace rh {

void Canvas::OnEnable() {
    if (EventSystem* es = EventSystem::Of(engine()))
        es->AddCanvas(*this);
}

void Canvas::OnDisable() {
    if (EventSystem* es = EventSystem::Of(engine()))
        es->RemoveCanvas(*this);
}

bool Canvas::IsRoot() const {
    return gameObject().GetComponentInAncestors<Canvas>(true) == nullptr;
}

void Canvas::Layout(int width, int height, int& order) {
    screenSize_ = {static_cast<float>(width), static_cast<float>(height)};
    if (referenceResolution.x > 0 && referenceResolution.y > 0) {
        // Ratios of 2 and 0.5 have logs 1 and -1; a match of 0.5 blends them to 0, so the scale is
        // 1.
        const float w = std::log2(screenSize_.x / referenceResolution.x);
        const float h = std::log2(screenSize_.y / referenceResolution.y);
        scaleFactor = std::exp2(w + (h - w) * matchWidthOrHeight);
    }
    const float s = scaleFactor > 0 ? scaleFactor : 1.0f;
    // At scale 2, a 1920 x 1080 screen is 960 x 540 canvas units.
    const Rect screen(0, 0, screenSize_.x / s, screenSize_.y / s);
    RectTransform::Map map;
    map.scale = {s, s};
    if (RectTransform* rt = RectTransform::Of(gameObject())) {
        // The canvas's own element always covers the screen, whatever was authored on it.
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
        rt->anchoredPosition = {0, 0};
        rt->Layout(screen, map, order, RectTransform::Clip{});
    } else {
        RectTransform::LayoutChildren(gameObject(), screen, map, order, RectTransform::Clip{});
    }
}

// Runs the event system's whole pass, so all root canvases get new drawing numbers, not just this
// one.
void Canvas::LayoutNow() {
    if (EventSystem* es = EventSystem::Of(engine()))
        es->Layout();
}

} // namespace rh
