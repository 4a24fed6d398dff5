/*
 * Carries a container from the order to open it to the release of the survivors who did so. The
 * order creates a work task and an icon; each arrival is recorded and reported to the handler, and
 * the unlock timer's end calls OnContainerOpened, which the concrete container supplies.
 * ReleaseOpeners then frees the recorded arrivals together with the collectors still listed on the
 * task. Callbacks that run later hold a weak reference to the container, since it may be gone by
 * then.
 */
#include "sources/LootContainerCore.h"

#include "platform/effects/Outline.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Scene.h"
#include "sources/ClickablesContainersHandler.h"
#include "survivors/CollectResourceTask.h"
#include "survivors/ResourceManager.h"
#include "tutorial/Tutorial.h"

#include <algorithm>

namespace rh {

// The life token comes from the component, so the reference follows that component's lifetime. A
// container that is not a component gives an empty reference.
Ref<ILootContainer> LootContainerRef(ILootContainer* container) {
    auto* component = dynamic_cast<Component*>(container);
    if (!component)
        return {};
    return Ref<ILootContainer>(container, component->LifeTokenPtr());
}

void LootContainerCore::CreateOpenContainerTask() {
    ClickablesContainersHandler* handler = Handler();
    if (!handler)
        return;
    isInHackProcess = true;
    Ref<ILootContainer> self = LootContainerRef(this);
    // The callback runs when a survivor arrives, possibly long after the order, so it looks the
    // container up again and does nothing if it is gone.
    openTask_ = handler->CreateOpenContainerTask(this, [self](AbstractResourceCollector* collector) {
        if (auto* container = dynamic_cast<LootContainerCore*>(self.Get()))
            container->StartOpenContainer(collector);
    });
    if (GameObject* icon = handler->CreateHackIcon(this))
        hackIcon = icon->ref();
    // The order to open is what a step pointing at this container waits for.
    if (Tutorial* t = SharedService<Tutorial>(); t && t->isTutorialActive)
        if (auto* component = dynamic_cast<Component*>(this))
            t->SetGoal(&component->gameObject());
}

// Each arrival replaces `human`, but a survivor who arrives twice is listed once in openers_, so
// it is not released twice.
void LootContainerCore::StartOpenContainer(AbstractResourceCollector* collector) {
    if (!collector)
        return;
    human = collector->RefAs<AbstractResourceCollector>();
    if (std::none_of(openers_.begin(), openers_.end(), [&](auto& r) { return r.Get() == collector; }))
        openers_.push_back(human);
    if (ClickablesContainersHandler* handler = Handler())
        handler->StartOpenContainer(this, collector);
    // The first arrival removes the icon; later ones find the reference empty.
    if (GameObject* icon = hackIcon.Get()) {
        hackIcon.Reset();
        if (icon->scene())
            icon->scene()->Destroy(icon);
    }
}

// Merges those who arrived with the collectors of the task into one list without duplicates. With
// A and B arrived and B and C on the task, A, B and C are freed.
void LootContainerCore::ReleaseOpeners() {
    std::vector<Ref<AbstractResourceCollector>> survivors = openers_;
    auto addTaskOf = [&](const std::shared_ptr<CollectResourceTask>& task) {
        if (!task)
            return;
        for (AbstractResourceCollector* c : task->GetCollectorsList())
            if (std::none_of(survivors.begin(), survivors.end(), [&](auto& r) { return r.Get() == c; }))
                survivors.push_back(c->RefAs<AbstractResourceCollector>());
    };
    addTaskOf(openTask_);
    ResourceManager* manager = SharedService<ResourceManager>();
    if (AbstractResourceCollector* last = human.Get()) {
        last->StopCollectingAnimations();
        last->SetColectorActionType(CollectorActionType::move);
        last->isBusy = false;
        // A restored or re-sent survivor may carry the job of an earlier order.
        std::shared_ptr<CollectResourceTask> own =
            last->managerParams ? last->managerParams->collectResourceTask : nullptr;
        // That older job is removed too and its collectors join the list; otherwise it would stay
        // with the manager after its survivor was released.
        if (own && own != openTask_) {
            addTaskOf(own);
            if (manager)
                manager->RemoveUncomplectedTask(own);
        }
    }
    if (manager && openTask_)
        manager->RemoveUncomplectedTask(openTask_);
    // The container's own record is emptied before survivors are handed back to the manager; the
    // loop below works on the local list, which this does not touch.
    openTask_.reset();
    openers_.clear();
    // Every survivor of the opening is freed, not only the last arrival: the others would otherwise stay
    // busy at the open point for good.
    for (auto& ref : survivors) {
        AbstractResourceCollector* survivor = ref.Get();
        // The references are weak: a survivor that no longer exists is skipped and the rest are
        // still freed.
        if (!survivor)
            continue;
        survivor->StopCollectingAnimations();
        survivor->isBusy = false;
        survivor->StartStopOpeningLootContainer(this, false);
        if (manager)
            manager->TaskCompleted(survivor, nullptr);
    }
}

namespace {
// The frame the call is made in ends first, so the action runs in the frame after it.
Routine AfterAFrame(std::function<void()> action) {
    co_await WaitEndOfFrame();
    co_await WaitFrame();
    action();
}
} // namespace

// The routine waits before acting, so the container is looked up again through a weak reference
// instead of being used through `this`.
void LootContainerCore::ReleaseOpenersAfterAFrame() {
    Ref<ILootContainer> self = LootContainerRef(this);
    ContainerSelf().StartRoutine(AfterAFrame([self] {
        if (auto* container = dynamic_cast<LootContainerCore*>(self.Get()))
            container->ReleaseOpeners();
    }));
}

Transform& LootContainerCore::GetTransform() {
    return ContainerSelf().transform();
}

bool LootContainerCore::IsVisible() const {
    return ContainerSelf().gameObject().activeSelf();
}

void LootContainerCore::SetVisible(bool b) {
    // Restore only ever hides: a container shown by the scene stays as authored.
    if (!b)
        ContainerSelf().gameObject().SetActive(false);
}

// The result is never null: without an authored point, or once that point is gone, survivors use
// the fallback object, by default the container itself.
GameObject* LootContainerCore::GetOpenPoint() {
    if (GameObject* point = openPoint.Get())
        return point;
    return &OpenPointFallback();
}

GameObject& LootContainerCore::OpenPointFallback() {
    return ContainerSelf().gameObject();
}

void LootContainerCore::SetCraftFillerUI(ICraftFiller* filler) {
    craftFillerUI = RefTo(filler);
}

Outline* LootContainerCore::FindOutline() const {
    return ContainerSelf().gameObject().GetComponentInChildren<Outline>(true);
}

ClickablesContainersHandler* LootContainerCore::Handler() const {
    return SharedService<ClickablesContainersHandler>();
}

// Earlier listeners are cleared first, so binding again does not make one countdown open the
// container twice.
void LootContainerCore::BindUnlockTimer() {
    unlockTimer.OnTimerReached.Clear();
    unlockTimer.OnTimerReached.Add(ContainerSelf().RefAs<Component>(), [this] { OnContainerOpened(); });
}

// The timer advances before the badge is filled, so the badge shows this tick's time. Without a
// badge the countdown still runs.
void LootContainerCore::TickUnlockTimer() {
    unlockTimer.TimerUpdate();
    if (ICraftFiller* filler = craftFillerUI.Get()) {
        filler->SetTimeLeft(unlockTimer.GetRemainSecondsAtPace());
        filler->SetValue(unlockTimer.GetTimeNormalized());
    }
}

// The handler gets isHacked as it is at the time of the call, so a change of that flag shows only
// after the outline is drawn again.
void LootContainerCore::DrawContainerOutline(bool isEnable, IScriptableObjectData* SOData,
                                             AbstractResourceProducer* lastingSource) {
    if (ClickablesContainersHandler* handler = Handler())
        handler->DrawOutLine(FindOutline(), isHacked, isEnable, SOData, lastingSource);
}

} // namespace rh
