#pragma once

namespace rh {

// The resource source on a storage's own object (a farm's field, a train car's load), which the storage
// switches on once it is built.
class IStorageSource {
public:
    virtual ~IStorageSource() = default;
    virtual bool IsSourceEnabled() const = 0;
    virtual void SetEnable(bool b) = 0;
};

} // namespace rh
