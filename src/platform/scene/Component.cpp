/*
 * Connects a component to its object, scene and scheduler. Most calls forward through owner_, so
 * they need an owner, and routines and timed calls also need a scene that has a scheduler. Both
 * are filed with the component's life token, which ends them when it dies, and with `this` as the
 * key for stopping or querying them.
 */
#include "platform/scene/Component.h"

#include "platform/io/Log.h"
#include "platform/routines/Routine.h"
#include "platform/scene/ComponentTypeLookup.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

#include <cassert>

namespace rh {

namespace {
RoutineScheduler& RoutinesOf(const Component& c) {
    RoutineScheduler* routines = c.scene().routines();
    assert(routines && "component's scene has no routine scheduler");
    return *routines;
}
} // namespace

Component::~Component() = default;

Transform& Component::transform() const {
    return owner_->transform();
}
const std::string& Component::name() const {
    return owner_->name();
}

Scene& Component::scene() const {
    assert(owner_->scene() && "component is not in a scene");
    return *owner_->scene();
}

Engine& Component::engine() const {
    assert(owner_->scene() && owner_->scene()->engine() && "component has no engine");
    return *owner_->scene()->engine();
}

std::string_view Component::TypeName() const {
    return ComponentTypeName(type_);
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on)
        return;
    enabled_ = on;
    // Without a scene, during loading or on an inactive object, only the flag changes; Activate
    // and Deactivate are not called from here.
    Scene* s = owner_ ? owner_->scene() : nullptr;
    if (!s || s->IsLoading() || !owner_->activeInHierarchy())
        return;
    if (on)
        s->Activate(this);
    else
        s->Deactivate(this);
}

bool Component::isActiveAndEnabled() const {
    // Reads whether enabling was delivered, not enabled_, so switching the flag on an inactive
    // object does not by itself make this true.
    return enableDelivered_ && !IsDestroyRequested();
}
bool Component::CompareTag(std::string_view tag) const {
    return owner_->CompareTag(tag);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return RoutinesOf(*this).Start(LifeTokenPtr(), std::move(routine), this);
}

void Component::StopAllRoutines() {
    RoutinesOf(*this).StopOwnedBy(this);
}

void Component::Invoke(std::string_view method, float delay) {
    InvokeRepeating(method, delay, -1.0f);
}

void Component::InvokeRepeating(std::string_view method, float delay, float interval) {
    // The name is bound now, so an unknown method is logged at once and nothing is scheduled.
    std::function<void()> call = BindComponentMethod(type_, *this, method);
    if (!call) {
        Log::Error(std::string("Invoke: ") + std::string(TypeName()) + " on \"" + name() +
                   "\" has no method \"" + std::string(method) + "\"");
        return;
    }
    // An interval of zero or less becomes -1, which the scheduler runs once; Invoke relies on
    // this. The name is kept for CancelInvoke and IsInvoking, where an empty name matches all of
    // this component's calls.
    RoutinesOf(*this).ScheduleCall(LifeTokenPtr(), this, std::string(method), Time::AuthoredSeconds(delay),
                                   interval > 0 ? Time::AuthoredSeconds(interval) : -1.0, std::move(call));
}

void Component::CancelInvoke(std::string_view method) {
    RoutinesOf(*this).CancelCalls(this, method);
}
bool Component::IsInvoking(std::string_view method) const {
    return RoutinesOf(*this).HasCalls(this, method);
}

} // namespace rh
