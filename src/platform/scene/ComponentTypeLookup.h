#pragma once
#include <typeindex>

namespace rh {

struct ComponentType;

// The registered type of a component class, or null for a class that was never registered.
const ComponentType* LookupComponentType(std::type_index type);
// Execution order of a registered type (0 when unregistered): lower values wake first.
int ExecutionOrderOf(const ComponentType* type);

enum class TickPhase { Fixed = 0, Update = 1, Late = 2 };
// Whether components of the type override that tick (true for unregistered types).
bool TicksIn(const ComponentType* type, TickPhase phase);

} // namespace rh
