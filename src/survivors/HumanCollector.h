/*
 * Gives a survivor its own form of AbstractResourceCollector. ResourceManager drives it through
 * the overridden methods and writes managerParams before it calls UpgradeItem or StartMovingTask,
 * so both start with their assignment in place. The state of a walk sits in plain fields that the
 * inline getters return unchanged. Fields and Methods register members under string names, and the
 * animation clips reach the hit methods by those names.
 */
#pragma once
#include "platform/animation/Animator.h"
#include "platform/base/Event.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/routines/Routine.h"
#include "survivors/AbstractResourceCollector.h"

#include <optional>
#include <utility>

namespace rh {

// The survivor: walks on the crowd to the sources the scheduler's portions need, works them with the
// animation of the source (its clips call the hit moments back by name), carries the backpack to the item
// or storage, assembles, walks move jobs and polls the scheduler while idle.
class HumanCollector : public AbstractResourceCollector {
public:
    Ref<GameObject> backpack;
    Ref<GameObject> toolsFolder;
    Ref<Animator> animator;
    Ref<ParticleSystem> woodChopPS;
    Ref<ParticleSystem> stoneHitPS;
    Ref<GameObject> agentTarget;
    Ref<ItemImprovement> humanCraft;
    int idleCounter = 0;
    bool inMoving = false;
    bool isCirclePointResolved = false;
    float distToTarget = 0;
    float agentStopingDistance = 0;
    Event<> actionTutorial;
    Vector3 circlePoint;
    bool isNeedReturnCollectTasks = false;
    bool dontReactYouAreIdler = false;
    std::vector<CollectablesItemCount> tempCollectedList;
    float idleReportInterval = 0;
    Ref<ItemImprovement> canister;

    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void FixedUpdate() override;

    void LetsCollectIt() override;
    void RecieveResource(float count, float remainCount) override;
    void OnReceiveResourceProcedure(ResourceType type, float count) override;
    void OnContainerIsFull() override;
    bool OnResourceItemCollectingComplete() override;
    void SetEnable() override;
    float WantToTakeResource(ItemImprovement* withTool) override;
    // ResourceManager cuts a whole job into portions by the answer of the first survivor it finds,
    // not by that of the one who will carry. An answer of zero or less turns the full need into a
    // single portion.
    float GetBackPackCapacity(ResourceType type) override;
    void UpgradeItem() override;
    // The scheduler calls this on the whole crew once SetCraftTime has run, or on a single
    // survivor who comes back while the item's timer is already active.
    void StartCrafting() override;
    void SetAnimationSpeed(CollectAnimationType type) override;
    // The scheduler asks only the first survivor of a crew and divides the answer by the world's
    // speed, so the result is the assembly time of the whole job.
    float GetCraftTime(float baseTime) override;
    void OnSpawnProcedure(const std::shared_ptr<CollectorData>& data) override;
    // Cannot count on being in the job's crew list: CreateMoveTask adds the survivor before this
    // call, CreateCollectResourceTask after it. The job itself is in managerParams both times.
    void StartMovingTask() override;
    // Reached when no waiting job took the survivor and the idle fetch returned 0.
    void YouAreIdler() override;
    bool IsCollectorHaveTarget(const GameObject* target) const override;
    Vector3 GetCollectorCirclePoint() const override { return circlePoint; }
    bool IsOnTheWay() const override { return inMoving; }
    std::uint64_t WalksStarted() const override { return walksStarted_; }
    bool IsGivingWay() const override { return givingWay_; }

    void StopCollectingAnimations() override;
    void SetCollectingAnimation(CollectAnimationType type) override;
    void StartStopOpeningLootContainer(ILootContainer* container, bool isOpening) override;
    void StartStopLootingContainer(ILootContainer* container, bool isLooting);
    void StartLooting();
    void ShowTools(ResourceType type, bool checkAvalability);
    void PutInBackpack(ResourceType type);
    void ClearBackpack();
    void MoveToTarget(GameObject* target, float stoppingDistance);
    void CollectingComplete();
    void CraftComplete();
    void OnAssemblingComplete();
    void MovingTaskComlete();
    void AgentReachedDestination();

