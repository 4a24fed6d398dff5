/*
 * Keeps one stored value and mirrors it in the anchors of the fill and handle. After Awake,
 * setters and pointer input alike go through Set, which constrains, stores, redraws and then
 * notifies if asked. The limit setters send the current value back through it, so a changed range
 * takes effect at once.
 */
#include "platform/ui/Slider.h"

#include "platform/math/Mathf.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

#include <cmath>

namespace rh {

float Slider::Constrain(float v) const {
    // The limits may be given in reverse, but std::clamp needs the lower one first.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers)
        v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    const float next = Constrain(v);
    if (next == value_) {
        // An unchanged value can still need redrawing: 5 of 0 to 10 shows at 0.5, but at 0.25 once
        // maxValue is 20.
        ShowValue();
        return;
    }
    value_ = next;
    ShowValue();
    if (!notify)
        return;
    // A binding may destroy this slider, so the event is reached only through a weak reference
    // checked after the bindings ran.
    Ref<Slider> self = RefAs<Slider>();
    MethodArg arg;
    arg.value = next;
    InvokeBindings(onValueChanged, arg, "slider \"" + gameObject().Path() + "\"");
    if (Slider* s = self.Get())
        s->OnValueChanged.Invoke(next);
}

void Slider::SetValue(float v) {
    Set(v, true);
}

void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

float Slider::normalizedValue() const {
    // Equal limits would divide by zero below.
    if (maxValue == minValue)
        return 0.0f;
    return Mathf::Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue + (maxValue - minValue) * Mathf::Clamp01(t));
}

void Slider::SetMinValue(float v) {
    minValue = v;
    SetValue(value_);
}

void Slider::SetMaxValue(float v) {
    maxValue = v;
    SetValue(value_);
}

void Slider::SetWholeNumbers(bool on) {
    wholeNumbers = on;
    SetValue(value_);
}

void Slider::Awake() {
    // An authored value outside the authored range is brought inside it without a notification.
    value_ = Constrain(value_);
    ShowValue();
}

void Slider::ShowValue() {
    const float t = normalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin.x = 0.0f;
        fill->anchorMax.x = t;
    }
    if (RectTransform* handle = handleRect.Get()) {
        handle->anchorMin.x = t;
        handle->anchorMax.x = t;
    }
}

void Slider::SetFromPointer(Vector2 screen) {
    if (!interactable)
        return;
    RectTransform* rt = RectTransform::Of(gameObject());
    if (!rt || rt->screenRect().width <= 0)
        return;
    const Rect r = rt->screenRect();
    SetNormalizedValue((screen.x - r.x) / r.width);
}

void Slider::OnPointerDown(PointerEventData& e) {
    SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    SetFromPointer(e.position);
}

} // namespace rh
