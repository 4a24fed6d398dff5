#pragma once
#include "core/MainRefs.h"
#include "core/Records.h"
#include "platform/assets/Template.h"

#include <string>
#include <vector>

namespace rh {

// The scene's templates of world-space panels, loot piles and drops, and its icons.
class SharedObjects : public MainRefs {
public:
    static inline ServiceSlot<SharedObjects> shared;
    static constexpr int kExecutionOrder = 100;

    TemplateRef uiPanelPrefab;
    TemplateRef fillerPanelPrefab;
    TemplateRef resourcePanelPrefab;
    TemplateRef hackIconPrefab;
    TemplateRef howToUploadPanelPrefab;
    TemplateRef airdropPanelPrefab;
    std::vector<ResourceGOPrefab> lootPrefabsList;
    TemplateRef expeditionProducerPrefab;
    TemplateRef kppProducerPrefab;
    TemplateRef simpleAirDropPrefab;
    TemplateRef navmeshUpdatePanelPrefab;
    std::vector<ResourceGOPrefab> goldenAirdropPrefabsList;
    std::vector<CraftItemIcon> craftItemIcons;
    std::vector<PathBlockIcon> pathBlockIcons;

    void Awake() override;

    // The icon of a resource, tool or building; empty (with an error line) when there is none.
    std::string GetResourceSprite(ResourceType type) const;
    std::string GetPathBlockSprite(PathBlockType type) const;
    // The golden-drop template of a resource; empty (with an error line) when there is none.
    TemplateRef GetAirdropPrefab(ResourceType type) const;

    template <class V> static void Fields(V& v) {
        v("uiPanelPrefab", &SharedObjects::uiPanelPrefab);
        v("fillerPanelPrefab", &SharedObjects::fillerPanelPrefab);
        v("resourcePanelPrefab", &SharedObjects::resourcePanelPrefab);
        v("hackIconPrefab", &SharedObjects::hackIconPrefab);
        v("howToUploadPanelPrefab", &SharedObjects::howToUploadPanelPrefab);
        v("airdropPanelPrefab", &SharedObjects::airdropPanelPrefab);
        v("lootPrefabsList", &SharedObjects::lootPrefabsList);
        v("expeditionProducerPrefab", &SharedObjects::expeditionProducerPrefab);
        v("kppProducerPrefab", &SharedObjects::kppProducerPrefab);
        v("simpleAirDropPrefab", &SharedObjects::simpleAirDropPrefab);
        v("navmeshUpdatePanelPrefab", &SharedObjects::navmeshUpdatePanelPrefab);
        v("goldenAirdropPrefabsList", &SharedObjects::goldenAirdropPrefabsList);
        v("craftItemIcons", &SharedObjects::craftItemIcons);
        v("pathBlockIcons", &SharedObjects::pathBlockIcons);
    }
};

} // namespace rh