    // Hit moments, called by the animation clips.
    void ShowPickUpVFX();
    void ShowWoodChopVFX();
    void ShowHitStoneVFX();
    void ShowVFXAndPlaySound();
    // Ends the walk as others see it: IsOnTheWay returns this flag, so it reports false until the
    // flag is set again.
    void StopRunAnimation() { inMoving = false; }

    // The base's fields go first, then this class's own. Members not listed, such as animator,
    // humanCraft, canister and the private walk counters, stay unknown to the visitor.
    template <class V> static void Fields(V& v) {
        AbstractResourceCollector::Fields(v);
        v("backpack", &HumanCollector::backpack);
        v("toolsFolder", &HumanCollector::toolsFolder);
        v("woodChopPS", &HumanCollector::woodChopPS);
        v("stoneHitPS", &HumanCollector::stoneHitPS);
        v("agentTarget", &HumanCollector::agentTarget, kFieldRuntime);
        v("idleCounter", &HumanCollector::idleCounter, kFieldRuntime);
        v("inMoving", &HumanCollector::inMoving, kFieldRuntime);
        v("agentStopingDistance", &HumanCollector::agentStopingDistance, kFieldRuntime);
        v("circlePoint", &HumanCollector::circlePoint, kFieldRuntime);
        v("isNeedReturnCollectTasks", &HumanCollector::isNeedReturnCollectTasks);
        v("dontReactYouAreIdler", &HumanCollector::dontReactYouAreIdler);
        v("tempCollectedList", &HumanCollector::tempCollectedList, kFieldRuntime);
        v("idleReportInterval", &HumanCollector::idleReportInterval, kFieldRuntime);
    }
    // The strings are what callers look up, so a renamed method must keep its string or the clips
    // have to change with it.
    template <class B> static void Methods(B& b) {
        b("ShowPickUpVFX", &HumanCollector::ShowPickUpVFX);
        b("ShowWoodChopVFX", &HumanCollector::ShowWoodChopVFX);
        b("ShowHitStoneVFX", &HumanCollector::ShowHitStoneVFX);
        b("ShowVFXAndPlaySound", &HumanCollector::ShowVFXAndPlaySound);
        b("StopRunAnimation", &HumanCollector::StopRunAnimation);
        b("SetEnable", &HumanCollector::SetEnable);
    }

protected:
    void OnPortionCollected() override;
    void OnSourceExhausted() override;

private:
    static bool IsSmallContainer(AbstractResourceProducer* p);
    void SetAgentTarget(GameObject* target);
    bool IsResourceProducerAvailable();
    bool KeepsOpeningAnimation();
    void WatchForBlockedWalk();
    bool GiveWay();
    void WatchGivingWay();
    void PlayContainerLoop(ILootContainer* container, std::size_t entry, bool play);
    void CalculateCirclePoint();
    void LetsCollectItAfter(float delay);
    void LeavePortionWithoutSource();
    void ReportIAmIdler();
    void ObjectFinishTurning();
    float WantToTakeSmallContainerResource();
    float WantToTakeGoldenResource(float amount);
    Routine UnloadBackpack();
    Routine SetCollectDelay(CollectAnimationType type);
    Routine WaitForAgentThenGoToLobby();

    RoutineHandle pendingChoice_;
    bool runShown_ = false;
    float closestLeft_ = 0; // nearest the walk has come to its standing point
    int blockedTicks_ = 0;
    std::uint64_t walksStarted_ = 0;
    int holds_ = 0;          // times this walk was held without getting nearer
    bool givingWay_ = false; // stepping aside; the walk to `circlePoint` goes on after it
    int givingWayTicks_ = 0;
    // Holds one pair at most, so a new pair replaces the one before it.
    std::optional<std::pair<ResourceType, ResourceType>> notFoundLogged_; // (resource, craft item)
};

} // namespace rh
