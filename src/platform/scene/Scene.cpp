#include "platform/scene/Scene.h"

#include "platform/io/Log.h"
#include "platform/scene/ComponentTypeLookup.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <atomic>
#include <cassert>

namespace rh {

Scene::Scene(Engine* engine, std::string name, RoutineScheduler* routines)
    : engine_(engine), routines_(routines), name_(std::move(name)) {}

Scene::~Scene() {
    Clear(false);
}

GameObject* Scene::CreateGameObject(std::string name, GameObject* parent) {
    return Adopt(std::make_unique<GameObject>(std::move(name)), parent, false);
}

GameObject* Scene::Adopt(std::unique_ptr<GameObject> root, GameObject* parent, bool worldPositionStays) {
    GameObject::StructureChanged();
    assert(root && !root->scene_);
    GameObject* raw = root.get();
    Vector3 pos = raw->transform_.localPosition();
    Quaternion rot = raw->transform_.localRotation();
    root->parent_ = parent;
    if (parent)
        parent->children_.push_back(std::move(root));
    else
        roots_.push_back(std::move(root));
    raw->Walk([this](GameObject& o) {
        o.scene_ = this;
        return true;
    });
    if (worldPositionStays && parent) {
        raw->transform_.SetPosition(pos);
        raw->transform_.SetRotation(rot);
    }
    std::vector<Component*> added;
    raw->Walk([&](GameObject& o) {
        for (auto& c : o.components_) {
            Register(c.get());
            added.push_back(c.get());
        }
        return true;
    });
    // Flags first, callbacks after: every component of the copy exists and knows its activity before the
    // first of them wakes.
    bool wasLoading = loading_;
    loading_ = true;
    raw->RefreshActiveInHierarchy(parent ? parent->activeInHierarchy_ : true);
    loading_ = wasLoading;
    if (!loading_)
        AwakeList(added);
    return raw;
}

void Scene::EndLoad() {
    loading_ = false;
    std::vector<Component*> all(components_.begin(), components_.end());
    std::erase(all, nullptr);
    AwakeList(all);
}

void Scene::AwakeList(std::vector<Component*>& list) {
    std::stable_sort(list.begin(), list.end(), [](Component* a, Component* b) {
        return ExecutionOrderOf(a->type_) < ExecutionOrderOf(b->type_);
    });
    // Components are only ever deleted in a flush, which never runs inside this loop, so the pointers
    // stay valid; a component destroyed meanwhile is marked and skipped.
    for (Component* c : list)
        if (!c->IsDestroyRequested())
            Activate(c);
}

void Scene::Register(Component* c) {
    c->sceneIndex_ = components_.size();
    components_.push_back(c);
    for (int k = 0; k < 3; ++k)
        if (TicksIn(c->type_, static_cast<TickPhase>(k))) {
            c->tickSlot_[k] = tickers_[k].size();
            tickers_[k].push_back(c);
        }
    for (auto& [key, type] : typeMembers_)
        if (type.matches(c))
            type.members.push_back(c);
}

std::size_t Scene::NextMembersSlot() {
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

Scene::TypeMembers& Scene::BuildMembers(std::type_index key, bool (*matches)(const Component*)) const {
    // A scene being torn down answers from a scan, so that teardown lookups do not rebuild lists that
    // every following destroy would have to search.
    TypeMembers& type = clearing_ ? (scanScratch_ = TypeMembers{}) : typeMembers_[key];
    type.matches = matches;
    for (Component* c : components_)
        if (c && matches(c))
            type.members.push_back(c);
    return type;
}

void Scene::Unregister(Component* c) {
    if (c->sceneIndex_ < components_.size() && components_[c->sceneIndex_] == c) {
        components_[c->sceneIndex_] = nullptr;
        c->sceneIndex_ = static_cast<size_t>(-1);
        ++tombstones_;
        for (int k = 0; k < 3; ++k) {
            size_t& slot = c->tickSlot_[k];
            if (slot < tickers_[k].size() && tickers_[k][slot] == c) {
                tickers_[k][slot] = nullptr;
                ++tickerHoles_[k];
            }
            slot = static_cast<size_t>(-1);
        }
        for (auto& [key, type] : typeMembers_) {
            if (!type.matches(c))
                continue;
            // Recent objects are the ones that usually go (loot piles, effects): look from the back.
            auto it = std::find(type.members.rbegin(), type.members.rend(), c);
            if (it != type.members.rend()) {
                *it = nullptr;
                if (++type.holes > 64 && type.holes * 2 > type.members.size()) {
                    std::erase(type.members, nullptr);
                    type.holes = 0;
                }
            }
        }
    }
    if (c->startQueued_) {
        std::replace(pendingStart_.begin(), pendingStart_.end(), c, static_cast<Component*>(nullptr));
        c->startQueued_ = false;
    }
}

void Scene::QueueStart(Component* c) {
    if (c->startQueued_ || c->started_)
        return;
    c->startQueued_ = true;
    pendingStart_.push_back(c);
}

void Scene::Activate(Component* c) {
    if (c->destroyed_ || c->IsDestroyRequested() || !c->owner_->activeInHierarchy_)
        return;
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
        if (c->destroyed_ || c->IsDestroyRequested() || !c->owner_->activeInHierarchy_)
            return;
    }
    if (c->enabled_ && !c->enableDelivered_) {
        c->enableDelivered_ = true;
        c->OnEnable();
    }
    if (c->enableDelivered_ && !c->started_)
        QueueStart(c);
}

void Scene::Deactivate(Component* c) {
    if (c->enableDelivered_) {
        c->enableDelivered_ = false;
        c->OnDisable();
    }
}

void Scene::RunPendingStarts() {
    // Starts may create components that want starting too: keep going until the queue is dry.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (!c)
            continue;
        c->startQueued_ = false;
        if (c->started_ || !c->enableDelivered_ || c->IsDestroyRequested())
            continue;
        c->started_ = true;
        c->Start();
    }
    pendingStart_.clear();
}

