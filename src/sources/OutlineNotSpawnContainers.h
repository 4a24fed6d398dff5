#pragma once
#include "sources/ProducerLootContainer.h"

namespace rh {

// Opened, it becomes a lasting source in place (nothing is thrown out) whose trips the opening skill
// shortens; the panel of what it holds appears over it.
class OutlineNotSpawnResourceContainer : public ProducerLootContainer {
protected:
    std::optional<ProduceResource> GetCurrentItem(ResourceType type) override {
        return SkillShortenedItem(type);
    }
    bool WantsResourcePanelOnOpening() const override { return true; }
};

// Opened, it becomes a plain source; emptied, it disappears.
class OutlineNotSpawnHideResourceContainer : public ProducerLootContainer {
public:
    void ResourceIsEmpty() override { AbstractResourceProducer::ResourceIsEmpty(); }

protected:
    bool IsLastingSource() const override { return false; }
};

// Opened, it becomes a lasting source whose trips the opening skill shortens, and it fills up again the
// asset's recovery time after it is emptied.
class OutlineNotSpawnRecoverResourceContainer : public ProducerLootContainer {
protected:
    std::optional<ProduceResource> GetCurrentItem(ResourceType type) override {
        return SkillShortenedItem(type);
    }
    void RecoverResource() override;
};

// A recovering container whose stock shows as pieces: one piece per unit still held, hidden as taken
// and shown again on recovery.
class OutlineNotSpawnShowHideRecoverResourceContainer : public OutlineNotSpawnRecoverResourceContainer {
public:
    Ref<GameObject> resourceItemsFolder;

    void Start() override;
    // One piece for each unit still held, up to the number of pieces (a part of a unit shows a piece).
    void ShowPieces();

    template <class V> static void Fields(V& v) {
        OutlineNotSpawnRecoverResourceContainer::Fields(v);
        v("resourceItemsFolder", &OutlineNotSpawnShowHideRecoverResourceContainer::resourceItemsFolder);
    }

protected:
    void GetResourceProcedure(const ProduceResource& item, float canGive,
                              AbstractResourceCollector* collector) override;
    void RecoverResource() override;
};

} // namespace rh
