#pragma once
#include "core/MainRefs.h"
#include "core/Records.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rh {

// The level-carry table: the level each craft type starts with in the next level scene. The end of a
// level asks it for every craft item of the finished camp; types it does not list start at 0.
class CraftItemsLevelToNewSceneTranslation : public MainRefs {
public:
    std::vector<DebugData> craftItemsLevels;

    // The carried level of the craft item of this scene with `id`: the first entry of its craft type,
    // 0 when no entry lists the type or no craft item has the id.
    std::int32_t GetCraftItemLevel(const std::string& id) const;

    template <class V> static void Fields(V& v) {
        v("craftItemsLevels", &CraftItemsLevelToNewSceneTranslation::craftItemsLevels);
    }
};

} // namespace rh
