#include "ui/FindNewResourcePanelUI.h"

namespace rh {

void FindNewResourcePanelUI::OnClickOKBtn() {
    SetGoalOfCurrentTutorialStep();
}

void FindNewResourcePanelUI::SetGoalOfCurrentTutorialStep() {}

} // namespace rh
