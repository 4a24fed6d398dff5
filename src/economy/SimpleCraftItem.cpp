/*
 * Shows construction stages for an item not built yet, where switched on, and refreshes navigation
 * once it is assembled.
 */
#include "economy/SimpleCraftItem.h"

#include "navigation/GeometryHelperForNavMeshUpdater.h"

namespace rh {

void SimpleCraftItem::ImproveLevelWithResource(ResourceType type) {
    if (level <= 0 && isShowLevelStudies)
        ShowConstructionStage(type, true);
}

void SimpleCraftItem::OnAssemblingCompleteProcedure() {
    ItemImprovement::OnAssemblingCompleteProcedure();
    // An item without this component skips the refresh.
    if (auto* geometry = GetComponent<GeometryHelperForNavMeshUpdater>())
        geometry->UpdateGeometry(true);
}

} // namespace rh
