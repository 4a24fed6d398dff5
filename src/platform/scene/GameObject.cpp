/*
 * Keeps the object tree and the activity that follows from it. An attached object is owned by one
 * list, its parent's children or its scene's roots, and moving it means moving its unique_ptr
 * between lists with parent_ kept in step. Activity flows downwards: SetActive and SetParent lead
 * to RefreshActiveInHierarchy, which has the scene activate or deactivate components unless it is
 * loading. Outside a scene only the structure and activeSelf_ are stored; Scene::Adopt later sets
 * scene_, registers the components and wakes them.
 */
#include "platform/scene/GameObject.h"

#include "platform/scene/ComponentTypeLookup.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <cassert>
#include <typeindex>

namespace rh {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
    // Children and components die with their owner; mark them gone before anything else runs.
    Kill();
    StructureChanged();
    components_.clear();
    children_.clear();
}

GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= childCount())
        return nullptr;
    return children_[static_cast<size_t>(index)].get();
}

GameObject* GameObject::FindChild(std::string_view name) const {
    for (auto& c : children_)
        if (c->name_ == name && !c->IsDestroyRequested())
            return c.get();
    return nullptr;
}

GameObject* GameObject::FindByPath(std::string_view path) const {
    const GameObject* cur = this;
    // Empty parts are skipped, so "A//B" and "A/B/" both find what "A/B" finds, and an empty path
    // gives this object itself. A missing name makes cur null and ends the walk.
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        if (!part.empty())
            cur = cur->FindChild(part);
        if (slash == std::string_view::npos)
            break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

// A snapshot of the list that, unlike FindChild, still includes children already marked for
// destruction.
std::vector<GameObject*> GameObject::Children() const {
    std::vector<GameObject*> out;
    out.reserve(children_.size());
    for (auto& c : children_)
        out.push_back(c.get());
    return out;
}

int GameObject::GetSiblingIndex() const {
    const std::vector<std::unique_ptr<GameObject>>* list = nullptr;
    if (parent_)
        list = &parent_->children_;
    else if (scene_)
        list = &scene_->roots_;
    if (!list)
        return 0;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == this)
            return static_cast<int>(i);
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    StructureChanged();
    std::vector<std::unique_ptr<GameObject>>* list = nullptr;
    if (parent_)
        list = &parent_->children_;
    else if (scene_)
        list = &scene_->roots_;
    if (!list || list->empty())
        return;
    int from = GetSiblingIndex();
    // The index names the final position. With A, B, C, D, moving B to 1 << 30 clamps to 3; the
    // erase leaves A, C, D and inserting at 3 gives A, C, D, B.
    int to = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
    if (from == to)
        return;
    auto item = std::move((*list)[static_cast<size_t>(from)]);
    list->erase(list->begin() + from);
    list->insert(list->begin() + to, std::move(item));
}

void GameObject::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (o == &ancestor)
            return true;
    return false;
}

std::string GameObject::Path() const {
    std::string p = name_;
    for (const GameObject* o = parent_; o; o = o->parent_)
        p = o->name_ + "/" + p;
    return p;
}

