#pragma once
#include "core/config/IScriptableObjectData.h"

namespace rh {

// A scene object that is configured by an asset: craft items and resource sources.
class ISODataHandler {
public:
    virtual ~ISODataHandler() = default;
    // Non-owning: assets stay in the asset database for the whole run. Null when no asset is attached.
    virtual IScriptableObjectData* GetSOData() = 0;
};

} // namespace rh
