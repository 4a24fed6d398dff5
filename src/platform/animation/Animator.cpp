/*
 * Chooses one state per animator from its bools and triggers, runs a clock through that state's
 * clip and calls component methods for the events the clock passes. AnimationSystem::Frame calls
 * Advance on the active animators; Advance settles the state first, then AdvanceClip gathers the
 * due events and Fire delivers them. Setters only record values, so a change shows at the next
 * Advance. Floats and integers are stored and read back but play no part in the choice.
 */
#include "platform/animation/Animator.h"

#include "platform/animation/AnimationSystem.h"
#include "platform/io/Log.h"
#include "platform/reflect/TypeRegistry.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace rh {

namespace {
// The maps compare with std::less<>, so a string_view is found without building a std::string.
// Reading an unknown name adds no entry.
template <class M, class T> T Lookup(const M& map, std::string_view name, T fallback) {
    auto it = map.find(name);
    return it != map.end() ? it->second : fallback;
}
// True when the stored value changed.
template <class M, class T> bool Store(M& map, std::string_view name, T value) {
    auto it = map.find(name);
    // A first store counts as a change even if the value equals the getter's fallback.
    if (it == map.end()) {
        map.emplace(std::string(name), value);
        return true;
    }
    if (it->second == value)
        return false;
    it->second = value;
    return true;
}
// A dt spike over a very short looping clip could otherwise spin for a long time.
constexpr long long kMaxLoopsPerFrame = 1000;
} // namespace

void Animator::SetBool(std::string_view name, bool value) {
    // Setting the same value each frame leaves the version alone, which keeps SelectState's
    // shortcut usable.
    if (Store(bools_, name, value))
        ++boolsVersion_;
}
bool Animator::GetBool(std::string_view name) const {
    return Lookup(bools_, name, false);
}
void Animator::SetFloat(std::string_view name, float value) {
    Store(floats_, name, value);
}
float Animator::GetFloat(std::string_view name) const {
    return Lookup(floats_, name, 0.0f);
}
void Animator::SetInteger(std::string_view name, int value) {
    Store(ints_, name, value);
}
int Animator::GetInteger(std::string_view name) const {
    return Lookup(ints_, name, 0);
}
void Animator::SetTrigger(std::string_view name) {
    // A trigger set twice before it is consumed still counts once.
    triggers_.emplace(name);
}
void Animator::ResetTrigger(std::string_view name) {
    if (auto it = triggers_.find(name); it != triggers_.end())
        triggers_.erase(it);
}
bool Animator::IsTriggerSet(std::string_view name) const {
    return triggers_.find(name) != triggers_.end();
}

std::string_view Animator::currentStateName() const {
    // The range check covers a list shortened since the last selection. The view points into the
    // state's own name, so it must not outlive a change to the list.
    return current_ >= 0 && current_ < static_cast<int>(states.size())
               ? std::string_view(states[current_].name)
               : std::string_view();
}

int Animator::DefaultIndex() const {
    // Once `defaultState` is given only a matching name counts; a name that no state has yields
    // -1, not the first unconditional state.
    for (size_t i = 0; i < states.size(); ++i)
        if (!defaultState.empty() ? states[i].name == defaultState : states[i].when.empty())
            return static_cast<int>(i);
    return -1;
}

bool Animator::BoolHolds(int index) const {
    const auto& name = states[index].when.boolName;
    return !name.empty() && GetBool(name);
}

void Animator::Enter(int index, bool byTrigger) {
    current_ = index;
    enteredByTrigger_ = byTrigger;
    // Restarting the clock makes a repeated trigger replay the clip, including events at time
    // zero.
    stateTime_ = 0.0;
}

void Animator::SelectState() {
    if (current_ >= static_cast<int>(states.size()))
        current_ = -1; // the list was replaced
    // With no trigger waiting, no bool changed and no triggered clip still running, the choice below
    // gives the state we are in; a camp of survivors asks this every frame.
    const Selection now{boolsVersion_, states.data(), states.size(), current_};
    // enteredByTrigger_ is tested separately because a triggered state ends by elapsed time, which
    // Selection does not record.
    if (triggers_.empty() && !enteredByTrigger_ && now == lastSelection_)
        return;
    SelectStateFully();
    // Built afresh because current_ may just have moved; storing `now` would force another full
    // selection next frame.
    lastSelection_ = {boolsVersion_, states.data(), states.size(), current_};
}

void Animator::SelectStateFully() {
    // List order decides between triggers. The first match returns, so a second, different trigger
    // stays set for a later frame.
    for (size_t i = 0; i < states.size(); ++i) {
        const auto& trigger = states[i].when.triggerName;
        if (!trigger.empty() && IsTriggerSet(trigger)) {
            ResetTrigger(trigger);
            Enter(static_cast<int>(i), true);
            return;
        }
    }
    if (current_ >= 0) {
        if (BoolHolds(current_))
            return;
        // The clock does not wrap, so this allows one pass even of a looping clip: with length 2,
        // a time of 1.9 keeps the state and 2.0 releases it.
        if (enteredByTrigger_ && stateTime_ < states[current_].clip.length)
            return;
    }
    for (size_t i = 0; i < states.size(); ++i)
        if (BoolHolds(static_cast<int>(i))) {
            Enter(static_cast<int>(i), false);
            return;
        }
    int d = DefaultIndex();
    // A default state already playing keeps its clock. If it was entered by a trigger it is
    // entered again, which restarts it and clears the flag.
    if (d != current_ || enteredByTrigger_) {
        if (d >= 0)
            Enter(d, false);
        else
            current_ = -1;
    }
}

