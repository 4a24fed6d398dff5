/*
 * Runs coroutines in slices and fires timed calls, driven by the loop. Start wraps a routine in a
 * task and resumes it at once; each wait files the suspended coroutine with its task in a waiting
 * list, and the matching Resume method takes it out and continues it. The thread-local task and
 * scheduler tell the awaiters where to file, so waits work only inside Impl::Resume. Stopping and
 * cancelling just set flags, which lets running code do either; Prune later destroys the frames,
 * and ResumeFrame erases the calls at its end.
 */
#include "platform/routines/Routine.h"

#include "platform/io/Log.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cassert>
#include <queue>

namespace rh {

struct RoutineTask : std::enable_shared_from_this<RoutineTask> {
    Routine root;
    std::shared_ptr<LifeToken> owner;
    // Only compared as an address, never dereferenced; whether the owner still lives is read from
    // the token.
    const void* ownerKey = nullptr;
    RoutineScheduler* scheduler = nullptr;
    bool stopped = false;

    // An emptied root counts as not alive, which is how entries still queued after Prune has
    // destroyed their frame are refused.
    bool Alive() const { return !stopped && owner && owner->alive && root.Valid() && !root.Done(); }
};

namespace {
// Frame times are sums of doubles (12 frames of 1/60 s fall 3e-17 short of 0.2 s): waits and calls that
// are due within this much count as due, so they land on the frame that reaches their time.
constexpr double kDueTolerance = 1e-9;

thread_local RoutineTask* gCurrent = nullptr;
thread_local RoutineScheduler* gCurrentScheduler = nullptr;

struct Entry {
    std::shared_ptr<RoutineTask> task;
    // The coroutine that waited, which may be a child and not the task's root. Its frame can
    // already be gone, so ask the task before resuming it.
    std::coroutine_handle<> handle;
};
struct TimedEntry {
    double at;
    std::uint64_t seq;
    Entry entry;
    // With std::greater the queue gives the earliest time first, and seq keeps equal times in
    // filing order: two waits due at 2.0 with seq 4 and 7 resume as 4, then 7.
    bool operator>(const TimedEntry& o) const { return at != o.at ? at > o.at : seq > o.seq; }
};
struct UntilEntry {
    Entry entry;
    std::function<bool()> predicate;
};
struct Call {
    std::shared_ptr<LifeToken> owner;
    const void* ownerKey;
    std::string name;
    double at;
    double interval;
    std::function<void()> fn;
    bool cancelled = false;
};
} // namespace

struct RoutineScheduler::Impl {
    std::vector<std::shared_ptr<RoutineTask>> tasks;
    std::priority_queue<TimedEntry, std::vector<TimedEntry>, std::greater<>> timed;
    std::priority_queue<TimedEntry, std::vector<TimedEntry>, std::greater<>> realtimeTimed;
    std::vector<Entry> nextFrame, nextFixed, endOfFrame;
    std::vector<UntilEntry> until;
    std::vector<Call> calls;
    std::uint64_t seq = 0;
    double gameTime = 0, realTime = 0;