// Ownership passes to the caller, so dropping the result destroys the whole subtree, which
// Scene::TearDown relies on. scene_ is left as it was.
std::unique_ptr<GameObject> GameObject::DetachFromParent() {
    StructureChanged();
    std::vector<std::unique_ptr<GameObject>>* list = nullptr;
    if (parent_)
        list = &parent_->children_;
    else if (scene_)
        list = &scene_->roots_;
    if (!list)
        return nullptr;
    for (auto it = list->begin(); it != list->end(); ++it)
        if (it->get() == this) {
            // Taken out before the erase, which would otherwise delete this object inside its own
            // method.
            auto self = std::move(*it);
            list->erase(it);
            parent_ = nullptr;
            return self;
        }
    return nullptr;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_ || newParent == this)
        return;
    if (newParent && newParent->IsChildOf(*this))
        return; // would make a cycle
    if (newParent && newParent->scene_ != scene_)
        return; // moving between scenes goes through Scene::Adopt
    // Read before the detach, while the old parent still applies.
    Vector3 pos = transform_.position();
    Quaternion rot = transform_.rotation();
    Vector3 scale = transform_.lossyScale();
    auto self = DetachFromParent();
    if (!self)
        return;
    parent_ = newParent;
    if (newParent)
        newParent->children_.push_back(std::move(self));
    else if (scene_)
        scene_->roots_.push_back(std::move(self));
    if (worldPositionStays) {
        transform_.SetPosition(pos);
        transform_.SetRotation(rot);
        Vector3 ps = newParent ? newParent->transform_.lossyScale() : Vector3::one();
        // Divides out the new parent's scale per axis: world scale 6 under a parent of 2 becomes
        // local 3. A zero parent axis keeps the world value, avoiding a division by zero.
        transform_.SetLocalScale({ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                                  ps.z != 0 ? scale.z / ps.z : scale.z});
    }
    if (scene_)
        RefreshActiveInHierarchy(newParent ? newParent->activeInHierarchy_ : true);
}

GameObject* GameObject::AddChild(std::unique_ptr<GameObject> child) {
    StructureChanged();
    assert(child && !child->scene_ && !child->parent_);
    // Adopt also gives the subtree its scene and registers its components, which a plain push_back
    // would not; false keeps the child's local pose.
    if (scene_)
        return scene_->Adopt(std::move(child), this, false);
    GameObject* raw = child.get();
    raw->parent_ = this;
    children_.push_back(std::move(child));
    return raw;
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on)
        return;
    activeSelf_ = on;
    StructureChanged();
    if (scene_)
        RefreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::RefreshActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_ && scene_ != nullptr && !IsDestroyRequested();
    if (now == activeInHierarchy_) {
        // Children may still differ (e.g. a subtree moved under another parent).
        for (size_t i = 0; i < children_.size(); ++i)
            children_[i]->RefreshActiveInHierarchy(now);
        return;
    }
    // Set before any callback, because Scene::Activate returns early for an owner whose flag is
    // still false.
    activeInHierarchy_ = now;
    // During a load, or inside Adopt, only flags change here; the scene wakes the components
    // afterwards, sorted by execution order.
    bool live = scene_ && !scene_->IsLoading();
    if (live && now) {
        // Parent components wake before their children's, in component order.
        for (size_t i = 0; i < components_.size(); ++i)
            scene_->Activate(components_[i].get());
    }
    for (size_t i = 0; i < children_.size(); ++i)
        children_[i]->RefreshActiveInHierarchy(now);
    // Children were refreshed above, so going inactive runs in the opposite order to waking:
    // OnDisable reaches the children's components before this object's.
    if (live && !now) {
        for (size_t i = 0; i < components_.size(); ++i)
            scene_->Deactivate(components_[i].get());
    }
}

Component* GameObject::AddComponent(std::unique_ptr<Component> c, const ComponentType* type) {
    StructureChanged();
    assert(c);
    Component* raw = c.get();
    raw->owner_ = this;
    // typeid of the dereferenced pointer gives the concrete class even through a Component
    // pointer. These fields must be set before Register, which reads type_ to choose the tick
    // lists.
    raw->type_ = type ? type : LookupComponentType(std::type_index(typeid(*raw)));
    raw->casts_ = ComponentCastCache::For(std::type_index(typeid(*raw)));
    components_.push_back(std::move(c));
    if (scene_) {
        scene_->Register(raw);
        // Awake and OnEnable may run before this returns, while Start is only queued. In a loading
        // scene the component waits for EndLoad.
        if (!scene_->IsLoading() && activeInHierarchy_)
            scene_->Activate(raw);
    }
    return raw;
}

} // namespace rh
