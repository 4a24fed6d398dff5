#pragma once

namespace rh {

class ResourceManager;
class AbstractResourceCollector;

// The scheduler's chooser of idle collecting work.
class ICollectSomething {
public:
    virtual ~ICollectSomething() = default;
    // The amount of collecting work given to `collector`; 0 when there was none.
    virtual float CheckSomethingToCollect(ResourceManager& manager, AbstractResourceCollector& collector) = 0;
};

} // namespace rh
