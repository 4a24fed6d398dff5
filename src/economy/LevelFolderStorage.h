#pragma once
#include "economy/AbstractStorage.h"
#include "platform/base/Ref.h"

#include <vector>

namespace rh {

// A storage that shows its stock with unit models kept in one folder per level (index level − 1) and
// pays each upgrade from its own stock.
class LevelFolderStorage : public AbstractStorage {
public:
    std::vector<Ref<GameObject>> resourceFoldersList;

    void Start() override;
    void OnDestroy() override;
    void OnReceiveResourceProcedure(ResourceType type, float count) override;
    // The folder changes to the new level's, the price of the finished upgrade leaves the stock (what
    // survivors delivered here counted as stock until now), and the source opens.
    void OnAssemblingCompleteProcedure() override;
    GameObject* GetStorageItemsFolder() const { return storageItemsFolder_.Get(); }

    template <class V> static void Fields(V& v) {
        AbstractStorage::Fields(v);
        v("resourceFoldersList", &LevelFolderStorage::resourceFoldersList);
    }

protected:
    virtual void RedrawOnStart() = 0;
    virtual bool RedrawAfterUpgrade(ResourceType) const { return true; }

private:
    // The folder of the current level; none when the level has no folder.
    GameObject* FolderOfLevel() const;
    Ref<GameObject> storageItemsFolder_;
};

} // namespace rh
