#pragma once
#include "platform/base/Object.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace rh {

class GameObject;
class Transform;
class Scene;
class Engine;
class Collider;
struct Collision;
struct ComponentType;
class ComponentCastCache;
class Routine;
class RoutineHandle;

// Base of every behaviour attached to a GameObject.
//
// Lifecycle (the contract every component may rely on):
// - Awake: once, when the component's object is first active in the hierarchy. For a loaded scene, every
//   component is awoken before any starts. Touch only your own data here.
// - OnEnable / OnDisable: each time the component becomes active-and-enabled, or stops being so.
// - Start: once, before the component's first tick, while it is active and enabled.
// - FixedUpdate every fixed step, Update every frame, LateUpdate after every Update of the frame.
// - OnDestroy: once, at the end of the tick in which the destroy was requested (only if it was awoken).
class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Scene& scene() const;
    Engine& engine() const;
    const std::string& name() const;
    const ComponentType* type() const { return type_; }
    std::string_view TypeName() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;
    bool CompareTag(std::string_view tag) const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;

    // Runs `routine` on this component's object: it stops when the object is destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();
    // Calls the registered method `method` of this component after `delay` seconds of game time.
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float delay, float interval);
    void CancelInvoke(std::string_view method = {});
    bool IsInvoking(std::string_view method = {}) const;

    template <class T> Ref<T> RefAs() { return Ref<T>(static_cast<T*>(this), LifeTokenPtr()); }
    template <class T> Ref<T> RefAs() const {
        return Ref<T>(const_cast<T*>(static_cast<const T*>(this)), LifeTokenPtr());
    }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}

    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Run-time state the world dump shows beyond the registered fields.
    virtual void DumpState(nlohmann::json& /*out*/) const {}

    bool IsAwoken() const { return awoken_; }
    bool IsStarted() const { return started_; }

private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner_ = nullptr;
    const ComponentType* type_ = nullptr;
    ComponentCastCache* casts_ = nullptr; // of its concrete class, set when it joins an object
    size_t tickSlot_[3] = {static_cast<size_t>(-1), static_cast<size_t>(-1), static_cast<size_t>(-1)};
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enableDelivered_ = false;
    bool destroyed_ = false;
    size_t sceneIndex_ = static_cast<size_t>(-1);
};

} // namespace rh

#include "platform/scene/GameObject.h"

namespace rh {
template <class T> T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <class T> T* Component::GetComponentInParent(bool includeInactive) const {
    return owner_->GetComponentInParent<T>(includeInactive);
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
} // namespace rh
