/*
 * Draws the stock of a basic resource as a row of identical steps, one model for each whole unit.
 */
#include "economy/SimpleStorage.h"

#include "platform/reflect/Enum.h"

#include <cmath>

namespace rh {

void SimpleStorage::ImproveLevelWithResource(ResourceType type) {
    if (level <= 0)
        ShowConstructionStage(type, false);
}

void SimpleStorage::UpdateVisualStorageResourceCount(ResourceType type) {
    GameObject* folder = GetStorageItemsFolder();
    if (!folder || !CanStorageKeepThisResource(type))
        return;
    const float n = std::floor(GetStorageFillingSpace(type));
    int i = 0;
    for (GameObject* unit : folder->Children()) {
        unit->SetActive(false);
        // A stock of 2.7 gives n = 2, so models 0 and 1 are shown and the others hidden.
        if (static_cast<float>(i) < n)
            unit->SetActive(true);
        ++i;
    }
}

void SimpleStorage::RedrawOnStart() {
    // One type is enough: the models are not sorted by type, so drawing a second would overwrite
    // the first.
    if (!resourceTypeList.empty())
        UpdateVisualStorageResourceCount(resourceTypeList.front());
}

bool SimpleStorage::RedrawAfterUpgrade(ResourceType type) const {
    return EnumName(type).find("golden") == std::string::npos;
}

} // namespace rh
