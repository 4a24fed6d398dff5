#pragma once
#include "core/Enums.h"
#include "core/IIDExtention.h"
#include "core/MainRefs.h"
#include "platform/base/Event.h"
#include "platform/math/Vector3.h"

#include <string>
#include <vector>

namespace rh {

class AbstractResourceCollector;
class AbstractResourceProducer;

// A vehicle that seats survivors on its authored seats (the children of pointsFolder) and drives them
// somewhere. The seat count is what the level author placed, not a fixed number.
class AbstractTransport : public MainRefs, public IIDExtention {
public:
    TrasportTargetType targetType = TrasportTargetType::expedition;
    Ref<GameObject> pointsFolder;
    std::string id;
    Event<AbstractTransport*> OnTransportReachedDestination;
    std::vector<Ref<AbstractResourceCollector>> collectorsList;
    Vector3 defaultPos, defaultRot;
    Vector3 targetPos, targetRot; // targetPos zero: not driving
    // 0 at home, 1 driving out, 2 at the expedition point, 3 driving to the parking point, 4 parking.
    float stateIndex = 0;

    virtual void OnTransportEnter(AbstractResourceCollector* collector);
    virtual void OnTransportExit(AbstractResourceCollector* collector);
    virtual void ExitTransportAllCollectors();
    virtual bool CanEnter(const AbstractResourceCollector* collector) const;
    virtual void MoveToTarget(Vector3 point) = 0;
    virtual void SetCollectorScale(AbstractResourceCollector*, int) {}
    virtual void TurnOnRevers(bool) {}

    void SetID(const std::string& value) override { id = value; }
    std::string GetID() const override { return id; }
    GameObject& GetGameObject() override { return gameObject(); }
    Component& GetComponentSelf() override { return *this; }

    std::vector<AbstractResourceCollector*> GetCollectorsList() const;
    int SeatCount() const;
    int GetFreeSpace() const { return SeatCount() - static_cast<int>(GetCollectorsList().size()); }
    bool IsDriving() const { return targetPos != Vector3::zero(); }
    // Where the loot source of an expedition rides: "ResourceProducerPoint" under the first child.
    GameObject* LootPoint() const;
    // The loot source riding on the vehicle; none when it has been emptied or was never made.
    AbstractResourceProducer* CarriedSource() const;

    template <class V> static void Fields(V& v) {
        v("targetType", &AbstractTransport::targetType);
        v("pointsFolder", &AbstractTransport::pointsFolder);
        v("id", &AbstractTransport::id);
        v("collectorsList", &AbstractTransport::collectorsList, kFieldRuntime);
        v("defaultPos", &AbstractTransport::defaultPos, kFieldRuntime);
        v("defaultRot", &AbstractTransport::defaultRot, kFieldRuntime);
        v("targetPos", &AbstractTransport::targetPos, kFieldRuntime);
        v("stateIndex", &AbstractTransport::stateIndex, kFieldRuntime);
    }

protected:
    GameObject* FreeSeat() const;
};

} // namespace rh
