#pragma once
#include "core/MainRefs.h"
#include "platform/ui/Text.h"

#include <string>

namespace rh {

// A pop-up that tells the player one thing the game could not do for them (a save that could not be
// read or written) and goes away on its button. Made by the hub (UI::ShowNotice), under its pop-ups.
class NoticePanelUI : public MainRefs {
public:
    Ref<Text> messageText;

    void SetMessage(const std::string& text);
    void OnClickOKBtn();

    template <class V> static void Fields(V& v) { v("messageText", &NoticePanelUI::messageText); }
    template <class B> static void Methods(B& b) { b("OnClickOKBtn", &NoticePanelUI::OnClickOKBtn); }
};

} // namespace rh
