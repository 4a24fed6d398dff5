#include "platform/engine/EngineContext.h"

#include "platform/engine/Engine.h"
#include "platform/services/ServiceLocator.h"

#include <atomic>

namespace rh {

namespace {
// The context the thread's code reads; null: the thread's own.
thread_local EngineContext* tCurrent = nullptr;

EngineContext& ThreadContext() {
    thread_local std::shared_ptr<EngineContext> own = std::make_shared<EngineContext>(nullptr, std::nullopt);
    return *own;
}
} // namespace

EngineContext::EngineContext(Engine* engine, std::optional<std::uint64_t> seed)
    : engine_(engine), services_(std::make_unique<ServiceLocator>()),
      log_(std::make_shared<Log::Route>(engine ? Current().log_ : nullptr)),
      random_(seed ? *seed : Random::UnpredictableSeed()) {}

EngineContext::~EngineContext() {
    // Slots may refer to one another (a list of the objects another slot counts): the newest go first.
    while (!locals_.empty())
        locals_.pop_back();
    if (tCurrent == this)
        tCurrent = nullptr;
}

EngineContext& EngineContext::Current() {
    return tCurrent ? *tCurrent : ThreadContext();
}

EngineContext* EngineContext::SwapCurrent(EngineContext* context) {
    EngineContext* old = tCurrent;
    tCurrent = context;
    return old;
}

std::size_t EngineContext::NextLocalIndex() {
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

TimeState* EngineContext::SetTime(TimeState* state) {
    TimeState* old = time_ == &ownTime_ ? nullptr : time_;
    time_ = state ? state : &ownTime_;
    return old;
}

ContextScope::ContextScope(EngineContext& context) {
    if (tCurrent == &context)
        return;
    switched_ = true;
    if (tCurrent)
        previous_ = tCurrent->weak_from_this();
    tCurrent = &context;
}

ContextScope::~ContextScope() {
    if (switched_)
        tCurrent = previous_.lock().get();
}

// The engine layer's process-looking accessors all read the current context.

Engine* Engine::Current() {
    return EngineContext::Current().engine();
}

Input& Input::Main() {
    return EngineContext::Current().input();
}

ServiceLocator& Services() {
    return EngineContext::Current().services();
}

// The scene graph asks for the current game's structure epoch.
std::uint64_t GameObject::StructureEpoch() {
    return EngineContext::Current().structureEpoch;
}

void GameObject::StructureChanged() {
    ++EngineContext::Current().structureEpoch;
}

Random& Random::Global() {
    return EngineContext::Current().random();
}

namespace Log {
const std::shared_ptr<Route>& CurrentRoute() {
    return EngineContext::Current().log();
}
} // namespace Log

namespace Time {
TimeState& Current() {
    return EngineContext::Current().time();
}
TimeState* SetCurrent(TimeState* state) {
    return EngineContext::Current().SetTime(state);
}
} // namespace Time

} // namespace rh
