#include "app/runner/LessonPolicy.h"

#include "app/runner/Runner.h"
#include "core/MainRefs.h"
#include "economy/ILootContainer.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "tutorial/AbstractTutorialBlock.h"
#include "tutorial/Tutorial.h"
#include "tutorial/blocks/TutorialWaitBlocks.h"

#include <sstream>

namespace rh {
namespace {

// Runs one runner command; the line it printed or the error it gave, for the bot's log.
std::string Do(Runner& r, const std::string& line) {
    std::ostringstream out, err;
    const bool ok = r.Execute(line, out, err);
    return "bot: lesson: " + line +
           (ok ? "" : " (failed: " + err.str().substr(0, err.str().find('\n')) + ")");
}

std::string Quote(const std::string& path) {
    return "\"" + path + "\"";
}

} // namespace

bool LessonPlaying() {
    const Tutorial* t = SharedService<Tutorial>();
    return t && t->isTutorialActive && t->HasCurrentStep();
}

std::string AnswerLessonStep(Runner& runner) {
    Tutorial* t = SharedService<Tutorial>();
    if (!LessonPlaying())
        return {};
    AbstractTutorialBlock* block = t->CurrentBlock();
    AbstractTutorialBlockPart* part = t->GetDataBlock();
    if (!block || !part)
        return {};
    const std::string kind = block->GetName();
    if (kind == "ShowTipClickAnywhere")
        return Do(runner, "tap-screen 10 10");
    // A container the step waits to see open: the loot panel's open button, once.
    if (kind == "DelayForLootContainerHacked") {
        GameObject* o = block->PointsAt(*part);
        ILootContainer* c = LootContainerOf(o);
        if (c && !c->IsHacked() && !c->IsInHackProcess())
            return Do(runner, "open " + Quote(o->Path()));
        return {};
    }
    // A camera step moves the camera itself; what it looks at is not for tapping.
    if (kind.rfind("Camera", 0) == 0)
        return {};
    GameObject* target = block->PointsAt(*part);
    if (!target || !target->activeInHierarchy())
        return {};
    if (RectTransform::Of(*target))
        return Do(runner, "click " + Quote(target->Path()));
    return Do(runner, "tap " + Quote(target->Path()));
}

} // namespace rh
