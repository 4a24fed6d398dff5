#pragma once
#include "platform/reflect/Codec.h"
#include "platform/scene/Component.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

namespace rh {

// The argument an authored binding passes to a method (a button's click, an animation event): a value,
// or a scene object (a panel a button opens).
struct MethodArg {
    std::variant<std::monostate, std::string, int, float, bool, Ref<GameObject>> value;
};

struct MethodInfo {
    std::string name;
    std::function<void(Component&, const MethodArg&)> call;
};

// One registered component type: how to create it, read and write its fields, copy it, and which of its
// methods authored data may call by name.
struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    int executionOrder = 0;
    // Which ticks the class overrides; the scene only calls those. Unregistered classes get all three.
    bool ticksFixed = true;
    bool ticksUpdate = true;
    bool ticksLate = true;
    std::function<std::unique_ptr<Component>()> create; // empty for abstract types
    std::function<void(Component&, const Json&, ReadContext&)> read;
    std::function<Json(const Component&, WriteContext&)> write;
    std::function<void(Component&, const Component&, CopyContext&)> copy;
    std::vector<MethodInfo> methods;

    const MethodInfo* FindMethod(std::string_view method) const {
        for (auto& m : methods)
            if (m.name == method)
                return &m;
        return nullptr;
    }
};

struct AssetType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::shared_ptr<Asset>()> create;
    std::function<void(Asset&, const Json&, ReadContext&)> read;
    std::function<Json(const Asset&, WriteContext&)> write;
};

template <class T> class MethodBuilder {
public:
    explicit MethodBuilder(ComponentType& t) : t_(t) {}
    void operator()(std::string name, void (T::*m)()) {
        Add(std::move(name), [m](Component& c, const MethodArg&) { (static_cast<T&>(c).*m)(); });
    }
    template <class A> void operator()(std::string name, void (T::*m)(A)) {
        using Arg = std::decay_t<A>;
        Add(std::move(name), [m](Component& c, const MethodArg& a) {
            if constexpr (std::is_same_v<Arg, GameObject*>) {
                auto* p = std::get_if<Ref<GameObject>>(&a.value);
                (static_cast<T&>(c).*m)(p ? p->Get() : nullptr);
            } else {
                Arg value{};
                if (auto* p = std::get_if<Arg>(&a.value))
                    value = *p;
                (static_cast<T&>(c).*m)(value);
            }
        });
    }

private:
    void Add(std::string name, std::function<void(Component&, const MethodArg&)> fn) {
        for (auto& m : t_.methods)
            if (m.name == name) {
                m.call = std::move(fn); // a derived type overrides its base's binding
                return;
            }
        t_.methods.push_back({std::move(name), std::move(fn)});
    }
    ComponentType& t_;
};

template <class T>
concept HasMethods = requires(MethodBuilder<T>& b) {
    T::Methods(b);
};
template <class T>
concept HasExecutionOrder = requires {
    T::kExecutionOrder;
};

// The one table of every component and asset type that authored data can name. See docs/components.md.
class TypeRegistry {
public:
    static TypeRegistry& Instance();

    template <class T> ComponentType& RegisterComponent(std::string name) {
        static_assert(std::is_base_of_v<Component, T>);
        ComponentType t;
        t.name = std::move(name);
        t.type = typeid(T);
        if constexpr (HasExecutionOrder<T>)
            t.executionOrder = T::kExecutionOrder;
        // An inherited tick names Component's member; any override, even an intermediate base's, names
        // a member of a derived class.
        using Tick = void (Component::*)();
        t.ticksFixed = !std::is_same_v<decltype(&T::FixedUpdate), Tick>;
        t.ticksUpdate = !std::is_same_v<decltype(&T::Update), Tick>;
        t.ticksLate = !std::is_same_v<decltype(&T::LateUpdate), Tick>;
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            t.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        t.read = [](Component& c, const Json& j, ReadContext& ctx) {
            if constexpr (HasFields<T>)
                ReadFields(j, static_cast<T&>(c), ctx, {"type", "enabled"});
            else
                CheckNoFields(j, ctx);
            // A type whose fields must agree with each other once every reference is resolved checks
            // them after the whole unit was read, reporting at its own place.
            if constexpr (requires(const T& t, ReadContext& r) { t.CheckAuthored(r); }) {
                const T* self = &static_cast<const T&>(c);
                ctx.Defer([self](const ReferenceScope&, ReadContext& r) { self->CheckAuthored(r); });
            }
        };
        t.write = [](const Component& c, WriteContext& w) -> Json {
            if constexpr (HasFields<T>)
                return WriteFields(static_cast<const T&>(c), w);
            else
                return Json::object();
        };
        t.copy = [](Component& d, const Component& s, CopyContext& cc) {
            if constexpr (HasFields<T>)
                CopyFields(static_cast<T&>(d), static_cast<const T&>(s), cc);
        };
        if constexpr (HasMethods<T>) {
            MethodBuilder<T> b(t);
            T::Methods(b);
        }
        return Add(std::move(t));
    }

    template <class T> AssetType& RegisterAsset(std::string name) {
        static_assert(std::is_base_of_v<Asset, T>);
        AssetType t;
        t.name = std::move(name);
        t.type = typeid(T);
        t.create = [] { return std::shared_ptr<Asset>(std::make_shared<T>()); };
        t.read = [](Asset& a, const Json& j, ReadContext& ctx) {
            ReadFields(j, static_cast<T&>(a), ctx, {"type"});
        };
        t.write = [](const Asset& a, WriteContext& w) { return WriteFields(static_cast<const T&>(a), w); };
        return AddAsset(std::move(t));
    }

    const ComponentType* FindComponent(std::string_view name) const;
    const ComponentType* FindComponent(std::type_index type) const;
    const AssetType* FindAsset(std::string_view name) const;
    const AssetType* FindAsset(std::type_index type) const;
    std::vector<const ComponentType*> Components() const;

private:
    static void CheckNoFields(const Json& j, ReadContext& ctx);
    ComponentType& Add(ComponentType t);
    AssetType& AddAsset(AssetType t);

    std::vector<std::unique_ptr<ComponentType>> components_;
    std::map<std::string, ComponentType*, std::less<>> byName_;
    std::map<std::type_index, ComponentType*> byType_;
    std::vector<std::unique_ptr<AssetType>> assets_;
    std::map<std::string, AssetType*, std::less<>> assetsByName_;
    std::map<std::type_index, AssetType*> assetsByType_;
};

} // namespace rh
