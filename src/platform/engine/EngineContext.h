#pragma once
#include "platform/input/Input.h"
#include "platform/io/Log.h"
#include "platform/services/Random.h"
#include "platform/time/Time.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace rh {

class Engine;
class ServiceLocator;

// What one running game owns that its code reaches without being handed it: the loop's time, the input
// the window feeds, the outside services, the log's route, the random numbers, and slots for the single
// instances of the layers above (the game's services, for one). Every Engine owns one.
// Code finds it as its thread's current context: an engine makes its own current while it runs a frame,
// loads a scene, copies a template or tears down, and between frames the newest engine made on a thread
// stays current there. So two engines can play side by side on one thread, or at once on two, and
// nothing one of them does reaches the other.
//
// A thread with no engine has a context of its own, made when first asked for, which is where pieces
// tested or used without an engine keep their state.
class EngineContext : public std::enable_shared_from_this<EngineContext> {
public:
    // `engine` null: a thread's own context. An engine's context is made on the thread that makes the
    // engine, and its log route goes on to that thread's current one. `seed` seeds the random numbers;
    // without one they are seeded unpredictably.
    EngineContext(Engine* engine, std::optional<std::uint64_t> seed);
    ~EngineContext();
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

    // The calling thread's current context.
    static EngineContext& Current();

    Engine* engine() const { return engine_; }

    // The time Time:: reads: the context's own unless a test installed another.
    TimeState& time() { return *time_; }
    TimeState& ownTime() { return ownTime_; }
    // Installs `state` as the time read here (nullptr: the context's own); returns the previous one, or
    // nullptr when that was the context's own.
    TimeState* SetTime(TimeState* state);

    // What the window feeds and the game reads (Input::Main()).
    Input& input() { return input_; }
    // The outside services (Services()): null objects until the game installs real ones.
    ServiceLocator& services() { return *services_; }
    // Where Log:: lines go; an engine's route ends in the route of the context it was made in.
    const std::shared_ptr<Log::Route>& log() const { return log_; }
    // Random::Global(): one generator per game, so a seed gives the same game beside any other.
    Random& random() { return random_; }

    // Counts changes to the structure of the game's objects (GameObject::StructureChanged()).
    std::uint64_t structureEpoch = 0;

    // State a layer above keeps once per game, made on first use: `T` is a type of that layer's own (so
    // two layers never share a slot), default-constructible. Lives as long as the context.
    template <class T> T& Local();

private:
    friend class ContextScope;
    friend class Engine;
    struct LocalBase {
        virtual ~LocalBase() = default;
    };
    template <class T> struct LocalCell final : LocalBase { T value{}; };
    // One number per type asked for, the same in every context: an index into `locals_`.
    static std::size_t NextLocalIndex();
    template <class T> static std::size_t LocalIndex() {
        static const std::size_t index = NextLocalIndex();
        return index;
    }
    static EngineContext* SwapCurrent(EngineContext* context);

    Engine* engine_;
    TimeState ownTime_;
    TimeState* time_ = &ownTime_;
    Input input_;
    std::unique_ptr<ServiceLocator> services_;
    std::shared_ptr<Log::Route> log_;
    Random random_;
    std::vector<std::unique_ptr<LocalBase>> locals_;
};

template <class T> T& EngineContext::Local() {
    const std::size_t i = LocalIndex<T>();
    if (i >= locals_.size())
        locals_.resize(i + 1);
    if (!locals_[i])
        locals_[i] = std::make_unique<LocalCell<T>>();
    return static_cast<LocalCell<T>&>(*locals_[i]).value;
}

// Makes `context` its thread's current one until the scope ends.
class ContextScope {
public:
    explicit ContextScope(EngineContext& context);
    ~ContextScope();
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

private:
    bool switched_ = false;
    std::weak_ptr<EngineContext> previous_; // empty: the thread's own context was current
};

} // namespace rh
