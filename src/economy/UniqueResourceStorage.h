#pragma once
#include "economy/LevelFolderStorage.h"

namespace rh {

// A storage whose level folder holds models per resource type, named after the type they show.
class UniqueResourceStorage : public LevelFolderStorage {
public:
    void UpdateVisualStorageResourceCount(ResourceType type) override;

protected:
    void RedrawOnStart() override;
};

} // namespace rh
