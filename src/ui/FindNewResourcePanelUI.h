#pragma once
#include "core/MainRefs.h"

namespace rh {

// The OK button of the tutorial pop-up that announces a new resource: it tells the current tutorial
// step that the player has seen it.
class FindNewResourcePanelUI : public MainRefs {
public:
    void OnClickOKBtn();

    template <class B> static void Methods(B& b) { b("OnClickOKBtn", &FindNewResourcePanelUI::OnClickOKBtn); }

private:
    // The tutorial has no steps yet, so there is no step to tell; this is where the pop-up's step will
    // hear of the press once steps exist.
    void SetGoalOfCurrentTutorialStep();
};

} // namespace rh
