#pragma once
#include "platform/reflect/Fields.h"

#include <string>
#include <vector>

namespace rh {

// A named moment in a clip: the method `function` of the object's components is called when playback
// crosses `time`, once per loop. The first parameter given (string, float, int, in that order) is
// passed to methods that take one.
struct AnimationEvent {
    float time = 0.0f;
    std::string function;
    std::string stringParameter;
    float floatParameter = 0.0f;
    int intParameter = 0;

    template <class V> static void Fields(V& v) {
        v("time", &AnimationEvent::time);
        v("function", &AnimationEvent::function);
        v("stringParameter", &AnimationEvent::stringParameter);
        v("floatParameter", &AnimationEvent::floatParameter);
        v("intParameter", &AnimationEvent::intParameter);
    }
};

struct AnimationClipData {
    float length = 1.0f; // seconds at speed 1
    bool loop = false;
    std::vector<AnimationEvent> events;

    template <class V> static void Fields(V& v) {
        v("length", &AnimationClipData::length);
        v("loop", &AnimationClipData::loop);
        v("events", &AnimationClipData::events);
    }
};

// When a state is entered: while the bool parameter is true, or when the trigger fires.
struct AnimatorCondition {
    std::string boolName;
    std::string triggerName;

    bool empty() const { return boolName.empty() && triggerName.empty(); }

    template <class V> static void Fields(V& v) {
        v("bool", &AnimatorCondition::boolName);
        v("trigger", &AnimatorCondition::triggerName);
    }
};

struct AnimatorState {
    std::string name;
    AnimationClipData clip;
    AnimatorCondition when;

    template <class V> static void Fields(V& v) {
        v("name", &AnimatorState::name, kFieldRequired);
        v("clip", &AnimatorState::clip);
        v("when", &AnimatorState::when);
    }
};

} // namespace rh
