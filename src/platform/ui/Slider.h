#pragma once
#include "platform/base/Event.h"
#include "platform/scene/Component.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiBinding.h"

#include <vector>

namespace rh {

class RectTransform;

// A value between minValue and maxValue, set by code or by pressing and dragging along the slider's
// rectangle (left to right). With wholeNumbers the value is rounded to whole numbers. Every change of
// the value — not a setting to the same value — calls the authored bindings (a dynamicValue binding
// receives the new value) and then the code's callbacks. The fill (and handle) elements, when given,
// have their anchors moved to show the value.
class Slider : public Component, public IPointerDownHandler, public IDragHandler {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    bool interactable = true;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    std::vector<UiBinding> onValueChanged;
    Event<float> OnValueChanged;

    float value() const { return value_; }
    // Clamped to the range and rounded when wholeNumbers; notifies when it changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);
    // New limits keep the value inside them (and notify if that moved it).
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool on);

    void Awake() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

    template <class V> static void Fields(V& v) {
        v("minValue", &Slider::minValue);
        v("maxValue", &Slider::maxValue);
        v("wholeNumbers", &Slider::wholeNumbers);
        v("interactable", &Slider::interactable);
        v("value", &Slider::value_);
        v("fillRect", &Slider::fillRect);
        v("handleRect", &Slider::handleRect);
        v("onValueChanged", &Slider::onValueChanged);
    }

private:
    float Constrain(float v) const;
    void Set(float v, bool notify);
    void SetFromPointer(Vector2 screen);
    void ShowValue();
    float value_ = 0.0f;
};

} // namespace rh
