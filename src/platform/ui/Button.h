#pragma once
#include "platform/base/Event.h"
#include "platform/scene/Component.h"
#include "platform/ui/ColorBlock.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiBinding.h"

#include <vector>

namespace rh {

class Graphic;

// A pressable control. A click on it while it is interactable calls the authored bindings (registered
// methods by name) and then the code's callbacks. A button that is not interactable still takes the
// pointer (nothing behind it is pressed) but does nothing. Its target graphic (by default the graphic
// on its own object) is tinted by the colour of its state.
class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler {
public:
    bool interactable = true;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;
    std::vector<UiBinding> onClick;
    // The code's subscribers, called after the authored bindings.
    Event<> OnClicked;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void SetInteractable(bool on);
    bool IsInteractable() const;
    SelectionState state() const;
    // What a click does, for code that presses the button itself; false when it is not interactable.
    bool Press();

    void OnPointerDown(PointerEventData&) override;
    void OnPointerUp(PointerEventData&) override;
    void OnPointerClick(PointerEventData&) override;
    void OnPointerEnter(PointerEventData&) override;
    void OnPointerExit(PointerEventData&) override;

    void DumpState(nlohmann::json& out) const override;

    template <class V> static void Fields(V& v) {
        v("interactable", &Button::interactable);
        v("colors", &Button::colors);
        v("targetGraphic", &Button::targetGraphic);
        v("onClick", &Button::onClick);
    }

private:
    void ApplyTint();
    Graphic* Target() const;
    bool pressed_ = false;
    bool hovered_ = false;
};

} // namespace rh
