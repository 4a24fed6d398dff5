/*
 * Counts `seconds` down by each frame's delta time and asks for its object's destruction once, at
 * zero or below.
 */
#include "ui/BuiltPopupUI.h"

#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

namespace rh {

void BuiltPopupUI::SetMessage(const std::string& text) {
    if (Text* t = messageText.Get())
        t->SetText(text);
}

void BuiltPopupUI::Update() {
    seconds -= Time::DeltaTime();
    if (seconds <= 0.0f && !gameObject().IsDestroyRequested())
        scene().Destroy(&gameObject());
}

} // namespace rh