template <class Call> void Scene::Tick(int phase, Call call) {
    // Components added during the tick wait for the next one; the size is read again each step in case
    // the list shrank.
    std::vector<Component*>& list = tickers_[phase];
    for (size_t i = 0, n = list.size(); i < n && i < list.size(); ++i) {
        Component* c = list[i];
        if (c && c->started_ && c->enableDelivered_)
            call(*c);
    }
}

void Scene::FixedUpdate() {
    Tick(0, [](Component& c) { c.FixedUpdate(); });
}

void Scene::Update() {
    Tick(1, [](Component& c) { c.Update(); });
}

void Scene::LateUpdate() {
    Tick(2, [](Component& c) { c.LateUpdate(); });
}

std::vector<GameObject*> Scene::Roots() const {
    std::vector<GameObject*> out;
    for (auto& r : roots_)
        if (r && !r->IsDestroyRequested())
            out.push_back(r.get());
    return out;
}

GameObject* Scene::FindRoot(std::string_view name) const {
    for (auto& r : roots_)
        if (r && r->name_ == name && !r->IsDestroyRequested())
            return r.get();
    return nullptr;
}

GameObject* Scene::FindByPath(std::string_view path) const {
    if (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    size_t slash = path.find('/');
    GameObject* root = FindRoot(path.substr(0, slash));
    if (!root || slash == std::string_view::npos)
        return root;
    return root->FindByPath(path.substr(slash + 1));
}

GameObject* Scene::Find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        GameObject* o = FindByPath(nameOrPath);
        return o && o->activeInHierarchy_ ? o : nullptr;
    }
    GameObject* found = nullptr;
    for (auto& r : roots_) {
        if (!r)
            continue;
        r->Walk([&](GameObject& o) {
            if (found || !o.activeInHierarchy_)
                return false;
            if (o.name_ == nameOrPath && !o.IsDestroyRequested())
                found = &o;
            return !found;
        });
        if (found)
            break;
    }
    return found;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    auto all = FindGameObjectsWithTag(tag, false);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag, bool includeInactive) const {
    std::vector<GameObject*> out;
    for (auto& r : roots_)
        if (r)
            r->Walk([&](GameObject& o) {
                if (!includeInactive && !o.activeInHierarchy_)
                    return false;
                if (o.tag_ == tag && !o.IsDestroyRequested())
                    out.push_back(&o);
                return true;
            });
    return out;
}

size_t Scene::ObjectCount() const {
    size_t n = 0;
    for (auto& r : roots_)
        if (r)
            r->Walk([&](GameObject&) {
                ++n;
                return true;
            });
    return n;
}

void Scene::Destroy(GameObject* obj, float delay) {
    if (!obj || obj->IsDestroyRequested())
        return;
    if (obj->scene_ != this) {
        // A template's prototype or another scene's object: tearing it down here would leave it marked
        // dead but never freed.
        Log::Error("Destroy: \"" + obj->name() + "\" is not an object of scene \"" + name_ + "\"");
        return;
    }
    if (delay > 0.0f) {
        delayedDestroys_.push_back({RefTo<Object>(obj), Time::GameTime() + Time::AuthoredSeconds(delay)});
        return;
    }
    // Lookups skip the whole subtree from now on, components included, not only the named root.
    GameObject::StructureChanged();
    obj->Walk([](GameObject& o) {
        o.destroyRequested_ = true;
        for (auto& c : o.components_)
            c->destroyRequested_ = true;
        return true;
    });
    destroyQueue_.push_back(RefTo<Object>(obj));
}

void Scene::Destroy(Component* c, float delay) {
    if (!c || c->IsDestroyRequested())
        return;
    if (!c->owner_ || c->owner_->scene_ != this) {
        Log::Error("Destroy: a component of \"" + (c->owner_ ? c->owner_->name() : std::string("?")) +
                   "\" is not in scene \"" + name_ + "\"");
        return;
    }
    if (delay > 0.0f) {
        delayedDestroys_.push_back({RefTo<Object>(c), Time::GameTime() + Time::AuthoredSeconds(delay)});
        return;
    }
    c->destroyRequested_ = true;
    GameObject::StructureChanged();
    destroyQueue_.push_back(RefTo<Object>(c));
}

