#pragma once
#include "core/MainRefs.h"
#include "platform/base/Event.h"

#include <string>
#include <string_view>
#include <vector>

namespace rh {

class GameObject;

// The tutorial engine: runs the level's guided steps. The rest of the game reads how far it has come
// (`step`, `isTutorialActive`, the index of a named step) and signals the current step's block when the
// player did something.
class Tutorial : public MainRefs {
public:
    static inline ServiceSlot<Tutorial> shared;
    static constexpr int kExecutionOrder = 100; // services wake after the components they serve

    // One tag per authored step, in play order; a step without a name has an empty tag.
    std::vector<std::string> stepTagsList;
    // The step reached; the save keeps it. Equal to the number of steps when the tutorial is over.
    int step = 0;
    bool isTutorialActive = false;
    // The current step's block listens to these: SetGoal() and SetGoal(object) of the player's actions.
    Event<int> OnSetGoal;
    Event<int, GameObject*> OnSetGoalObject;

    void Awake() override;
    void Start() override;

    // The index of the first step named `tag` (case-sensitive); the number of steps when none is, so a
    // gate on a missing tag holds for the whole tutorial.
    int GetStepByTag(std::string_view tag) const;
    int GetStepsCount() const { return static_cast<int>(stepTagsList.size()); }
    bool HasCurrentStep() const { return step >= 0 && step < GetStepsCount(); }
    // False while the tutorial is not active; otherwise whether the current step is named `tag`.
    bool HaveCurrentStepThisTag(std::string_view tag) const;
    void SetTutorialActivity() { isTutorialActive = HasCurrentStep(); }
    // Signals to the current step's block; nothing happens when no step is current.
    void SetGoal();
    void SetGoal(GameObject* object);

    template <class V> static void Fields(V& v) {
        v("stepTagsList", &Tutorial::stepTagsList);
        v("step", &Tutorial::step, kFieldRuntime);
        v("isTutorialActive", &Tutorial::isTutorialActive, kFieldRuntime);
    }
};

} // namespace rh
