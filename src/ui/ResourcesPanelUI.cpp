/*
 * Shows what is left in a resource source on a panel that floats over it. Setting up finds the
 * source, turns its list into lines, and the lines decide which rows are visible and what one
 * golden unit is worth. Each update then moves the panel, reads the remaining amounts with those
 * worths, and destroys the panel once nothing is left. The worths must therefore be set before the
 * updates can count golden units.
 */
#include "ui/ResourcesPanelUI.h"

#include "core/SharedObjects.h"
#include "core/config/ResourceProducerSO.h"
#include "core/world/Main.h"
#include "platform/io/Log.h"
#include "platform/reflect/Enum.h"
#include "platform/scene/Scene.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Text.h"
#include "platform/ui/WorldAnchoredPanel.h"
#include "sources/AbstractResourceProducer.h"
#include "sources/IResourceProducerExtention.h"
#include "ui/FloatingPlacement.h"

#include <cmath>

namespace rh {

namespace {

void Show(const Ref<GameObject>& obj, bool on) {
    if (GameObject* o = obj.Get())
        o->SetActive(on);
}

void SetCount(const Ref<Text>& label, float value) {
    if (Text* t = label.Get())
        t->SetText(FormatGeneral(value));
}

} // namespace

void ResourcesPanelUI::OnEnable() {
    // Behind every other floating panel of its folder.
    gameObject().SetAsFirstSibling();
}

void ResourcesPanelUI::SetParameters(GameObject* caller, GameObject* point) {
    SetRefs();
    AbstractResourceProducer* producer =
        caller ? caller->GetComponentInParent<AbstractResourceProducer>(true) : nullptr;
    // Set before the lines are built, because SetCollectings asks this source for its golden
    // units.
    resourceProducer = producer ? RefTo(producer) : Ref<AbstractResourceProducer>();
    if (!producer || !producer->SOData) {
        Log::Error("Resource panel: " + (caller ? caller->Path() : std::string("no object")) +
                   (producer ? " has no configuration asset" : " is not a resource source") +
                   "; the panel shows nothing");
        // An empty list hides all the rows.
        SetCollectings({});
    } else if (auto* extension = dynamic_cast<IResourceProducerExtention*>(producer)) {
        // The source's own list goes before the configured one; the configuration is still passed
        // along for converting the entries.
        PrepareToSetCollectings(extension->GetResourceList(), *producer->SOData);
    } else {
        PrepareToSetCollectings(*producer->SOData);
    }
    // The point is preferred and the caller is the fallback; with neither, the panel gets no
    // target to follow.
    if (GameObject* anchor = point ? point : caller) {
        auto* follow = GetComponent<WorldAnchoredPanel>();
        // A follower already on the panel is reused, so a second one is not added.
        if (!follow)
            follow = gameObject().AddComponent<WorldAnchoredPanel>();
        follow->keepOnScreen = true;
        follow->slideOnlyWhenNear = true;
        follow->keepInside = RefTo(KeepClearArea());
        follow->SetTarget(anchor, {0, kScreenOffset});
    }
}

void ResourcesPanelUI::PrepareToSetCollectings(const ResourceProducerSO& SOData) {
    SetCollectings(SOData.itemsList);
}

void ResourcesPanelUI::PrepareToSetCollectings(
    const std::vector<std::shared_ptr<CollectablesItemCount>>& list, const ResourceProducerSO& SOData) {
    const Main* m = Get<Main>();
    std::vector<ProduceResource> lines;
    for (const auto& entry : list) {
        if (!entry)
            continue;
        if (m) {
            lines.push_back(m->ConvertCollectablesItemCountToProduceResource(*entry, SOData));
        } else {
            // Without Main there is no conversion, so the entry's plain count serves as the
            // maximum.
            ProduceResource line;
            line.produceResourceType = entry->resourceType;
            line.maxProduceCount = entry->count;
            lines.push_back(line);
        }
    }
    SetCollectings(lines);
}

// Finds how many basic units one golden unit stands for, by looking up the golden type's pile
// among the loot templates and reading the basic line of its configuration. If that line says 5,
// each golden unit is worth 5.
float ResourcesPanelUI::GoldenWorth(ResourceType golden, ResourceType basic) const {
    const SharedObjects* shared = Get<SharedObjects>();
    if (!shared)
        return 0;
    for (const ResourceGOPrefab& prefab : shared->lootPrefabsList) {
        if (prefab.resourceType != golden)
            continue;
        const AbstractResourceProducer* pile =
            prefab.gameObject ? prefab.gameObject->GetComponent<AbstractResourceProducer>() : nullptr;
        if (pile && pile->SOData)
            for (const ProduceResource& line : pile->SOData->itemsList)
                if (line.produceResourceType == basic)
                    return line.maxProduceCount;
        Log::Error("Resource panel: the golden pile of " + EnumName(golden) + " yields no " +
                   EnumName(basic) + "; its units count as nothing");
        // The first template of the golden type decides; later ones are not tried. A worth of 0
        // drops the golden units from the counts.
        return 0;
    }
    Log::Error("Resource panel: no golden pile of " + EnumName(golden) + " in the loot templates");
    return 0;
}

void ResourcesPanelUI::SetCollectings(const std::vector<ProduceResource>& list) {
    // Hidden first, so that only rows named in this list are visible afterwards.
    for (const Ref<GameObject>* slot :
         {&buildingMaterialFiller, &partsFiller, &foodFiller, &fuelFiller, &dynamiteFiller})
        Show(*slot, false);
    AbstractResourceProducer* producer = resourceProducer.Get();
    auto addGolden = [&](ResourceType golden, ResourceType basic, float& worth, float& max) {
        // Kept in a field, since Remaining needs the same worth on every update.
        worth = GoldenWorth(golden, basic);
        // The golden share comes on top of the basic maximum: 20 basic and 3 golden units worth 5
        // each give 35. Basic lines assign the maximum while golden ones add to it, so a golden
        // line has to follow its basic line in the list.
        max += (producer ? producer->GetRemainResourceCount(golden) : 0.0f) * worth;
    };
    for (const ProduceResource& line : list) {
        switch (line.produceResourceType) {
        case ResourceType::buildingMaterial:
            Show(buildingMaterialFiller, true);
            buildingMaterialMaxCount = line.maxProduceCount;
            break;
        case ResourceType::parts:
            Show(partsFiller, true);
            partsMaxCount = line.maxProduceCount;
            break;
        case ResourceType::food:
            Show(foodFiller, true);
            foodMaxCount = line.maxProduceCount;
            break;
        case ResourceType::fuel:
            Show(fuelFiller, true);
            fuelMaxCount = line.maxProduceCount;
            break;
        case ResourceType::dynamite:
            Show(dynamiteFiller, true);
            dynamiteMaxCount = line.maxProduceCount;
            break;
        case ResourceType::goldenBuildingMaterial:
            // Golden lines show no row of their own; they count within the row of their basic
            // resource.
            addGolden(line.produceResourceType, ResourceType::buildingMaterial, goldenBuildingMaterialsCount,
                      buildingMaterialMaxCount);
            break;
        case ResourceType::goldenParts:
            addGolden(line.produceResourceType, ResourceType::parts, goldenPartsCount, partsMaxCount);
            break;
        case ResourceType::goldenFood:
            addGolden(line.produceResourceType, ResourceType::food, goldenFoodCount, foodMaxCount);
            break;
        default:
            break;
        }
    }
    // These maxima are the first figures on the panel; the next Update replaces them with what
    // remains.
    SetCount(buildingMaterialCountText, buildingMaterialMaxCount);
    SetCount(partsCountText, partsMaxCount);
    SetCount(foodCountText, foodMaxCount);
    SetCount(fuelCountText, fuelMaxCount);
    SetCount(dynamiteCountText, dynamiteMaxCount);
}

float ResourcesPanelUI::Remaining(ResourceType basic, ResourceType golden, float worth) const {
    AbstractResourceProducer* producer = resourceProducer.Get();
    // A missing source counts as empty, which leads Update to remove the panel.
    if (!producer)
        return 0;
    // The basic and golden parts are cut to whole units separately: 7.6 basic and 1.5 golden worth
    // 5 each give 7 + 7 = 14, although the plain sum is 15.1.
    float whole = std::trunc(producer->GetRemainResourceCount(basic));
    // The value none marks a resource without a golden kind, such as fuel; its worth argument is
    // then ignored.
    if (golden != ResourceType::none)
        whole += std::trunc(producer->GetRemainResourceCount(golden) * worth);
    return whole;
}

void ResourcesPanelUI::Place() {
    if (!resourceProducer.IsAlive())
        return; // a panel whose source is gone stays where it was
    if (auto* follow = GetComponent<WorldAnchoredPanel>())
        follow->Place();
}

void ResourcesPanelUI::Update() {
    Place();
    const float buildingMaterial = Remaining(
        ResourceType::buildingMaterial, ResourceType::goldenBuildingMaterial, goldenBuildingMaterialsCount);
    const float parts = Remaining(ResourceType::parts, ResourceType::goldenParts, goldenPartsCount);
    const float food = Remaining(ResourceType::food, ResourceType::goldenFood, goldenFoodCount);
    const float fuel = Remaining(ResourceType::fuel, ResourceType::none, 0);
    const float dynamite = Remaining(ResourceType::dynamite, ResourceType::none, 0);
    SetCount(buildingMaterialCountText, buildingMaterial);
    SetCount(partsCountText, parts);
    SetCount(foodCountText, food);
    SetCount(fuelCountText, fuel);
    SetCount(dynamiteCountText, dynamite);
    // The amounts are whole numbers by now, so comparing with 0 is exact. A leftover of 0.9 has
    // been cut to 0 and does not keep the panel open.
    if (buildingMaterial == 0 && parts == 0 && food == 0 && fuel == 0 && dynamite == 0)
        scene().Destroy(&gameObject());
}

} // namespace rh
