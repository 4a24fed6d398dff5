/*
 * Lets callers order a trip and query its vehicles through one interface, in which only
 * CreateTransportTarget is mandatory and the rest have neutral defaults such as a zero fuel price.
 */
#pragma once
#include "core/Enums.h"
#include "core/MainRefs.h"

#include <string>
#include <vector>

namespace rh {

class AbstractTransport;

// Base of the vehicle controllers; the expedition manager is the one the game has.
class AbstractTransportManager : public MainRefs {
public:
    TransportManagerType transportManagerType = TransportManagerType::none;
    std::string status;

    virtual void CreateTransportTarget(TrasportTargetType targetType, int count) = 0;
    virtual float GetFuelToPersCount() const { return 0; }
    // Returned by value, so callers can walk the result while the manager's own list changes.
    virtual std::vector<AbstractTransport*> GetTransportList() const { return {}; }
    virtual void SetTransportsStates() {}
    virtual bool GetButtonState() const { return true; }
    virtual void OnClickSomeBtn(int) {}

    template <class V> static void Fields(V& v) {
        v("transportManagerType", &AbstractTransportManager::transportManagerType);
        v("status", &AbstractTransportManager::status);
    }
};

} // namespace rh
