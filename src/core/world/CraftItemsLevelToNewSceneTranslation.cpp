/*
 * Resolves an item id to its craft type through the camp's item list, then that type to a level
 * through the carried table, so two ids of one craft type share a level, and a lookup that fails
 * gives 0.
 */
#include "core/world/CraftItemsLevelToNewSceneTranslation.h"

#include "core/config/IScriptableObjectData.h"
#include "core/world/Main.h"
#include "economy/ItemImprovement.h"

namespace rh {

std::int32_t CraftItemsLevelToNewSceneTranslation::GetCraftItemLevel(const std::string& id) const {
    const Main* m = Get<Main>();
    if (!m)
        return 0;
    for (const auto& ref : m->craftObjectsList) {
        ItemImprovement* item = ref.Get();
        if (!item || item->id != id)
            continue;
        IScriptableObjectData* so = item->GetSOData();
        if (!so)
            return 0;
        const ResourceType type = so->GetCraftItem();
        for (const DebugData& entry : craftItemsLevels)
            if (entry.type == type)
                return entry.level;
        return 0;
    }
    return 0;
}

} // namespace rh
