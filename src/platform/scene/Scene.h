#pragma once
#include "platform/scene/GameObject.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace rh {

class Engine;
class RoutineScheduler;

// The live object graph of one level: roots in order, every component in creation order (the engine
// order that ticks and type lookups follow), the start queue and the destroy queue.
class Scene {
public:
    explicit Scene(Engine* engine = nullptr, std::string name = "Untitled",
                   RoutineScheduler* routines = nullptr);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    Engine* engine() const { return engine_; }
    // The scheduler its components' routines and timed calls run on (the engine's).
    RoutineScheduler* routines() const { return routines_; }

    // While loading, added objects get no callbacks; EndLoad awakes everything active, in engine order
    // sorted by each type's execution order, so that every component is created before any starts.
    void BeginLoad() { loading_ = true; }
    void EndLoad();
    bool IsLoading() const { return loading_; }
    // True while the whole scene is being torn down (a scene change or shutdown): teardown callbacks
    // should not start new conversations between objects that are all going.
    bool IsClearing() const { return clearing_; }

    GameObject* CreateGameObject(std::string name, GameObject* parent = nullptr);
    // Takes a built hierarchy (for example a template copy) into the scene under `parent`.
    GameObject* Adopt(std::unique_ptr<GameObject> root, GameObject* parent = nullptr,
                      bool worldPositionStays = false);

    std::vector<GameObject*> Roots() const;
    GameObject* FindRoot(std::string_view name) const;

    // Lookups. "Active" means active in the hierarchy.
    GameObject* Find(std::string_view nameOrPath) const; // active objects only, hierarchy order
    GameObject* FindByPath(std::string_view path) const; // includes inactive; "A/B/C" from a root
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag, bool includeInactive = false) const;
    template <class T> T* FindObjectOfType(bool includeInactive = false) const;
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    // Destroy requests: torn down at the next flush, never mid-dispatch.
    void Destroy(GameObject* obj, float delay = 0.0f);
    void Destroy(Component* c, float delay = 0.0f);
    // Tears down everything requested, and the delayed requests that are due at `now`.
    void FlushDestroys(double now);
    // Destroys every root (except those marked to survive loads when `keepSurvivors`) at once.
    void Clear(bool keepSurvivors);

    // Ticks, in engine order.
    void RunPendingStarts();
    void FixedUpdate();
    void Update();
    void LateUpdate();
    // Delivers an application event to every active component.
    template <class Fn> void ForEachActiveComponent(Fn&& fn);

    size_t ComponentCount() const { return components_.size() - tombstones_; }
    size_t ObjectCount() const;

private:
    friend class GameObject;
    friend class Component;

    void Register(Component* c);
    void Unregister(Component* c);
    void QueueStart(Component* c);
    // Lifecycle transitions of one component after its object's activity or its enabled flag changed.
    void Activate(Component* c);
    void Deactivate(Component* c);
    void AwakeList(std::vector<Component*>& list);
    void TearDown(GameObject* obj);
    std::unique_ptr<GameObject> TakeRoot(GameObject* root);
    void Compact();

    // Every component that is a T, in engine order, including inactive ones. Systems look their
    // components up every frame; scanning (and casting) every component of a big camp for each of them
    // cost more than the game itself, so each type asked for keeps its members from then on.
    struct TypeMembers {
        bool (*matches)(const Component*);
        std::vector<Component*> members; // null where a member went; squeezed when holes pile up
        size_t holes = 0;
    };
    template <class T> const std::vector<Component*>& MembersOf() const;
    TypeMembers& BuildMembers(std::type_index key, bool (*matches)(const Component*)) const;
    template <class T> static T* CastMember(Component* c) {
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T*>(c);
        else
            return dynamic_cast<T*>(c);
    }
    static bool IsListed(const Component* c, bool includeInactive) {
        return c && !c->IsDestroyRequested() && (includeInactive || c->gameObject().activeInHierarchy());
    }
    // Only components whose class has the tick: most have none, and visiting them all three times a
    // frame is what a big camp spent its time on.
    template <class Call> void Tick(int phase, Call call);

    Engine* engine_;
    RoutineScheduler* routines_;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Component*> components_;
    size_t tombstones_ = 0;
    std::vector<Component*> tickers_[3];
    size_t tickerHoles_[3] = {0, 0, 0};
    std::vector<Component*> pendingStart_;
    struct Pending {
        Ref<Object> target;
        double at;
    };
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<Pending> delayedDestroys_;
    bool loading_ = false;
    bool flushing_ = false;
    bool clearing_ = false;
    // While the scene is cleared, a root torn down leaves an empty slot in roots_, swept once at the end;
    // the next root to go is looked for from here.
    size_t rootCursor_ = 0;
    mutable std::unordered_map<std::type_index, TypeMembers> typeMembers_;
    mutable std::vector<TypeMembers*> membersBySlot_; // into typeMembers_, by MembersSlot<T>()
    static std::size_t NextMembersSlot();
    template <class T> static std::size_t MembersSlot() {
        static const std::size_t slot = NextMembersSlot();
        return slot;
    }
    mutable TypeMembers scanScratch_{};
};

template <class T> const std::vector<Component*>& Scene::MembersOf() const {
    // Found by a number of the type's own: hashing the type's name on every lookup cost more than the
    // lookups of most callers.
    const std::size_t slot = MembersSlot<T>();
    if (slot < membersBySlot_.size() && membersBySlot_[slot])
        return membersBySlot_[slot]->members;
    auto it = typeMembers_.find(std::type_index(typeid(T)));
    TypeMembers& type =
        it != typeMembers_.end()
            ? it->second
            : BuildMembers(std::type_index(typeid(T)), [](const Component* c) {
                  return (c->casts_ ? c->casts_->Cast<const T>(c) : dynamic_cast<const T*>(c)) != nullptr;
              });
    if (!clearing_) {
        if (slot >= membersBySlot_.size())
            membersBySlot_.resize(slot + 1, nullptr);
        membersBySlot_[slot] = &type;
    }
    return type.members;
}

template <class T> T* Scene::FindObjectOfType(bool includeInactive) const {
    for (Component* c : MembersOf<T>())
        if (IsListed(c, includeInactive))
            return CastMember<T>(c);
    return nullptr;
}

template <class T> std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (Component* c : MembersOf<T>())
        if (IsListed(c, includeInactive))
            out.push_back(CastMember<T>(c));
    return out;
}

template <class Fn> void Scene::ForEachActiveComponent(Fn&& fn) {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && c->enableDelivered_ && !c->IsDestroyRequested())
            fn(*c);
    }
}

} // namespace rh
