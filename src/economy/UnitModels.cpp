/*
 * Shows as many models of one resource type as there are whole units of it, matching them by name.
 */
#include "economy/UnitModels.h"

#include "platform/reflect/Enum.h"
#include "platform/scene/GameObject.h"

#include <cmath>
#include <string>

namespace rh {

void ShowUnitsNamedAfter(const std::vector<GameObject*>& units, ResourceType type, float count) {
    const std::string name = EnumName(type);
    const float n = std::floor(count);
    int shown = 0;
    for (GameObject* unit : units) {
        if (!unit || unit->name().find(name) == std::string::npos)
            continue;
        unit->SetActive(false);
        // Only matching models are counted: with a count of 2.9 the first two are shown, wherever
        // they stand among the others.
        if (static_cast<float>(shown) < n) {
            unit->SetActive(true);
            ++shown;
        }
    }
}

} // namespace rh
