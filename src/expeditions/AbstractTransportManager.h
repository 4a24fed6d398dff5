#pragma once
#include "core/Enums.h"
#include "core/MainRefs.h"

#include <string>

namespace rh {

// Base of the vehicle controllers; the expedition manager is the one the game has.
class AbstractTransportManager : public MainRefs {
public:
    TransportManagerType transportManagerType = TransportManagerType::none;
    std::string status;

    template <class V> static void Fields(V& v) {
        v("transportManagerType", &AbstractTransportManager::transportManagerType);
        v("status", &AbstractTransportManager::status);
    }
};

} // namespace rh
