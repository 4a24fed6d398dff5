#pragma once
#include "core/Timer.h"
#include "economy/ICraftFiller.h"
#include "economy/ILootContainer.h"
#include "platform/base/Ref.h"
#include "platform/reflect/Fields.h"
#include "survivors/AbstractResourceCollector.h"

#include <memory>
#include <vector>

namespace rh {

class AbstractResourceProducer;
class ClickablesContainersHandler;
class CollectResourceTask;
class Component;
class Outline;

// A weak reference to a container through the component that implements it; empty for null.
Ref<ILootContainer> LootContainerRef(ILootContainer* container);

// What every container that survivors open shares: the authored opening settings, the countdown, and
// the protocol from the player's order to the release of the survivors who opened it. Mixed into a
// component, which answers ContainerSelf().
class LootContainerCore : public ILootContainer {
public:
    bool isNeedTap = true;
    CollectAnimationType openTypeAnim;
    Ref<GameObject> openPoint;
    std::vector<SoundType> soundTypes;
    Ref<AbstractResourceCollector> human; // the survivor that arrived last at the open point
    bool isHacked = false;
    bool isInHackProcess = false;
    Timer unlockTimer{TimerMode::counterFixedUpdate, false};
    Ref<ICraftFiller> craftFillerUI;
    // Shown from the order until the first survivor arrives, when the handler makes one.
    Ref<GameObject> hackIcon;

    explicit LootContainerCore(CollectAnimationType defaultOpenAnim) : openTypeAnim(defaultOpenAnim) {}

    // Orders the survivors to the open point; each one that arrives joins the opening.
    void CreateOpenContainerTask() override;
    bool IsHacked() const override { return isHacked; }
    Transform& GetTransform() override;
    bool IsVisible() const override;
    void SetVisible(bool b) override;
    CollectAnimationType GetOpenTypeAnim() const override { return openTypeAnim; }
    Timer* GetUnlockTimer() override { return &unlockTimer; }
    GameObject* GetOpenPoint() override;
    void SetCraftFillerUI(ICraftFiller* filler) override;
    bool IsNeedTap() const override { return isNeedTap; }
    bool IsInHackProcess() const override { return isInHackProcess; }
    std::vector<SoundType> GetSoundTypes() const override { return soundTypes; }

    // The outline highlight of this container: on its object or below it.
    Outline* FindOutline() const;

    template <class V> static void Fields(V& v) {
        v("isNeedTap", &LootContainerCore::isNeedTap);
        v("openTypeAnim", &LootContainerCore::openTypeAnim);
        v("openPoint", &LootContainerCore::openPoint);
        v("soundTypes", &LootContainerCore::soundTypes);
        v("human", &LootContainerCore::human, kFieldRuntime);
        v("isHacked", &LootContainerCore::isHacked);
        v("isInHackProcess", &LootContainerCore::isInHackProcess, kFieldRuntime);
        v("craftFillerUI", &LootContainerCore::craftFillerUI, kFieldRuntime);
    }

protected:
    virtual Component& ContainerSelf() = 0;
    const Component& ContainerSelf() const { return const_cast<LootContainerCore*>(this)->ContainerSelf(); }
    // Where survivors stand when no open point is authored.
    virtual GameObject& OpenPointFallback();
    // The countdown has ended.
    virtual void OnContainerOpened() = 0;

    ClickablesContainersHandler* Handler() const;
    // In Start: the end of the countdown opens the container.
    void BindUnlockTimer();
    // Each fixed tick: the countdown and its badge.
    void TickUnlockTimer();
    // A survivor reached the open point.
    void StartOpenContainer(AbstractResourceCollector* collector);
    // Frees every survivor of the opening, arrived or still on the way: the work task leaves the
    // scheduler's waiting list, the last arrival stops working and counts as moved, and each one stops
    // its opening sound, is no longer busy and is given new work.
    void ReleaseOpeners();
    // The same after one frame's duration, so that the opened model is seen before anyone walks off.
    void ReleaseOpenersAfterAFrame();
    // `lastingSource` is the container itself for the kinds that stay a source once opened.
    void DrawContainerOutline(bool isEnable, IScriptableObjectData* SOData,
                              AbstractResourceProducer* lastingSource);

private:
    std::shared_ptr<CollectResourceTask> openTask_;
    std::vector<Ref<AbstractResourceCollector>> openers_;
};

} // namespace rh
