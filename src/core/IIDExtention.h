#pragma once
#include <string>

namespace rh {

class Component;
class GameObject;

// An object with a persistent string id, by which the save file finds it again.
class IIDExtention {
public:
    virtual ~IIDExtention() = default;
    virtual void SetID(const std::string& id) = 0;
    virtual std::string GetID() const = 0;
    virtual GameObject& GetGameObject() = 0;
    virtual Component& GetComponentSelf() = 0;
};

} // namespace rh
