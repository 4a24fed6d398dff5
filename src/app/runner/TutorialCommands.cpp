// The lesson as a script sees it: the current step, what it waits for and what it points at.
#include "app/runner/TutorialCommands.h"

#include "app/runner/Runner.h"
#include "core/MainRefs.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "tutorial/AbstractTutorialBlock.h"
#include "tutorial/Tutorial.h"
#include "tutorial/blocks/TipView.h"

#include <nlohmann/json.hpp>

namespace rh {
namespace {

nlohmann::json Describe(Tutorial& t) {
    nlohmann::json out;
    out["step"] = t.step;
    out["steps"] = t.GetStepsCount();
    out["active"] = t.isTutorialActive;
    AbstractTutorialBlock* block = t.CurrentBlock();
    AbstractTutorialBlockPart* part = t.GetDataBlock();
    if (!t.HasCurrentStep() || !block || !part)
        return out;
    out["tag"] = part->tag;
    out["id"] = part->id;
    out["kind"] = block->GetName();
    out["block"] = block->gameObject().Path();
    out["waitsFor"] = block->DescribeGoal(*part);
    GameObject* at = block->PointsAt(*part);
    out["pointsAt"] = at ? nlohmann::json(at->Path()) : nlohmann::json();
    // Where a tap lands on it: the centre of a screen element, a world object's point on the screen.
    Vector2 screen;
    if (at && at->activeInHierarchy() && TipView::ScreenPointOf(*at, screen))
        out["screen"] = {static_cast<int>(screen.x), static_cast<int>(screen.y)};
    GameObject* tip = block->TipShown();
    out["tip"] = tip ? nlohmann::json(tip->Path()) : nlohmann::json();
    out["tipText"] = tip ? nlohmann::json(TipView::TextOf(tip)) : nlohmann::json();
    return out;
}

bool Run(Runner& r, const std::vector<std::string>& a) {
    if (a.size() > 1 || (a.size() == 1 && a[0] != "end")) {
        r.err() << "error: tutorial takes nothing or end\n";
        return false;
    }
    Tutorial* t = SharedService<Tutorial>();
    if (!t) {
        r.err() << "error: the level has no tutorial\n";
        return false;
    }
    if (a.size() == 1) {
        // The camp's restore, which sets the step reached, comes with the scene's first frame: end the
        // lesson after it, or the restore would start it again.
        if (!t->IsStarted())
            r.engine().Frame(0.0);
        t->End();
    }
    r.out() << Describe(*t).dump() << "\n";
    return true;
}

} // namespace

void RegisterTutorialCommands() {
    Runner::AddCommand(
        "tutorial", {"tutorial [end]",
                     "prints the lesson's current step: its index, tag, kind, goal and target; end: finishes "
                     "the lesson at once",
                     Run});
}

} // namespace rh