    void Resume(const Entry& e, RoutineScheduler* self) {
        if (!e.task->Alive())
            return;
        // A routine can start another in the middle of its slice, which nests this call. Putting
        // the outer pair back lets the outer routine's next wait file itself and not the inner
        // one.
        RoutineTask* prevTask = gCurrent;
        RoutineScheduler* prevSched = gCurrentScheduler;
        gCurrent = e.task.get();
        gCurrentScheduler = self;
        e.handle.resume();
        gCurrent = prevTask;
        gCurrentScheduler = prevSched;
        Finish(*e.task);
    }
    // Looking at the root is enough: await_resume rethrows a child's error in its parent, so an
    // error nobody catches ends up here. Clearing it keeps it from being logged twice.
    void Finish(RoutineTask& t) {
        if (t.root.Valid() && t.root.Done()) {
            if (auto& err = t.root.handle().promise().error) {
                try {
                    std::rethrow_exception(err);
                } catch (const std::exception& ex) {
                    Log::Error(std::string("routine stopped by an error: ") + ex.what());
                } catch (...) {
                    Log::Error("routine stopped by an unknown error");
                }
                err = nullptr;
            }
        }
    }
    void Prune() {
        std::erase_if(tasks, [](const std::shared_ptr<RoutineTask>& t) {
            if (t->Alive())
                return false;
            t->root = Routine(); // destroys the frame and any child frames it holds
            return true;
        });
    }
};

bool RoutineHandle::IsRunning() const {
    auto t = task_.lock();
    return t && t->Alive();
}

void RoutineHandle::Stop() {
    if (auto t = task_.lock())
        t->stopped = true;
}

RoutineScheduler::RoutineScheduler() : impl_(std::make_unique<Impl>()) {}
RoutineScheduler::~RoutineScheduler() {
    Clear();
}

RoutineTask* RoutineScheduler::Current() {
    return gCurrent;
}

RoutineHandle RoutineScheduler::Start(std::shared_ptr<LifeToken> owner, Routine routine,
                                      const void* ownerKey) {
    if (!routine.Valid() || routine.Done())
        return {};
    auto task = std::make_shared<RoutineTask>();
    task->root = std::move(routine);
    task->owner = std::move(owner);
    task->ownerKey = ownerKey;
    task->scheduler = this;
    // Listed before its first slice, so StopOwnedBy can reach it even from inside that slice. With
    // a null or dead owner the slice is skipped, the handle reports not running, and the next
    // Prune drops the task.
    impl_->tasks.push_back(task);
    impl_->Resume(Entry{task, task->root.handle()}, this);
    return RoutineHandle(task);
}

// Only marks, since the caller may be one of these routines with its frame still executing. Such a
// slice runs on to its next wait and is not resumed after that.
void RoutineScheduler::StopOwnedBy(const void* ownerKey) {
    for (auto& t : impl_->tasks)
        if (t->ownerKey == ownerKey)
            t->stopped = true;
}

void RoutineScheduler::ScheduleCall(std::shared_ptr<LifeToken> owner, const void* ownerKey, std::string name,
                                    double delay, double interval, std::function<void()> fn) {
    // Measured from now, not from the last resumed frame: a call scheduled in Update would otherwise
    // fall due a frame early.
    impl_->calls.push_back(Call{std::move(owner), ownerKey, std::move(name),
                                Time::GameTime() + std::max(0.0, delay), interval, std::move(fn)});
}

void RoutineScheduler::CancelCalls(const void* ownerKey, std::string_view name) {
    for (auto& c : impl_->calls)
        if (c.ownerKey == ownerKey && (name.empty() || c.name == name))
            c.cancelled = true;
}

bool RoutineScheduler::HasCalls(const void* ownerKey, std::string_view name) const {
    for (auto& c : impl_->calls)
        if (!c.cancelled && c.owner && c.owner->alive && c.ownerKey == ownerKey &&
            (name.empty() || c.name == name))
            return true;
    return false;
}

void RoutineScheduler::ResumeFixed() {
    // A routine that waits for a fixed step again files into the emptied list, so it continues on
    // the next call and cannot keep this loop going.
    auto batch = std::move(impl_->nextFixed);
    impl_->nextFixed.clear();
    for (auto& e : batch)
        impl_->Resume(e, this);
}

void RoutineScheduler::ResumeFrame(double gameTime, double realTime) {
    Impl& m = *impl_;
    m.gameTime = gameTime;
    m.realTime = realTime;

    // Entries registered while this runs wait for the next frame: take each batch before resuming it.
    // The conditions are taken first too, so a routine that starts waiting on one during this frame has
    // been checked once (on entry) and is polled again from the next frame on.
    std::vector<Entry> batch;
    while (!m.timed.empty() && m.timed.top().at <= gameTime + kDueTolerance) {
        batch.push_back(m.timed.top().entry);
        m.timed.pop();
    }
    while (!m.realtimeTimed.empty() && m.realtimeTimed.top().at <= realTime + kDueTolerance) {
        batch.push_back(m.realtimeTimed.top().entry);
        m.realtimeTimed.pop();
    }
    auto frames = std::move(m.nextFrame);
    m.nextFrame.clear();
    batch.insert(batch.end(), frames.begin(), frames.end());
    auto polled = std::move(m.until);
    m.until.clear();
    for (auto& e : batch)
        m.Resume(e, this);

    for (auto& u : polled) {
        if (!u.entry.task->Alive())
            continue;
        bool ready = false;
        try {
            // An empty predicate throws std::bad_function_call here, so its routine is logged and
            // stopped like one whose condition failed.
            ready = u.predicate();
        } catch (const std::exception& ex) {
            Log::Error(std::string("routine condition failed: ") + ex.what());
            u.entry.task->stopped = true;
            continue;
        }
        if (ready)
            m.Resume(u.entry, this);
        else
            m.until.push_back(std::move(u));
    }

    // Timed calls due now, in the order they fall due. Each is checked again just before it runs: an
    // earlier call of this frame may have cancelled it.
    std::vector<size_t> due;
    for (size_t i = 0; i < m.calls.size(); ++i)
        if (!m.calls[i].cancelled && m.calls[i].at <= gameTime + kDueTolerance)
            due.push_back(i);
    // Stable, so calls due at the same time run in the order they were scheduled.
    std::stable_sort(due.begin(), due.end(),
                     [&](size_t a, size_t b) { return m.calls[a].at < m.calls[b].at; });
    for (size_t i : due) {
        // Calls may schedule calls (the list grows and may move, but nothing is erased before the end):
        // reach the call by index each time.
        Call* it = &m.calls[i];
        if (it->cancelled)
            continue;
        if (!it->owner || !it->owner->alive) {
            it->cancelled = true;
            continue;
        }
        // Copied because fn may schedule a call and make the vector move its elements, which would
        // leave `it` dangling and move the function while it runs.
        std::function<void()> fn = it->fn;
        std::string name = it->name;
        // The next time counts from the due time, so lateness does not add up: due at 1.0,
        // interval 0.5, run at 1.02 gives 1.5. A call runs at most once per frame, so after a long
        // gap it catches up one run per frame. A one-shot call is marked before it runs, so
        // HasCalls no longer counts it inside fn.
        if (it->interval > 0)
            it->at += it->interval;
        else
            it->cancelled = true;
        try {
            fn();
        } catch (const std::exception& ex) {
            Log::Error("timed call \"" + name + "\" failed: " + ex.what());
        } catch (...) {
            Log::Error("timed call \"" + name + "\" failed with an unknown error");
        }
    }
    std::erase_if(m.calls, [](const Call& c) { return c.cancelled || !c.owner || !c.owner->alive; });
    m.Prune();
}

void RoutineScheduler::ResumeEndOfFrame() {
    auto batch = std::move(impl_->endOfFrame);
    impl_->endOfFrame.clear();
    for (auto& e : batch)
        impl_->Resume(e, this);
    impl_->Prune();
}

size_t RoutineScheduler::RunningCount() const {
    size_t n = 0;
    for (auto& t : impl_->tasks)
        n += t->Alive() ? 1 : 0;
    return n;
}

void RoutineScheduler::Clear() {
    Impl& m = *impl_;
    // Marking every task first makes the Prune below destroy all frames, and handles kept
    // elsewhere report not running.
    for (auto& t : m.tasks)
        t->stopped = true;
    m.timed = {};
    m.realtimeTimed = {};
    m.nextFrame.clear();
    m.nextFixed.clear();
    m.endOfFrame.clear();
    m.until.clear();
    m.calls.clear();
    m.Prune();
}

namespace detail {

static std::shared_ptr<RoutineTask> CurrentTaskShared() {
    RoutineTask* t = gCurrent;
    assert(t && "a routine waited outside the scheduler");
    return t->shared_from_this();
}

// Suspends even for zero seconds, so Wait(0) still ends the slice and continues in a later
// ResumeFrame. The wait is measured from the clock now, not from the last resumed frame.
void WaitSecondsAwaiter::await_suspend(std::coroutine_handle<> h) const {
    auto& m = *gCurrentScheduler->impl_;
    auto task = CurrentTaskShared();
    if (realtime)
        m.realtimeTimed.push({Time::UnscaledTime() + seconds, ++m.seq, Entry{task, h}});
    else
        m.timed.push({Time::GameTime() + seconds, ++m.seq, Entry{task, h}});
}

void WaitFrameAwaiter::await_suspend(std::coroutine_handle<> h) const {
    auto& m = *gCurrentScheduler->impl_;
    Entry e{CurrentTaskShared(), h};
    if (kind == 0)
        m.nextFrame.push_back(e);
    else if (kind == 1)
        m.nextFixed.push_back(e);
    else
        m.endOfFrame.push_back(e);
}

// Reached only when await_ready found the predicate empty or false, so a condition that already
// holds costs no frame.
void WaitUntilAwaiter::await_suspend(std::coroutine_handle<> h) {
    auto& m = *gCurrentScheduler->impl_;
    m.until.push_back(UntilEntry{Entry{CurrentTaskShared(), h}, std::move(predicate)});
}

} // namespace detail

} // namespace rh
