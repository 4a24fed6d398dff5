#pragma once
#include "core/MainRefs.h"
#include "platform/base/Event.h"
#include "platform/base/Ref.h"

#include <string>
#include <string_view>
#include <vector>

namespace rh {

class AbstractTutorialBlock;
struct AbstractTutorialBlockPart;
class GameObject;
class ReadContext;

// One step of the lesson: the block that plays it and the id of its part in that block's list.
struct StepData {
    Ref<AbstractTutorialBlock> tutorialBlock;
    int id = 0;

    template <class V> static void Fields(V& v) {
        v("tutorialBlock", &StepData::tutorialBlock, kFieldRequired);
        v("id", &StepData::id, kFieldRequired);
    }
};

// The tutorial engine: plays the level's authored steps in order, asking the current step's block every
// frame whether its goal is reached. The rest of the game reads how far it has come (`step`,
// `isTutorialActive`, the index of a named step) and signals the current step's block when the player
// did something.
class Tutorial : public MainRefs {
public:
    static inline ServiceSlot<Tutorial> shared;
    static constexpr int kExecutionOrder = 100; // services wake after the components they serve
    // A step whose part is missing, or whose tip has nothing to point at, is passed after this long so
    // that a content mistake never locks the player out of the buttons gated on later steps.
    static constexpr float kStuckStepSeconds = 10.0f;

    std::vector<StepData> stepDatasList;
    // The step reached; the save keeps it. Equal to the number of steps when the tutorial is over.
    int step = 0;
    bool isTutorialActive = false;

    Event<int> OnStepStart;    // after a step was started by StartStep
    Event<int> OnStepComplete; // a step's goal was reached (after a jump: the step before the target)
    Event<> OnTutorialComplete;
    // Every signal that reached the current step, with the step's index: for the runner and the tests.
    Event<int> OnSetGoal;
    Event<int, GameObject*> OnSetGoalObject;

    void Awake() override;
    void Start() override;
    void Update() override;

    void StartStep(int n);
    // Ends the lesson at once, as if the player had played it through: for tools and test set-ups.
    void End();
    // The index of the first step named `tag` (case-sensitive); the number of steps when none is, so a
    // gate on a missing tag holds for the whole tutorial.
    int GetStepByTag(std::string_view tag);
    int GetStepByTag(std::string_view tag) const { return const_cast<Tutorial*>(this)->GetStepByTag(tag); }
    int GetStepsCount() const { return static_cast<int>(stepDatasList.size()); }
    bool HasCurrentStep() const { return step >= 0 && step < GetStepsCount(); }
    const StepData* GetCurrentStepData() const;
    // The part of the current step; none past the end or when the step's id names no part of its block.
    AbstractTutorialBlockPart* GetDataBlock();
    AbstractTutorialBlock* CurrentBlock() const;
    // False while the tutorial is not active; otherwise whether the current step is named `tag`.
    bool HaveCurrentStepThisTag(std::string_view tag);
    bool HaveCurrentStepThisTag(std::string_view tag) const {
        return const_cast<Tutorial*>(this)->HaveCurrentStepThisTag(tag);
    }
    bool CheckActiveTutorialBlock(const AbstractTutorialBlock* block) const;
    void SetTutorialActivity() { isTutorialActive = step < GetStepsCount(); }
    // Signals to the current step's block; nothing happens when no step is current.
    void SetGoal();
    void SetGoal(GameObject* object);
    // The step to resume from a save taken on `saved`: one earlier when that step is a hint that needs
    // the panel its previous step opened, never below 0.
    int StepToResume(int saved);
    // How long the current step has been playing, in game seconds.
    float StepAge() const { return stepAge_; }

    // Reports, after a scene was read, every step whose id names no part of its block.
    void CheckAuthored(ReadContext& ctx) const;

    template <class V> static void Fields(V& v) {
        v("stepDatasList", &Tutorial::stepDatasList);
        v("step", &Tutorial::step, kFieldRuntime);
        v("isTutorialActive", &Tutorial::isTutorialActive, kFieldRuntime);
    }

private:
    AbstractTutorialBlockPart* PartOf(int index);
    // Starts step n's block, or passes a step that cannot be played; false when it was passed.
    bool Begin(int n);

    float stepAge_ = 0.0f;
};

} // namespace rh
