/*
 * Keeps the process-wide table of component and asset types and answers questions about a
 * component type for callers that hold only a pointer to its entry. The Register templates fill in
 * an entry and hand it to Add or AddAsset, which own it and index it by name and by C++ type. The
 * free functions at the end accept a null entry, meaning an unregistered type, and fall back to
 * defaults.
 */
#include "platform/reflect/TypeRegistry.h"

#include "platform/io/Log.h"
#include "platform/scene/ComponentTypeLookup.h"

namespace rh {

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry r;
    return r;
}

// Stands in for ReadFields when a type lists no fields, so a misspelt or misplaced key is still
// reported. "type" and "enabled" pass because they belong to every component entry.
void TypeRegistry::CheckNoFields(const Json& j, ReadContext& ctx) {
    if (!j.is_object())
        return ctx.Error(std::string("expected an object, got ") + JsonTypeName(j));
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "type" && it.key() != "enabled")
            ctx.Error("unknown field \"" + it.key() + "\"");
}

ComponentType& TypeRegistry::Add(ComponentType t) {
    // The new entry is dropped and the caller gets the first one, so changes made through the
    // returned reference reach that one.
    if (auto it = byName_.find(t.name); it != byName_.end()) {
        // Registering twice (tests register the game's types once per process) keeps the first.
        return *it->second;
    }
    auto p = std::make_unique<ComponentType>(std::move(t));
    // The maps hold plain pointers into components_. Each entry has its own allocation, so they
    // stay valid when the vector grows; removing an entry would leave them dangling.
    ComponentType* raw = p.get();
    components_.push_back(std::move(p));
    byName_[raw->name] = raw;
    byType_[raw->type] = raw;
    return *raw;
}

AssetType& TypeRegistry::AddAsset(AssetType t) {
    if (auto it = assetsByName_.find(t.name); it != assetsByName_.end())
        return *it->second;
    auto p = std::make_unique<AssetType>(std::move(t));
    AssetType* raw = p.get();
    assets_.push_back(std::move(p));
    assetsByName_[raw->name] = raw;
    assetsByType_[raw->type] = raw;
    return *raw;
}

const ComponentType* TypeRegistry::FindComponent(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* TypeRegistry::FindComponent(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const AssetType* TypeRegistry::FindAsset(std::string_view name) const {
    auto it = assetsByName_.find(name);
    return it == assetsByName_.end() ? nullptr : it->second;
}

const AssetType* TypeRegistry::FindAsset(std::type_index type) const {
    auto it = assetsByType_.find(type);
    return it == assetsByType_.end() ? nullptr : it->second;
}

// Listed in registration order, since entries are only appended; the registry still owns them.
std::vector<const ComponentType*> TypeRegistry::Components() const {
    std::vector<const ComponentType*> out;
    for (auto& c : components_)
        out.push_back(c.get());
    return out;
}

const ComponentType* LookupComponentType(std::type_index type) {
    return TypeRegistry::Instance().FindComponent(type);
}
bool TicksIn(const ComponentType* type, TickPhase phase) {
    if (!type)
        return true;
    switch (phase) {
    case TickPhase::Fixed:
        return type->ticksFixed;
    case TickPhase::Update:
        return type->ticksUpdate;
    case TickPhase::Late:
        return type->ticksLate;
    }
    // Reached only by a value outside the three phases.
    return true;
}

int ExecutionOrderOf(const ComponentType* type) {
    return type ? type->executionOrder : 0;
}

std::string_view ComponentTypeName(const ComponentType* type) {
    return type ? std::string_view(type->name) : "Component";
}

// Gives an empty function when the type or method is unknown, so test the result before calling
// it.
std::function<void()> BindComponentMethod(const ComponentType* type, Component& c, std::string_view method) {
    const MethodInfo* m = type ? type->FindMethod(method) : nullptr;
    if (!m)
        return {};
    // The component is held by reference and must outlive the callable. m points into the type's
    // methods vector, which must not grow meanwhile. The empty MethodArg makes a bound method
    // taking an int receive 0, and one taking a GameObject* receive null.
    return [&c, m]() { m->call(c, MethodArg{}); };
}

} // namespace rh
