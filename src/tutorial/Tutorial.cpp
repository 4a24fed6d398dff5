/*
 * Plays the lesson as an index into stepDatasList, where an index equal to the list's size means
 * it is over. Update polls the current block, and once the goal is reached it announces completion
 * and calls StartStep for the next index. StartStep skips steps that Begin cannot play and ends
 * the tutorial past the last one. Parts are looked up afresh through PartOf each time, so a block
 * that disappears is noticed instead of being used.
 */
#include "tutorial/Tutorial.h"

#include "core/MainRefs.inl"
#include "platform/io/Log.h"
#include "platform/reflect/ReadContext.h"
#include "platform/time/Time.h"
#include "tutorial/AbstractTutorialBlock.h"

#include <algorithm>

namespace rh {

void Tutorial::Awake() {
    AnnounceService(this);
}

void Tutorial::Start() {
    MainRefs::Start();
    // The save has restored `step` by now: a finished tutorial stays finished. The first step is not
    // announced through OnStepStart: nothing was started, the camp was only opened again.
    SetTutorialActivity();
    if (HasCurrentStep())
        Begin(step);
}

AbstractTutorialBlockPart* Tutorial::PartOf(int index) {
    if (index < 0 || index >= GetStepsCount())
        return nullptr;
    const StepData& s = stepDatasList[static_cast<size_t>(index)];
    AbstractTutorialBlock* block = s.tutorialBlock.Get();
    return block ? block->GetBlockPart(s.id) : nullptr;
}

// Needs n in range and `step` already equal to n: the list is indexed unchecked, and the block
// comes from CurrentBlock, which reads `step`.
bool Tutorial::Begin(int n) {
    stepAge_ = 0.0f;
    AbstractTutorialBlockPart* part = PartOf(n);
    if (!part) {
        const StepData& s = stepDatasList[static_cast<size_t>(n)];
        Log::Error("Tutorial: step " + std::to_string(n) + " cannot be played: " +
                   (s.tutorialBlock ? "its block has no part with id " + std::to_string(s.id)
                                    : std::string("its block is gone")) +
                   "; it is passed");
        return false;
    }
    CurrentBlock()->OnStepStartProcedure(*part);
    return true;
}

void Tutorial::StartStep(int n) {
    // A run of unplayable steps is passed in one go, each reported; the loop ends past the last step.
    for (;;) {
        step = n;
        if (step < 0)
            step = 0;
        if (step >= GetStepsCount()) {
            isTutorialActive = false;
            OnTutorialComplete.Invoke();
            return;
        }
        if (Begin(step))
            break;
        // A passed step is reported as complete without ever being announced through OnStepStart.
        OnStepComplete.Invoke(step);
        n = step + 1;
    }
    OnStepStart.Invoke(step);
}

// The current step is taken down first, then it and all later playable steps leave their effects.
// At step 3 of 6, step 3 is abandoned, 3, 4 and 5 leave behind, and StartStep(6) finishes the
// lesson.
void Tutorial::End() {
    if (AbstractTutorialBlock* b = CurrentBlock(); b && GetDataBlock())
        b->Abandon();
    for (int i = std::max(step, 0); i < GetStepsCount(); ++i)
        if (AbstractTutorialBlockPart* p = PartOf(i))
            stepDatasList[static_cast<size_t>(i)].tutorialBlock->LeaveBehind(*p);
    StartStep(GetStepsCount());
}

void Tutorial::Update() {
    if (!HasCurrentStep())
        return;
    stepAge_ += Time::DeltaTime();
    AbstractTutorialBlockPart* part = PartOf(step);
    if (!part) {
        // The step lost its part while it played (the block went with its object): move past it.
        Log::Error("Tutorial: step " + std::to_string(step) + " lost its block; it is passed");
        OnStepComplete.Invoke(step);
        StartStep(step + 1);
        return;
    }
    if (!CurrentBlock()->IsGoalReached(*part))
        return;
    // A jump has moved `step` to just before its target by now.
    OnStepComplete.Invoke(step);
    // `step` is read again here because IsGoalReached may have changed it: a jump to step 7 leaves
    // 6, so 6 is reported complete and 7 starts.
    StartStep(step + 1);
}

// Steps without a playable part are skipped, as their tag cannot be read.
int Tutorial::GetStepByTag(std::string_view tag) {
    for (int i = 0; i < GetStepsCount(); ++i)
        if (AbstractTutorialBlockPart* p = PartOf(i); p && p->IsTagExist(tag))
            return i;
    return GetStepsCount();
}

const StepData* Tutorial::GetCurrentStepData() const {
    return HasCurrentStep() ? &stepDatasList[static_cast<size_t>(step)] : nullptr;
}

AbstractTutorialBlockPart* Tutorial::GetDataBlock() {
    return PartOf(step);
}

AbstractTutorialBlock* Tutorial::CurrentBlock() const {
    const StepData* s = GetCurrentStepData();
    return s ? s->tutorialBlock.Get() : nullptr;
}

bool Tutorial::HaveCurrentStepThisTag(std::string_view tag) {
    if (!isTutorialActive)
        return false;
    AbstractTutorialBlockPart* p = GetDataBlock();
    return p && p->tag == tag;
}

// The null check matters once the lesson is over: CurrentBlock is then null and would equal a null
// argument.
bool Tutorial::CheckActiveTutorialBlock(const AbstractTutorialBlock* block) const {
    return block && CurrentBlock() == block;
}

void Tutorial::SetGoal() {
    if (!HasCurrentStep())
        return;
    // Listeners hear the signal before the block does. The block is fetched afterwards, so if a
    // listener changes the step, the new step's block receives the signal.
    OnSetGoal.Invoke(step);
    if (AbstractTutorialBlock* b = CurrentBlock())
        b->SetGoal();
}

void Tutorial::SetGoal(GameObject* object) {
    if (!HasCurrentStep())
        return;
    OnSetGoalObject.Invoke(step, object);
    if (AbstractTutorialBlock* b = CurrentBlock())
        b->SetGoal(object);
}

int Tutorial::StepToResume(int saved) {
    if (saved < 0)
        return 0;
    // The last step is never moved back. With 10 steps, a hint saved at 4 resumes at 3 and one
    // saved at 9 stays at 9; a finished 10 also stays.
    if (saved < GetStepsCount() - 1 && PartOf(saved)) {
        const AbstractTutorialBlock* block = stepDatasList[static_cast<size_t>(saved)].tutorialBlock.Get();
        if (block->NeedsThePanelOfThePreviousStep())
            return saved > 0 ? saved - 1 : 0;
    }
    return saved;
}

void Tutorial::CheckAuthored(ReadContext& ctx) const {
    const std::string at = ctx.Pointer();
    for (size_t i = 0; i < stepDatasList.size(); ++i) {
        const StepData& s = stepDatasList[i];
        AbstractTutorialBlock* block = s.tutorialBlock.Get();
        // A step whose block reference is empty is not reported here; only an id that its existing
        // block lacks is.
        if (block && !block->GetBlockPart(s.id))
            ctx.ErrorAt(at + "/stepDatasList/" + std::to_string(i) + "/id",
                        "step " + std::to_string(i) + " names part " + std::to_string(s.id) +
                            ", which its block \"" + block->gameObject().name() + "\" does not have");
    }
}

} // namespace rh
