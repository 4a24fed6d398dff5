/*
 * Keeps a source's visible pieces matched to its level and its stock. Start picks the folder for
 * the level and fills it, trips hide pieces, and recovery clears the given amounts and shows the
 * pieces again. When the total depends on the level, the number shown comes from the food line;
 * otherwise the whole folder is shown.
 */
#include "sources/RecoverableResourceProducer.h"

#include "core/world/Main.h"
#include "platform/io/Log.h"
#include "sources/ResourcePieces.h"

#include <algorithm>
#include <cmath>

namespace rh {

void RecoverableResourceProducer::Start() {
    AbstractResourceProducer::Start();
    SetResourceItemsFolder();
}

void RecoverableResourceProducer::SetResourceItemsFolder() {
    GameObject* shown = ResourcePieces::ShowLevelFolder(resourceFoldersList, level, isEnable);
    // With no folder found, a disabled source or one without a level list keeps its present
    // folder; an enabled one with a list goes on and clears the reference.
    if (!shown && (!isEnable || resourceFoldersList.empty()))
        return;
    resourceItemsFolder = shown ? shown->ref() : Ref<GameObject>();
    ShowResourceItems();
}

void RecoverableResourceProducer::ShowResourceItems() {
    if (!isMaxCountDependsOnLevel || !isEnable || !SOData)
        return;
    const auto line =
        std::find_if(SOData->itemsList.begin(), SOData->itemsList.end(),
                     [](const ProduceResource& l) { return l.produceResourceType == ResourceType::food; });
    if (line == SOData->itemsList.end()) {
        Log::Error(gameObject().name() +
                   ": a source whose total follows its level needs a food line to show");
        return;
    }
    Main* m = Get<Main>();
    // Without Main the total is level times the line's maximum: level 3 with a maximum of 4 shows
    // 12 pieces.
    const float n = m ? m->HowMuchProducerCanGive(line->maxProduceCount, level)
                      : static_cast<float>(level) * line->maxProduceCount;
    ResourcePieces::ShowFirst(resourceItemsFolder.Get(), n, false);
}

void RecoverableResourceProducer::HideResources() {
    if (GameObject* folder = resourceItemsFolder.Get())
        for (GameObject* piece : folder->Children())
            piece->SetActive(false);
}

void RecoverableResourceProducer::GetResourceProcedure(const ProduceResource& item, float canGive,
                                                       AbstractResourceCollector*) {
    if (action) {
        action(item);
        return;
    }
    ResourcePieces::HideFirstActive(resourceItemsFolder.Get(), static_cast<int>(std::ceil(canGive)));
}

void RecoverableResourceProducer::RecoverResource() {
    resourceGiven.clear();
    // Enabling has to precede ShowResourceItems, which returns early while isEnable is false, as
    // ResourceIsEmpty left it.
    SetEnable(true);
    if (isMaxCountDependsOnLevel)
        ShowResourceItems();
    else
        ResourcePieces::ShowFirst(resourceItemsFolder.Get(),
                                  static_cast<float>(ResourcePieces::Count(resourceItemsFolder.Get())),
                                  false);
}

} // namespace rh
