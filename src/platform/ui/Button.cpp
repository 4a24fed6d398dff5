/*
 * Turns pointer events into a visual state and a click. The handlers record pressed and hovered,
 * state() folds them with interactable into one value, and ApplyTint writes that state's colour to
 * the target graphic. A click goes through Press, which tells the event system first, then runs
 * the authored bindings, then the code's callbacks.
 */
#include "platform/ui/Button.h"

#include "platform/reflect/TypeRegistry.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"

#include <nlohmann/json.hpp>

namespace rh {

void Button::Awake() {
    // A target that is already set wins over the graphic on this object.
    if (!targetGraphic)
        if (Graphic* g = GetComponent<Graphic>())
            targetGraphic = g->RefAs<Graphic>();
}

void Button::OnEnable() {
    ApplyTint();
}

void Button::OnDisable() {
    // Cleared so the button does not come back still looking pressed or hovered.
    pressed_ = hovered_ = false;
    ApplyTint();
}

void Button::LateUpdate() {
    // Code may flip `interactable` directly; the tint follows within the frame.
    ApplyTint();
}

Graphic* Button::Target() const {
    return targetGraphic.Get();
}

bool Button::IsInteractable() const {
    return interactable && isActiveAndEnabled();
}

void Button::SetInteractable(bool on) {
    interactable = on;
    // Hover is kept, so turning the button on again under the pointer shows it highlighted.
    if (!on)
        pressed_ = false;
    ApplyTint();
}

// The order is the priority: a button both pressed and hovered reads Pressed, and Disabled beats
// both.
SelectionState Button::state() const {
    if (!interactable)
        return SelectionState::Disabled;
    if (pressed_)
        return SelectionState::Pressed;
    if (hovered_)
        return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Button::ApplyTint() {
    Graphic* g = Target();
    if (!g)
        return;
    Color c = colors.normalColor;
    switch (state()) {
    case SelectionState::Normal:
        break;
    case SelectionState::Highlighted:
        c = colors.highlightedColor;
        break;
    case SelectionState::Pressed:
        c = colors.pressedColor;
        break;
    case SelectionState::Disabled:
        c = colors.disabledColor;
        break;
    }
    // Rewritten on every LateUpdate, so a tint set directly on the graphic does not last.
    g->tint = c * colors.colorMultiplier;
}

bool Button::Press() {
    if (!IsInteractable())
        return false;
    if (EventSystem* es = EventSystem::Of(engine()))
        es->OnButtonPressed.Invoke(*this);
    // The bindings may destroy this button: the callbacks are reached through a reference.
    Ref<Button> self = RefAs<Button>();
    MethodArg none;
    InvokeBindings(onClick, none, "button \"" + gameObject().Path() + "\"");
    // Skipped when a binding destroyed the button; the press still counts and returns true.
    if (Button* b = self.Get())
        b->OnClicked.Invoke();
    return true;
}

void Button::OnPointerDown(PointerEventData&) {
    if (!IsInteractable())
        return;
    pressed_ = true;
    ApplyTint();
}

void Button::OnPointerUp(PointerEventData&) {
    // Not gated by interactable, so a release always clears the press.
    pressed_ = false;
    ApplyTint();
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::OnPointerEnter(PointerEventData&) {
    hovered_ = true;
    ApplyTint();
}

void Button::OnPointerExit(PointerEventData&) {
    hovered_ = false;
    ApplyTint();
}

void Button::DumpState(nlohmann::json& out) const {
    // Indexed by the enum's value, so the order must match SelectionState.
    static constexpr const char* kStates[] = {"normal", "highlighted", "pressed", "disabled"};
    out["state"] = kStates[static_cast<int>(state())];
}

} // namespace rh
