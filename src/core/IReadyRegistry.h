#pragma once

namespace rh {

class MainRefs;

// Where a service reports ready when it wakes: the world registry, which initialises the scene once the
// last service has reported. A service sees only this, not the registry above it.
class IReadyRegistry {
public:
    virtual ~IReadyRegistry() = default;
    virtual void AddReadySharedObject(MainRefs* service) = 0;
};

} // namespace rh
