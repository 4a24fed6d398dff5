#pragma once
#include "platform/base/Ref.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rh {

class Component;
class RoutineScheduler;
struct RoutineTask;

// A resumable routine: a C++20 coroutine that waits with
//   co_await Wait(seconds);       // scaled game time
//   co_await WaitRealtime(seconds);
//   co_await WaitFrame();         // the next frame
//   co_await WaitFixed();         // the next fixed step
//   co_await WaitEndOfFrame();    // after this frame's render
//   co_await WaitUntil(pred);     // polled once per frame
//   co_await WaitFor(operation);  // an AsyncOperation, polled once per frame
//   co_await OtherRoutine();      // runs the child to completion
// A routine is started on a component (Component::StartRoutine) and runs on the main thread between
// ticks; it stops, wherever it waits, when that component's object is destroyed.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto c = h.promise().continuation;
                return c ? c : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_)
                h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() {
        if (h_)
            h_.destroy();
    }

    bool Valid() const { return static_cast<bool>(h_); }
    bool Done() const { return !h_ || h_.done(); }
    Handle handle() const { return h_; }

    // Awaiting a routine runs it as a child and resumes the parent when it ends.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
        h_.promise().continuation = parent;
        return h_;
    }
    void await_resume() const {
        if (h_ && h_.promise().error)
            std::rethrow_exception(h_.promise().error);
    }

private:
    Handle h_;
};

// Something that finishes later (a scene load, a navigation build). Polled on the main thread.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    virtual bool IsDone() const = 0;
    virtual float Progress() const { return IsDone() ? 1.0f : 0.0f; }
};

// A handle to a started routine: tells whether it still runs and can stop it.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineTask> t) : task_(std::move(t)) {}
    bool IsRunning() const;
    void Stop();

private:
    std::weak_ptr<RoutineTask> task_;
};

namespace detail {
struct WaitSecondsAwaiter {
    double seconds;
    bool realtime;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};
struct WaitFrameAwaiter {
    int kind; // 0 frame, 1 fixed, 2 end of frame
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};
struct WaitUntilAwaiter {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate && predicate(); }
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() const noexcept {}
};
} // namespace detail

inline detail::WaitSecondsAwaiter Wait(double seconds) {
    return {seconds, false};
}
inline detail::WaitSecondsAwaiter WaitRealtime(double seconds) {
    return {seconds, true};
}
inline detail::WaitFrameAwaiter WaitFrame() {
    return {0};
}
inline detail::WaitFrameAwaiter WaitFixed() {
    return {1};
}
inline detail::WaitFrameAwaiter WaitEndOfFrame() {
    return {2};
}
inline detail::WaitUntilAwaiter WaitUntil(std::function<bool()> predicate) {
    return {std::move(predicate)};
}
inline detail::WaitUntilAwaiter WaitFor(std::shared_ptr<AsyncOperation> op) {
    return {[op = std::move(op)] { return !op || op->IsDone(); }};
}

// Runs routines and timed calls. Every entry belongs to an owner (a liveness token): entries of a dead
// owner are dropped, never resumed.
class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Starts `routine` now: it runs until its first wait before this returns.
    RoutineHandle Start(std::shared_ptr<LifeToken> owner, Routine routine, const void* ownerKey = nullptr);
    void StopOwnedBy(const void* ownerKey);

    // A named call after `delay` seconds (repeating every `interval` seconds when interval > 0).
    void ScheduleCall(std::shared_ptr<LifeToken> owner, const void* ownerKey, std::string name, double delay,
                      double interval, std::function<void()> fn);
    void CancelCalls(const void* ownerKey, std::string_view name = {});
    bool HasCalls(const void* ownerKey, std::string_view name = {}) const;

    // The loop calls these with the current game time (scaled) and real time.
    void ResumeFixed();
    void ResumeFrame(double gameTime, double realTime);
    void ResumeEndOfFrame();

    size_t RunningCount() const;
    void Clear();

    // Used by the awaiters: the routine being resumed right now.
    static RoutineTask* Current();

private:
    friend struct detail::WaitSecondsAwaiter;
    friend struct detail::WaitFrameAwaiter;
    friend struct detail::WaitUntilAwaiter;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace rh
