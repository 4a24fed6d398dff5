#pragma once
#include "sources/ProducerLootContainer.h"

#include <functional>

namespace rh {

// A pallet of goods that is open from the start: never opened by survivors, only taken from trip by
// trip, its pieces vanishing as the stock runs down. It answers as a container so that highlights and
// the save treat it like the others.
class PalleteResourceProducer : public ProducerLootContainer {
public:
    Ref<GameObject> resourceItemsFolder;
    // When set, a trip calls it instead of hiding pieces.
    std::function<void(const ProduceResource&)> action;

    PalleteResourceProducer() : ProducerLootContainer(CollectAnimationType::none) { isNeedTap = false; }

    void Start() override;
    void FixedUpdate() override {}

    void CreateOpenContainerTask() override {}
    void OnPlayerTapObject() override {}
    std::vector<ProduceResource> GetLootItems() const override { return {}; }
    bool IsVisible() const override { return true; }
    void SetVisible(bool) override {}
    CollectAnimationType GetOpenTypeAnim() const override { return CollectAnimationType::none; }
    Timer* GetUnlockTimer() override { return nullptr; }
    GameObject* GetOpenPoint() override { return &gameObject(); }
    void SetCraftFillerUI(ICraftFiller*) override {}
    bool IsNeedTap() const override { return false; }
    bool IsInHackProcess() const override { return false; }
    std::vector<SoundType> GetSoundTypes() const override { return {}; }

    template <class V> static void Fields(V& v) {
        AbstractResourceProducer::Fields(v);
        v("resourceItemsFolder", &PalleteResourceProducer::resourceItemsFolder);
        v("isHacked", &LootContainerCore::isHacked);
    }

protected:
    void GetResourceProcedure(const ProduceResource& item, float canGive,
                              AbstractResourceCollector* collector) override;
    void OnContainerOpened() override {}
};

} // namespace rh
