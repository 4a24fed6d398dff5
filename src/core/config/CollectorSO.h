#pragma once
#include <vector>

#include "core/Records.h"
#include "platform/reflect/Asset.h"

namespace rh {

// Asset of a survivor: carrying capacity per resource at backpack level 0. Every survivor of a camp is
// expected to share one, since the backpack capacity is read from the first survivor's.
class CollectorSO : public Asset {
public:
    static constexpr std::string_view kTypeName = "CollectorSO";

    std::vector<CollectorPrefs> levelCollectingList;

    template <class V> static void Fields(V& v) {
        v("levelCollectingList", &CollectorSO::levelCollectingList);
    }

    // Authoring aid; the game never calls it.
    void SetDefaults() { levelCollectingList.clear(); }
};

} // namespace rh
