#include "ui/FindNewResourcePanelUI.h"

#include "tutorial/Tutorial.h"

namespace rh {

void FindNewResourcePanelUI::OnClickOKBtn() {
    if (!AllRefsSet())
        SetRefs();
    // The tutorial passes the goal on only while a step is current.
    if (Tutorial* t = Get<Tutorial>())
        t->SetGoal();
}

} // namespace rh
