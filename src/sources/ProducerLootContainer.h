#pragma once
#include "sources/AbstractResourceProducer.h"
#include "sources/LootContainerCore.h"

#include <optional>
#include <vector>

namespace rh {

// A container that is also a resource source. Once its countdown ends it registers as a source of each
// line it can give; by default it then stays a lasting source, highlighted while it holds something.
class ProducerLootContainer : public AbstractResourceProducer, public LootContainerCore {
public:
    explicit ProducerLootContainer(
        CollectAnimationType defaultOpenAnim = CollectAnimationType::CrowbarWorking)
        : LootContainerCore(defaultOpenAnim) {}

    void Start() override;
    void FixedUpdate() override { TickUnlockTimer(); }

    void OnPlayerTapObject() override;
    void SetHackedState(bool state) override { isHacked = state; }
    bool IsContainerEnable() const override { return isEnable; }
    void SetEnableState(bool state, ILootContainer* childContainer) override;
    std::vector<ProduceResource> GetLootItems() const override;
    IScriptableObjectData* GetSOData() override { return AbstractResourceProducer::GetSOData(); }
    float GetRemainResourceCount(ResourceType t) override {
        return AbstractResourceProducer::GetRemainResourceCount(t);
    }
    // Empty: no longer worked; the opened container stays in the world.
    void ResourceIsEmpty() override;

    void DrawOutLine();

    template <class V> static void Fields(V& v) {
        AbstractResourceProducer::Fields(v);
        LootContainerCore::Fields(v);
    }

protected:
    Component& ContainerSelf() override { return *this; }
    // Kinds that stay a source once opened keep a yellow highlight and the panel of what they hold.
    virtual bool IsLastingSource() const { return true; }
    virtual bool WantsResourcePanelOnOpening() const { return false; }
    // The opened look of the model.
    virtual void ShowOpened() {}
    // Opening as a lasting source: registered, survivors freed, highlight redrawn, then the handler ends
    // the opening.
    void OnContainerOpened() override;
    // The line with the opening skill applied by the handler (the plain line without one).
    std::optional<ProduceResource> SkillShortenedItem(ResourceType type);
};

} // namespace rh
