#pragma once
#include "economy/ILootContainer.h"
#include "platform/base/Ref.h"
#include "platform/reflect/Fields.h"
#include "platform/scene/Component.h"

#include <vector>

namespace rh {

class Outline;

// One sector of the map, closed by a path block: the containers inside it may be highlighted only once
// that path block is open, and the path block itself only once the other path blocks before it are.
class SectorLootContainersHelper : public Component {
public:
    Ref<Outline> openSectorPathBlock;
    std::vector<Ref<Outline>> anotherPathBlockList;
    std::vector<Ref<ILootContainer>> lootContainersList; // refilled from the children on each redraw

    void DrawSectorOutlines();
    // The sector's path block is gone or opened.
    bool IsSectorPathBlockOpened() const;

    template <class V> static void Fields(V& v) {
        v("openSectorPathBlock", &SectorLootContainersHelper::openSectorPathBlock);
        v("anotherPathBlockList", &SectorLootContainersHelper::anotherPathBlockList);
        v("lootContainersList", &SectorLootContainersHelper::lootContainersList, kFieldRuntime);
    }
};

} // namespace rh