void Animator::Advance(float dt) {
    SelectState();
    if (current_ < 0)
        return;
    // A zero delta skips AdvanceClip, so events at time zero wait until the clock really moves.
    double delta = static_cast<double>(dt) * std::max(speed, 0.0f);
    if (delta > 0.0)
        AdvanceClip(delta);
}

void Animator::AdvanceClip(double delta) {
    const AnimationClipData& clip = states[current_].clip;
    const double prev = stateTime_;
    const double next = prev + delta;
    // Stored before any event fires, so a receiver that asks for stateTime() sees the end of this
    // step.
    stateTime_ = next;
    if (clip.events.empty())
        return;
    const double len = clip.length;
    auto at = [len](const AnimationEvent& e) {
        return std::clamp(static_cast<double>(e.time), 0.0, std::max(len, 0.0));
    };

    // The events due this frame, in clip order and then authored order; copied before the first call
    // because a receiver may change the state list.
    std::vector<std::pair<double, const AnimationEvent*>> due;
    if (len <= 0.0) {
        // A clip without length fires all its events together on its first step; afterwards prev
        // is above zero.
        if (prev == 0.0)
            for (const auto& e : clip.events)
                due.emplace_back(0.0, &e);
    } else if (!clip.loop) {
        // [prev, next), and the clip's very end once when playback reaches it.
        if (prev < len)
            for (const auto& e : clip.events) {
                double t = at(e);
                // With length 1, prev 0.9 and next 1.0, an event at 1.0 fails `t < next` but
                // passes through `next >= len`. The following frame starts at 1.0 and is stopped
                // by `prev < len`, so it does not fire twice.
                if (t >= prev && (t < next || next >= len))
                    due.emplace_back(t, &e);
            }
    } else {
        // For length 0.5, prev 0.4 and next 1.2, k runs from 0 to 2. An event at 0.25 then falls
        // at 0.25, 0.75 and 1.25, and only 0.75 is due.
        long long first = static_cast<long long>(std::floor(prev / len));
        // Loops past the cap are skipped, not postponed, since stateTime_ has already moved on to
        // next.
        long long last = std::min(static_cast<long long>(std::floor(next / len)), first + kMaxLoopsPerFrame);
        for (long long k = first; k <= last; ++k)
            for (const auto& e : clip.events) {
                double t = static_cast<double>(k) * len + at(e);
                if (t >= prev && t < next)
                    due.emplace_back(t, &e);
            }
    }
    if (due.empty())
        return;
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<AnimationEvent> fire;
    fire.reserve(due.size());
    for (const auto& d : due)
        fire.push_back(*d.second);
    for (const auto& e : fire)
        Fire(e);
}

void Animator::Fire(const AnimationEvent& e) {
    // An authored zero or empty string cannot be told from an unset parameter; with none set, the
    // method gets a default MethodArg.
    MethodArg arg;
    if (!e.stringParameter.empty())
        arg.value = e.stringParameter;
    else if (e.floatParameter != 0.0f)
        arg.value = e.floatParameter;
    else if (e.intParameter != 0)
        arg.value = e.intParameter;

    // Receivers may add or destroy components: call through references taken before the first call.
    std::vector<std::pair<Ref<Component>, const MethodInfo*>> receivers;
    for (const auto& c : gameObject().Components())
        if (!c->IsDestroyRequested() && c->type())
            if (const MethodInfo* m = c->type()->FindMethod(e.function))
                receivers.emplace_back(Ref<Component>(c.get(), c->LifeTokenPtr()), m);
    if (receivers.empty()) {
        Log::Error("Animation event \"" + e.function + "\" on \"" + name() + "\" has no receiver");
        return;
    }
    // Each reference is checked just before its call, because an earlier receiver may have
    // destroyed a later one.
    for (auto& [ref, method] : receivers)
        if (Component* c = ref.Get())
            method->call(*c, arg);
}

void Animator::DumpState(nlohmann::json& out) const {
    out["state"] = std::string(currentStateName());
    out["stateTime"] = stateTime_;
    // Starting from an object makes an animator without bools dump {} instead of null.
    nlohmann::json b = nlohmann::json::object();
    for (const auto& [k, v] : bools_)
        b[k] = v;
    out["bools"] = b;
}

void AnimationSystem::Frame(Engine& engine) {
    // Read once, so all animators advance by the same delta whatever an event handler does to the
    // time.
    const float dt = engine.time().deltaTime;
    for (Animator* a : engine.scene().FindObjectsOfType<Animator>())
        if (a->isActiveAndEnabled())
            a->Advance(dt);
}

} // namespace rh
