#pragma once
#include "core/IIDExtention.h"
#include "core/MainRefs.h"
#include "core/OrderedMap.h"
#include "core/Records.h"
#include "core/SavedRecords.h"
#include "core/config/ISODataHandler.h"
#include "core/config/ResourceProducerSO.h"
#include "economy/IStorageSource.h"
#include "platform/routines/Routine.h"
#include "survivors/AbstractResourceCollector.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace rh {

// Base of every place survivors take resources from. It registers with the scheduler for each resource
// it can give, hands resources out one timed trip at a time and counts what it gave; the remaining amount
// of a type is always derived from that count, never stored.
class AbstractResourceProducer : public MainRefs,
                                 public ISODataHandler,
                                 public IIDExtention,
                                 public IStorageSource {
public:
    // (given, remain) of one trip.
    using Callback = std::function<void(float, float)>;
    // Sources on this scene layer are claimed by the survivor that chooses them.
    static constexpr int kReservedLayer = 6;
    // What a survivor stops at when the source has no line for the type.
    static constexpr float kDefaultStopDistance = 2.0f;

    std::shared_ptr<ResourceProducerSO> SOData;
    CollectAnimationType animationType = CollectAnimationType::none;
    Ref<AbstractResourceCollector> reservedCollector;
    InsertionOrderedMap<ResourceType, float> resourceGiven;
    bool isEnable = false;
    bool isMaxCountDependsOnLevel = false;
    int level = 1;
    std::string id;

    AbstractResourceProducer();
    ~AbstractResourceProducer() override;

    // Every source of the current game, active or not (templates' too): survivors choose among them
    // without scanning the scene.
    static const std::vector<AbstractResourceProducer*>& Live();

    // Registers the source when it starts enabled (authored or restored).
    void Start() override;
    // Sources that hand their takes out as loose pieces for the taker to pick up, rather than straight
    // into the backpack.
    virtual bool ThrowsLootForTaker() const { return false; }

    // Enabling registers, once the save is loaded, every line the source can give; disabling keeps the
    // registrations (the scheduler's chooser asks CanProduce anyway).
    void SetEnable(bool b) override;
    bool IsSourceEnabled() const override { return isEnable; }
    virtual bool CanProduce(ResourceType requiredResourceType);
    // One trip: after the line's produce time `callback` gets what was given and what remains.
    virtual void GetResource(ResourceType requiredResourceType, float needCount, Callback callback,
                             AbstractResourceCollector* collector);
    virtual void ResourceIsEmpty();
    virtual float GetRemainResourceCount(ResourceType type);

    void SetID(const std::string& value) override { id = value; }
    std::string GetID() const override { return id; }
    GameObject& GetGameObject() override { return gameObject(); }
    Component& GetComponentSelf() override { return *this; }
    IScriptableObjectData* GetSOData() override { return SOData.get(); }

    float GetStopDistance(ResourceType type);
    // The asset's per-trip amount of the first line of `type`, unscaled; 0 without one.
    float GetResourceProduceCount(ResourceType type) const;

    // Claims: only sources on the reserved layer are claimed; a survivor releases only its own claim.
    bool IsReservedByOther(const AbstractResourceCollector* collector) const;
    void Reserve(AbstractResourceCollector& collector);
    void ReleaseReservation(const AbstractResourceCollector& collector);

    // What the save stores for this source, and the restore of a source placed in the scene.
    ResourceProducerState GetProducerState();
    void RestoreProducerState(const ResourceProducerState& state);

    template <class V> static void Fields(V& v) {
        v("SOData", &AbstractResourceProducer::SOData);
        v("animationType", &AbstractResourceProducer::animationType);
        v("reservedCollector", &AbstractResourceProducer::reservedCollector, kFieldRuntime);
        v("isEnable", &AbstractResourceProducer::isEnable);
        v("isMaxCountDependsOnLevel", &AbstractResourceProducer::isMaxCountDependsOnLevel);
        v("level", &AbstractResourceProducer::level);
        v("id", &AbstractResourceProducer::id);
    }
    // Shows resourceGiven, which the field codecs cannot carry.
    void DumpState(nlohmann::json& out) const override;

    template <class B> static void Methods(B& b) {
        b("RecoverResource", &AbstractResourceProducer::RecoverResource);
    }

protected:
    // A fresh copy of the first line of `type` (the asset is never changed), its total scaled by the level
    // when the source asks for it; none when the source has no such line.
    virtual std::optional<ProduceResource> GetCurrentItem(ResourceType type);
    // Called once per trip after the amount is booked.
    virtual void GetResourceProcedure(const ProduceResource& item, float canGive,
                                      AbstractResourceCollector* collector);
    virtual void RecoverResource() {}

    Routine GetResourceRoutine(ProduceResource item, float needCount, Callback callback,
                               Ref<AbstractResourceCollector> collector);

private:
    Routine RegisterWhenLoaded();
    static bool IsSaveLoaded();
    float& GivenEntry(ResourceType type);
    void EmptyIfNothingLeft();

    RoutineHandle registration_;
    // The list of the game this source was made in, and its place there.
    std::vector<AbstractResourceProducer*>* live_ = nullptr;
    std::size_t liveIndex_ = 0;
};

} // namespace rh
