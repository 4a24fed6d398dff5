#pragma once
#include "core/Enums.h"
#include "platform/base/Ref.h"

namespace rh {

// Marks an object that closes a way until survivors remove it, and says what kind of block it is (the
// footstep preview stops at it and shows the kind's icon).
class IRemovablePathBlock {
public:
    virtual ~IRemovablePathBlock() = default;
    virtual PathBlockType GetPathBlockType() const = 0;
};

// A weak handle to the component that implements the marker; empty when it is not a component.
Ref<IRemovablePathBlock> PathBlockRef(IRemovablePathBlock* block);

} // namespace rh