void Scene::TearDown(GameObject* obj) {
    GameObject::StructureChanged();
    std::vector<GameObject*> subtree;
    obj->Walk([&](GameObject& o) {
        o.destroyRequested_ = true;
        subtree.push_back(&o);
        return true;
    });
    for (GameObject* o : subtree)
        for (auto& c : o->components_)
            c->destroyRequested_ = true;
    // Disable callbacks first, then destroy callbacks, so no OnDestroy sees a sibling still enabled.
    for (GameObject* o : subtree)
        for (size_t i = 0; i < o->components_.size(); ++i)
            Deactivate(o->components_[i].get());
    for (GameObject* o : subtree)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->awoken_ && !c->destroyed_) {
                c->destroyed_ = true;
                c->OnDestroy();
            }
            c->destroyed_ = true;
        }
    for (GameObject* o : subtree) {
        o->activeInHierarchy_ = false;
        for (auto& c : o->components_)
            Unregister(c.get());
    }
    auto owned = clearing_ && !obj->parent() ? TakeRoot(obj) : obj->DetachFromParent();
    // `owned` dies here with its whole subtree; every weak reference to it now reads as gone.
}

std::unique_ptr<GameObject> Scene::TakeRoot(GameObject* root) {
    GameObject::StructureChanged();
    // Roots go in order, so the one sought is nearly always at the cursor.
    for (size_t n = 0; n < roots_.size(); ++n) {
        size_t i = (rootCursor_ + n) % roots_.size();
        if (roots_[i].get() == root) {
            rootCursor_ = i + 1;
            return std::move(roots_[i]);
        }
    }
    return nullptr;
}

void Scene::FlushDestroys(double now) {
    if (flushing_)
        return;
    flushing_ = true;
    for (size_t i = 0; i < delayedDestroys_.size();) {
        // The same tolerance as timed waits: a delay that frame times reach exactly counts as reached.
        if (delayedDestroys_[i].at <= now + 1e-9) {
            Object* o = delayedDestroys_[i].target.Get();
            delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<long>(i));
            if (auto* go = dynamic_cast<GameObject*>(o))
                Destroy(go);
            else if (auto* c = dynamic_cast<Component*>(o))
                Destroy(c);
        } else {
            ++i;
        }
    }
    // OnDestroy handlers may request more destroys: drain until empty.
    while (!destroyQueue_.empty()) {
        auto batch = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& r : batch) {
            Object* o = r.Get();
            if (!o)
                continue;
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                TearDown(go);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                GameObject* owner = c->owner_;
                Deactivate(c);
                if (c->awoken_ && !c->destroyed_) {
                    c->destroyed_ = true;
                    c->OnDestroy();
                }
                c->destroyed_ = true;
                Unregister(c);
                GameObject::StructureChanged();
                std::erase_if(owner->components_,
                              [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
            }
        }
    }
    Compact();
    flushing_ = false;
}

void Scene::Clear(bool keepSurvivors) {
    GameObject::StructureChanged();
    clearing_ = true;
    // Looking every doomed component up in the type lists would cost the square of the scene; the
    // lists are rebuilt on the next lookup instead.
    typeMembers_.clear();
    membersBySlot_.clear();
    auto isDoomed = [keepSurvivors](const GameObject& root) {
        return !keepSurvivors || !root.dontDestroyOnLoad_;
    };
    std::vector<GameObject*> doomed;
    for (auto& r : roots_)
        if (isDoomed(*r))
            doomed.push_back(r.get());
    // Starts that were still due go in one pass, rather than one search of the queue per component.
    std::erase_if(pendingStart_, [&](Component* c) {
        if (!c)
            return true;
        const GameObject* root = c->owner_;
        while (root->parent_)
            root = root->parent_;
        if (!isDoomed(*root))
            return false;
        c->startQueued_ = false;
        return true;
    });
    // Roots leave empty slots, swept once below: erasing each from the front would move every later root
    // and cost the square of the scene.
    rootCursor_ = 0;
    for (GameObject* o : doomed)
        TearDown(o);
    std::erase(roots_, nullptr);
    if (!keepSurvivors) {
        destroyQueue_.clear();
        delayedDestroys_.clear();
    }
    Compact();
    clearing_ = false;
}

void Scene::Compact() {
    for (int k = 0; k < 3; ++k) {
        if (tickerHoles_[k] == 0)
            continue;
        std::erase(tickers_[k], nullptr);
        for (size_t i = 0; i < tickers_[k].size(); ++i)
            tickers_[k][i]->tickSlot_[k] = i;
        tickerHoles_[k] = 0;
    }
    if (tombstones_ == 0)
        return;
    std::erase(components_, nullptr);
    for (size_t i = 0; i < components_.size(); ++i)
        components_[i]->sceneIndex_ = i;
    tombstones_ = 0;
}

} // namespace rh
