#pragma once
#include "core/Enums.h"
#include "core/Records.h"

#include <vector>

namespace rh {

class GameObject;
class ICraftFiller;
class IScriptableObjectData;
class Timer;
class Transform;

// A closed thing in the world that survivors must open before it yields anything. Tap selection, the
// save, the tutorial, the survivors and the storages built on containers treat every kind alike.
class ILootContainer {
public:
    virtual ~ILootContainer() = default;
    // The player ordered the opening: create the work task.
    virtual void CreateOpenContainerTask() = 0;
    virtual void OnPlayerTapObject() = 0;
    virtual bool IsHacked() const = 0;
    // Also used by the restore.
    virtual void SetHackedState(bool state) = 0;
    virtual bool IsContainerEnable() const = 0;
    // Told by an enclosing container (or the restore, with none).
    virtual void SetEnableState(bool state, ILootContainer* childContainer) = 0;
    virtual std::vector<ProduceResource> GetLootItems() const = 0;
    virtual Transform& GetTransform() = 0;
    virtual bool IsVisible() const = 0;
    // Only hiding has an effect.
    virtual void SetVisible(bool b) = 0;
    virtual IScriptableObjectData* GetSOData() = 0;
    virtual CollectAnimationType GetOpenTypeAnim() const = 0;
    // Null for containers that are never opened by survivors.
    virtual Timer* GetUnlockTimer() = 0;
    // Where survivors stand to open it.
    virtual GameObject* GetOpenPoint() = 0;
    virtual void SetCraftFillerUI(ICraftFiller* filler) = 0;
    virtual bool IsNeedTap() const = 0;
    virtual bool IsInHackProcess() const = 0;
    // 0: the opening loop, 1: the "opened" one-shot, 2: the looting loop.
    virtual std::vector<SoundType> GetSoundTypes() const = 0;
    // What its resource source still holds of `type`; 0 for containers that are not sources.
    virtual float GetRemainResourceCount(ResourceType type) = 0;
};

} // namespace rh
