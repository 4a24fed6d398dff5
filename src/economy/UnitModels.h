#pragma once
#include "core/Enums.h"

#include <vector>

namespace rh {

class GameObject;

// Among `units`, in order, those whose names contain the type's name: the first ⌊count⌋ shown, the rest
// hidden. Other units are left alone.
void ShowUnitsNamedAfter(const std::vector<GameObject*>& units, ResourceType type, float count);

} // namespace rh
