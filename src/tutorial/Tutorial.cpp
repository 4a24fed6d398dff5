#include "tutorial/Tutorial.h"

#include "core/MainRefs.inl"

namespace rh {

void Tutorial::Awake() {
    AnnounceService(this);
}

void Tutorial::Start() {
    MainRefs::Start();
    // The save has restored `step` by now: a finished tutorial stays finished.
    SetTutorialActivity();
}

int Tutorial::GetStepByTag(std::string_view tag) const {
    for (size_t i = 0; i < stepTagsList.size(); ++i)
        if (stepTagsList[i] == tag)
            return static_cast<int>(i);
    return GetStepsCount();
}

bool Tutorial::HaveCurrentStepThisTag(std::string_view tag) const {
    return isTutorialActive && HasCurrentStep() && stepTagsList[static_cast<size_t>(step)] == tag;
}

void Tutorial::SetGoal() {
    if (HasCurrentStep())
        OnSetGoal.Invoke(step);
}

void Tutorial::SetGoal(GameObject* object) {
    if (HasCurrentStep())
        OnSetGoalObject.Invoke(step, object);
}

} // namespace rh
