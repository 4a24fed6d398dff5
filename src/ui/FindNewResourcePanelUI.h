#pragma once
#include "core/MainRefs.h"

namespace rh {

// The OK button of the tutorial pop-up that announces a new resource: it tells the current tutorial
// step that the player has seen it.
class FindNewResourcePanelUI : public MainRefs {
public:
    void OnClickOKBtn();

    template <class B> static void Methods(B& b) { b("OnClickOKBtn", &FindNewResourcePanelUI::OnClickOKBtn); }
};

} // namespace rh
