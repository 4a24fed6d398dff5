#pragma once
#include "platform/base/Object.h"
#include "platform/scene/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rh {

class Component;
class Scene;
struct ComponentType;

// A node of the scene: name, tag, layer, active flag, transform, ordered children and components.
// A GameObject owns its children and its components; the scene owns the roots.
class GameObject final : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void SetLayer(int l) { layer_ = l; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }

    // Counts every change to any object's children, components, active flag or pending destroys in the
    // current game, so a walker that keeps what it found under an object (the UI layout) knows when to
    // look again. Kept by the engine context (defined with it).
    static std::uint64_t StructureEpoch();
    static void StructureChanged();
    void SetActive(bool on);

    // Survives a scene change.
    bool dontDestroyOnLoad() const { return dontDestroyOnLoad_; }
    void SetDontDestroyOnLoad(bool on) { dontDestroyOnLoad_ = on; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    Ref<GameObject> ref() { return MakeRef(this); }

    // Hierarchy.
    GameObject* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int index) const;
    GameObject* FindChild(std::string_view name) const; // direct child by exact name
    // Path of names below this object: "A/B/C".
    GameObject* FindByPath(std::string_view path) const;
    std::vector<GameObject*> Children() const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const GameObject& ancestor) const; // self counts, as engines usually do
    // Moves this object under `newParent` (nullptr: a root of its scene). With worldPositionStays the
    // world pose is kept; otherwise the local pose is.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    // Appends a detached hierarchy as the last child (through the scene when this object is in one).
    GameObject* AddChild(std::unique_ptr<GameObject> child);
    // "/"-separated names from the scene root.
    std::string Path() const;

    // Components.
    template <class T, class... A> T* AddComponent(A&&... args);
    Component* AddComponent(std::unique_ptr<Component> c, const ComponentType* type);
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    template <class T> T* GetComponent() const;
    template <class T> void GetComponents(std::vector<T*>& out) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    // Like GetComponentInParent but starting at the parent.
    template <class T> T* GetComponentInAncestors(bool includeInactive = false) const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    // Depth first, this object first, children in order.
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Depth-first walk (self first). `fn` returns false to skip the subtree.
    template <class Fn> void Walk(Fn&& fn);

private:
    friend class Scene;
    friend class Component;
    template <class T> static T* CastComponent(Component* c);

    // Active for lookups: active in the hierarchy, or, for a template's prototype (which never joins a
    // scene), active up to its root.
    bool IsLiveActive() const {
        if (scene_)
            return activeInHierarchy_;
        for (const GameObject* o = this; o; o = o->parent_)
            if (!o->activeSelf_)
                return false;
        return true;
    }
    void RefreshActiveInHierarchy(bool parentActive);
    std::unique_ptr<GameObject> DetachFromParent();

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false; // true only once in a scene and active up to the root
    bool dontDestroyOnLoad_ = false;
    Transform transform_;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

} // namespace rh

#include "platform/scene/Component.h"
#include "platform/scene/ComponentCast.h"

namespace rh {

template <class T> T* GameObject::CastComponent(Component* c) {
    if (!c || c->IsDestroyRequested())
        return nullptr;
    return c->casts_ ? c->casts_->Cast<T>(c) : dynamic_cast<T*>(c);
}

template <class T, class... A> T* GameObject::AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    AddComponent(std::move(c), nullptr);
    return raw;
}

template <class T> T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (T* t = CastComponent<T>(c.get()))
            return t;
    return nullptr;
}

template <class T> void GameObject::GetComponents(std::vector<T*>& out) const {
    for (auto& c : components_)
        if (T* t = CastComponent<T>(c.get()))
            out.push_back(t);
}

template <class T> T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (includeInactive || o->IsLiveActive())
            if (T* t = o->GetComponent<T>())
                return t;
    return nullptr;
}

template <class T> T* GameObject::GetComponentInAncestors(bool includeInactive) const {
    return parent_ ? parent_->GetComponentInParent<T>(includeInactive) : nullptr;
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (includeInactive || IsLiveActive())
        if (T* t = GetComponent<T>())
            return t;
    for (auto& ch : children_)
        if (includeInactive || ch->activeSelf_)
            if (T* t = ch->GetComponentInChildren<T>(includeInactive))
                return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    const_cast<GameObject*>(this)->Walk([&](GameObject& o) {
        if (!includeInactive && !o.IsLiveActive())
            return false;
        o.GetComponents<T>(out);
        return true;
    });
    return out;
}

template <class Fn> void GameObject::Walk(Fn&& fn) {
    if (!fn(*this))
        return;
    for (size_t i = 0; i < children_.size(); ++i)
        children_[i]->Walk(fn);
}

} // namespace rh
