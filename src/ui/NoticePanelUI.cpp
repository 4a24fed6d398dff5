/*
 * Shows one message and destroys its own object when the button is clicked.
 */
#include "ui/NoticePanelUI.h"

#include "platform/scene/Scene.h"

namespace rh {

void NoticePanelUI::SetMessage(const std::string& text) {
    if (Text* t = messageText.Get())
        t->SetText(text);
}

void NoticePanelUI::OnClickOKBtn() {
    scene().Destroy(&gameObject());
}

} // namespace rh
