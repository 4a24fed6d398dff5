#pragma once
#include "economy/LevelFolderStorage.h"

namespace rh {

// A storage of basic resources: the first ⌊stock⌋ models of the level's folder are shown.
class SimpleStorage : public LevelFolderStorage {
public:
    // While not built: the construction stages, every child of "Level 0" hidden first.
    void ImproveLevelWithResource(ResourceType type) override;
    void UpdateVisualStorageResourceCount(ResourceType type) override;

protected:
    void RedrawOnStart() override;
    // Golden resources have no unit models here.
    bool RedrawAfterUpgrade(ResourceType type) const override;
};

} // namespace rh
