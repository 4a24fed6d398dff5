#pragma once
#include "platform/animation/AnimatorController.h"
#include "platform/reflect/Fields.h"
#include "platform/scene/Component.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace rh {

struct MethodArg;

// Plays one state of an authored list at a time, chosen from parameters each frame (after Update):
// 1. a fired trigger enters its state (again, if it is playing) and is consumed;
// 2. a state entered by its trigger plays its clip through once, unless its bool keeps it;
// 3. a state stays while its bool is true;
// 4. otherwise the first state whose bool is true is entered;
// 5. otherwise the default state: `defaultState`, else the first state without a condition.
// Clip time advances by the frame's delta × `speed`; crossing an event's time calls the method by name on
// every component of this object that registered it. Parameters need no declaring: setting one makes it.
class Animator : public Component {
public:
    std::vector<AnimatorState> states;
    std::string defaultState;
    float speed = 1.0f; // below zero reads as paused

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    // The state playing, or empty before the first frame / without states.
    std::string_view currentStateName() const;
    // Seconds of clip time since the state was entered (not wrapped by loops).
    double stateTime() const { return stateTime_; }

    // One frame of `dt` seconds; the animation system calls it.
    void Advance(float dt);

    void DumpState(nlohmann::json& out) const override;

    template <class V> static void Fields(V& v) {
        v("states", &Animator::states);
        v("defaultState", &Animator::defaultState);
        v("speed", &Animator::speed);
    }

private:
    void SelectState();
    void SelectStateFully();
    void Enter(int index, bool byTrigger);
    int DefaultIndex() const;
    bool BoolHolds(int index) const;
    void AdvanceClip(double delta);
    void Fire(const AnimationEvent& e);

    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, int, std::less<>> ints_;
    std::set<std::string, std::less<>> triggers_;
    int current_ = -1;
    bool enteredByTrigger_ = false;
    double stateTime_ = 0.0;
    struct Selection {
        unsigned long long boolsVersion = ~0ull;
        const void* states = nullptr;
        size_t stateCount = 0;
        int current = -1;
        bool operator==(const Selection&) const = default;
    };
    unsigned long long boolsVersion_ = 0;
    Selection lastSelection_;
};

} // namespace rh
