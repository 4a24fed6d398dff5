/*
 * Keeps the visible folder of unit models in step with the storage's level. Start hides the
 * folders and opens the one for the current level, and a finished upgrade swaps it and pays the
 * price. Changes of the stock reach the models through UpdateVisualStorageResourceCount, which
 * draws into the folder remembered here.
 */
#include "economy/LevelFolderStorage.h"

namespace rh {

void LevelFolderStorage::Start() {
    ItemImprovement::Start();
    for (auto& folder : resourceFoldersList)
        if (folder)
            folder->SetActive(false);
    if (IsEnable() && !resourceFoldersList.empty()) {
        storageItemsFolder_ = RefTo(FolderOfLevel());
        if (GameObject* folder = storageItemsFolder_.Get()) {
            folder->SetActive(true);
            RedrawOnStart();
        }
    }
    if (level > 0)
        EnableResourceSource();
    // Registered with this object as the key, which OnDestroy uses to remove it again.
    OnResourceCountChanged.Add(
        RefAs<LevelFolderStorage>(),
        [this](ResourceType type, float) { UpdateVisualStorageResourceCount(type); }, this);
}

void LevelFolderStorage::OnDestroy() {
    OnResourceCountChanged.Remove(this, this);
}

void LevelFolderStorage::OnReceiveResourceProcedure(ResourceType type, float) {
    if (IsEnable())
        UpdateVisualStorageResourceCount(type);
}

void LevelFolderStorage::OnAssemblingCompleteProcedure() {
    if (!IsEnable()) {
        ItemImprovement::OnAssemblingCompleteProcedure();
    } else {
        if (!resourceFoldersList.empty()) {
            if (GameObject* old = storageItemsFolder_.Get())
                old->SetActive(false);
            storageItemsFolder_ = RefTo(FolderOfLevel());
            if (GameObject* folder = storageItemsFolder_.Get())
                folder->SetActive(true);
        }
        // Paid after the folder swap, so a redraw set off by the payment lands on the new models,
        // and before the loop, so that draws what is left.
        PayFinishedUpgradeFromStock();
        if (storageItemsFolder_)
            for (ResourceType type : resourceTypeList)
                if (RedrawAfterUpgrade(type))
                    UpdateVisualStorageResourceCount(type);
    }
    EnableResourceSource();
}

GameObject* LevelFolderStorage::FolderOfLevel() const {
    const size_t index = static_cast<size_t>(level - 1);
    // Level 1 maps to index 0. At level 0 the index wraps to a huge value, which this test turns
    // away.
    if (level < 1 || index >= resourceFoldersList.size())
        return nullptr;
    return resourceFoldersList[index].Get();
}

} // namespace rh
