/*
 * Shows the stock of the train's parts with models picked by type name from one fixed list,
 * whatever the level. Start hides them and draws the current stock; later changes arrive through
 * the delivery hook and the stock event.
 */
#include "economy/TrainResourceStorage.h"

#include "economy/UnitModels.h"

namespace rh {

void TrainResourceStorage::Start() {
    ItemImprovement::Start();
    OnResourceCountChanged.Add(
        RefAs<TrainResourceStorage>(),
        [this](ResourceType type, float) { UpdateVisualStorageResourceCount(type); }, this);
    // Hides models of every type first, since the redraw below touches only those of the types
    // listed.
    for (auto& unit : resourcesList)
        if (unit)
            unit->SetActive(false);
    if (IsEnable() && !resourcesList.empty())
        for (ResourceType type : resourceTypeList)
            UpdateVisualStorageResourceCount(type);
    if (level > 0)
        EnableResourceSource();
}

void TrainResourceStorage::OnDestroy() {
    OnResourceCountChanged.Remove(this, this);
}

void TrainResourceStorage::OnReceiveResourceProcedure(ResourceType type, float) {
    if (IsEnable())
        UpdateVisualStorageResourceCount(type);
}

void TrainResourceStorage::UpdateVisualStorageResourceCount(ResourceType type) {
    if (!CanStorageKeepThisResource(type))
        return;
    std::vector<GameObject*> units;
    units.reserve(resourcesList.size());
    // An empty reference becomes a null pointer, which ShowUnitsNamedAfter skips.
    for (auto& unit : resourcesList)
        units.push_back(unit.Get());
    ShowUnitsNamedAfter(units, type, GetStorageFillingSpace(type));
}

} // namespace rh
