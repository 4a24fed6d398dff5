/*
 * Draws each kept type with its own models in the current level's folder.
 */
#include "economy/UniqueResourceStorage.h"

#include "economy/UnitModels.h"

namespace rh {

void UniqueResourceStorage::UpdateVisualStorageResourceCount(ResourceType type) {
    GameObject* folder = GetStorageItemsFolder();
    if (!folder || !CanStorageKeepThisResource(type))
        return;
    ShowUnitsNamedAfter(folder->Children(), type, GetStorageFillingSpace(type));
}

void UniqueResourceStorage::RedrawOnStart() {
    // Types whose names do not contain one another use separate models, so their redraws do not
    // interfere.
    for (ResourceType type : resourceTypeList)
        UpdateVisualStorageResourceCount(type);
}

} // namespace rh
