#pragma once
#include <functional>
#include <string_view>
#include <typeindex>

namespace rh {

class Component;
struct ComponentType;

// The registered type of a component class, or null for a class that was never registered.
const ComponentType* LookupComponentType(std::type_index type);
// Execution order of a registered type (0 when unregistered): lower values wake first.
int ExecutionOrderOf(const ComponentType* type);

enum class TickPhase { Fixed = 0, Update = 1, Late = 2 };
// Whether components of the type override that tick (true for unregistered types).
bool TicksIn(const ComponentType* type, TickPhase phase);
// The registered name of a type, "Component" for an unregistered one.
std::string_view ComponentTypeName(const ComponentType* type);
// The type's method that authored data may call by name (Invoke), bound to `c`; empty when it has none.
std::function<void()> BindComponentMethod(const ComponentType* type, Component& c, std::string_view method);

} // namespace rh
