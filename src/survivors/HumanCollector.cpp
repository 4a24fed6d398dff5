/*
 * Carries a survivor through its work: choose a source, walk to it, take resources at the hit
 * moments of the animation, walk to the storage, unload, then go on or report to the scheduler.
 * MoveToTarget starts the walks, and Update or the watch for held walks ends them in
 * AgentReachedDestination, where collectorActionType decides what the arrival means. requiredList
 * and requiredItemCount hold what is still to fetch, and the backpack fields hold what is carried
 * until UnloadBackpack delivers it. Finished steps go to the scheduler, which may replace
 * managerParams during that call, so the state is settled before it.
 */
#include "survivors/HumanCollector.h"

#include "audio/ISoundMusic.h"
#include "core/ICampSaver.h"
#include "core/config/IScriptableObjectData.h"
#include "core/world/Main.h"
#include "economy/AbstractStorage.h"
#include "economy/ILootContainer.h"
#include "economy/ItemImprovement.h"
#include "platform/animation/Animator.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/engine/TweenSystem.h"
#include "platform/io/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/services/Random.h"
#include "sources/AbstractResourceProducer.h"
#include "sources/ClickablesContainersHandler.h"
#include "survivors/CollectResourceTask.h"
#include "survivors/HumanCraft.h"
#include "survivors/ResourceManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

namespace rh {

namespace {

constexpr float kChooseDelay = 0.2f;
constexpr float kUnloadDelay = 0.2f;
constexpr float kRetryDelay = 3.0f;
constexpr float kMoveJobDelay = 0.1f;
constexpr float kLobbyRadius = 1.5f;
constexpr float kLobbyStop = 2.0f;
constexpr float kBaseAgentSpeed = 3.5f;
// Per fixed tick: a half turn takes 30 ticks.
constexpr float kMaxTurnDegrees = 6.0f;
constexpr int kReservedLayer = AbstractResourceProducer::kReservedLayer;
constexpr int kBlockedTicks = 100;        // two seconds of fixed ticks
constexpr float kBlockedMove = 0.1f;      // coming less than this nearer in that time is standing still
constexpr float kBlockedReach = 0.75f;    // beyond the ring radius, still at the target
constexpr float kBlockedNearPoint = 1.0f; // this close to its own standing point, a held walker is there
constexpr float kGiveWayStep = 1.0f;      // how far a held walker steps aside
constexpr float kGiveWayFit = 0.3f; // the spot beside it must be walkable this close to where it is meant
constexpr int kGiveWayTicks = 50;   // a second at most aside, then the walk goes on
constexpr float kGiveWayArrived = 0.15f;
constexpr int kGiveUpHolds = 6;        // held this often on the way to a source, it goes to another
constexpr double kAvoidSeconds = 30.0; // and leaves that source alone this long

std::string Lower(std::string_view s) {
    std::string out(s);
    // The lambda takes an unsigned char because tolower is undefined for negative values other
    // than EOF, which a plain char may hold.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char ch) { return std::tolower(ch); });
    return out;
}

ILootContainer* LootContainerOf(GameObject* obj) {
    // Climbs from the object itself to the root, so a target that is a child of a container still
    // finds it. Null in gives null out.
    for (GameObject* o = obj; o; o = o->parent())
        if (auto* c = o->GetComponent<ILootContainer>())
            return c;
    return nullptr;
}

} // namespace

// --- Lifecycle ----------------------------------------------------------------------------------------

void HumanCollector::Start() {
    AbstractResourceCollector::Start();
    if (auto* a = gameObject().GetComponent<Animator>())
        animator = a->RefAs<Animator>();
    ClearBackpack();
    if (Main* m = Get<Main>()) {
        if (auto* h = m->GetCraftItemImprovement(ResourceType::human))
            humanCraft = h->RefAs<ItemImprovement>();
        if (auto* c = m->GetCraftItemImprovement(ResourceType::canister))
            canister = c->RefAs<ItemImprovement>();
    }
    // Counted in fixed ticks, so roughly a second. The random length spreads the idle reports of
    // survivors that started together.
    idleReportInterval = static_cast<float>(Random::Global().RangeInt(40, 60));
}

void HumanCollector::OnDestroy() {
    // Passing null as the new target withdraws this survivor from Main's record of who is heading
    // where.
    if (Main* m = Get<Main>())
        m->SetCollectorTarget(*this, agentTarget, nullptr);
    // A survivor that goes (a helper whose stay ended) brings nothing more.
    ReleaseBookedRoom();
}

void HumanCollector::Update() {
    NavMeshAgent* a = agent.Get();
    // The remaining distance means nothing while a path is still being computed, hence the
    // pathPending test. Reaching the spot of a sidestep is no arrival, hence givingWay_. With the
    // 0.5 that MoveToTarget sets, a walk ends within 0.6 of the path's end.
    if (inMoving && !givingWay_ && a && a->isActiveAndEnabled() && !a->pathPending() &&
        a->remainingDistance() <= a->stoppingDistance + 0.1f)
        AgentReachedDestination();
    // Only this survivor drives "Run"; telling the animator on changes keeps a string lookup off every frame.
    const bool running = a && a->desiredVelocity().Magnitude() > 0;
    if (Animator* anim = animator.Get(); anim && running != runShown_) {
        anim->SetBool("Run", running);
        runShown_ = running;
    }
}

void HumanCollector::FixedUpdate() {
    NavMeshAgent* a = agent.Get();
    // Turning begins half a unit before the agent's stopping distance, so the survivor is already
    // coming round to its target when the work animation starts.
    if (a && a->isActiveAndEnabled() && agentTarget && a->remainingDistance() < a->stoppingDistance + 0.5f)
        ObjectFinishTurning();
    WatchForBlockedWalk();
    if (isBusy) {
        // Busy time wipes the count, so a report needs a whole interval of unbroken idleness.
        idleCounter = 0;
        return;
    }
    if (++idleCounter > idleReportInterval)
        ReportIAmIdler();
}

// The crowd can pin a walker behind colleagues standing still on the ring it is heading for, or keep it
// swaying to and fro there, nudged by them, without coming any nearer. A walker that has come no nearer
// to its standing point for two seconds counts as arrived when it already stands at the ring around its
// target (it works or unloads from there); otherwise its path is asked for again, and when it is held
// again it steps aside before it goes on.
void HumanCollector::WatchForBlockedWalk() {
    if (givingWay_) {
        WatchGivingWay();
        return;
    }
    const Vector3 here = transform().position();
    // Measured to where the path ends: a standing point inside an obstacle (a pile's own footprint, a
    // fence) is moved by the navigation to the nearest point it can reach, and a walker held there never
    // comes nearer to the authored point than that.
    NavMeshAgent* walking = agent.Get();
    const Vector3 goal =
        walking && walking->isActiveAndEnabled() && walking->hasPath() ? walking->destination() : circlePoint;
    const float left = Vector3::Distance({here.x, 0, here.z}, {goal.x, 0, goal.z});
    // Compared with the closest distance so far, not with the last tick, so swaying is no
    // progress. From a record of 5.0, coming to 4.95 lets the ticks run on, while 4.85 sets a new
    // record and clears them. While no walk is on, the record stays at the maximum, so the first
    // tick of the next walk sets it.
    if (!inMoving || left < closestLeft_ - kBlockedMove) {
        closestLeft_ = inMoving ? left : std::numeric_limits<float>::max();
        blockedTicks_ = 0;
        return;
    }
    if (++blockedTicks_ < kBlockedTicks)
        return;
    blockedTicks_ = 0;
    GameObject* target = agentTarget.Get();
    const Vector3 centre = target ? target->transform().position() : circlePoint;
    // Height is left out, since the pivot of the target may lie well above or below the
    // survivor's. With a stopping distance of 1.0, a held walker counts as arrived up to 1.75 from
    // the centre.
    const float flat = Vector3::Distance({here.x, 0, here.z}, {centre.x, 0, centre.z});
    // A ring wider than the stopping distance (a big target) puts the standing point itself beyond the
    // reach above: a walker held next to that point is there too.
    if (target && (flat <= agentStopingDistance + kBlockedReach || left <= kBlockedNearPoint)) {
        AgentReachedDestination();
        return;
    }
    // Asking for the path again mends a path gone stale, but two walkers pressing into each other on the
    // same way (at the corner of an obstacle both pass) get the same paths and hold each other for ever:
    // held a second time, it steps aside first. One that still cannot get to its source (a passage too
    // narrow to step aside in) fetches from another.
    ++holds_;
    AbstractResourceProducer* source = resourceProducer.Get();
    // Only a walk to the source itself may be given up; walks to a storage, a work site or the
    // lobby keep trying. MoveToTarget alone clears holds_, so the sixth hold comes after at least
    // 600 blocked ticks, twelve seconds.
    if (holds_ >= kGiveUpHolds && source && collectorActionType == CollectorActionType::collect &&
        target == &source->gameObject()) {
        // The source is shut out before the new choice, or LetsCollectIt could pick it again at
        // once. Clearing inMoving keeps the abandoned walk from counting as an arrival if no new
        // walk begins.
        AvoidSource(*source, kAvoidSeconds);
        resourceProducer = {};
        inMoving = false;
        LetsCollectIt();
        return;
    }
    if (holds_ >= 2 && GiveWay())
        return;
    // Reached at the first hold, and later when no side spot could be used.
    if (NavMeshAgent* a = agent.Get(); a && a->isActiveAndEnabled())
        a->SetDestination(circlePoint);
}

// Steps aside from the way it goes, to its right (to its left at the next hold, then back), so that a
// walker it meets head-on can pass: the other, held too, steps to its own right, which is the other side.
bool HumanCollector::GiveWay() {
    NavMeshAgent* a = agent.Get();
    // Returns true only when the agent has accepted a side spot; on false the caller asks for the
    // old path again.
    if (!a || !a->isActiveAndEnabled())
        return false;
    const Vector3 here = transform().position();
    const auto& corners = a->pathCorners();
    // The direction comes from the next bend of the path, not from the target, which may lie round
    // a corner. When that bend is practically underfoot, the way the survivor faces is used.
    const Vector3 next = corners.size() > 1 ? corners[1] : circlePoint;
    Vector3 ahead{next.x - here.x, 0, next.z - here.z};
    if (ahead.Magnitude() < 0.01f)
        ahead = Vector3{transform().forward().x, 0, transform().forward().z};
    if (ahead.Magnitude() < 0.01f)
        return false;
    ahead = ahead.Normalized();
    // A quarter turn on the ground: walking along +z, ahead is (0, 0, 1) and right is (1, 0, 0).
    const Vector3 right{ahead.z, 0, -ahead.x};
    const Vector3 left = right * -1.0f;
    const Vector3 back = ahead * -1.0f;
    // The first sidestep comes at hold 2, so holds 2 and 4 try the right first and holds 3 and 5
    // the left.
    const bool rightFirst = holds_ % 2 == 0;
    for (const Vector3& side : {rightFirst ? right : left, rightFirst ? left : right, back}) {
        const Vector3 aim = here + side * kGiveWayStep;
        auto spot = NavMesh::SamplePosition(aim, kGiveWayFit);
        if (!spot)
            continue;
        // Beside it, not round a wall: the way there is about as long as the step.
        auto path = NavMesh::CalculatePath(here, spot->position);
        // A path that ends more than 0.3 from the spot does not lead there.
        if (!path || path->empty() || Vector3::Distance(path->back(), spot->position) > kGiveWayFit)
            continue;
        float length = 0;
        for (std::size_t i = 1; i < path->size(); ++i)
            length += Vector3::Distance((*path)[i - 1], (*path)[i]);
        // The longest detour accepted is 1.3 for a step of 1.0.
        if (length > kGiveWayStep + kGiveWayFit)
            continue;
        if (!a->SetDestination(spot->position))
            continue;
        // inMoving stays set, because the walk is held and not over. This flag is what stops
        // Update from taking the side spot for the destination.
        givingWay_ = true;
        givingWayTicks_ = 0;
        return true;
    }
    return false;
}

// Ends the sidestep when the spot is reached or the time is up, and sends the agent back to its
// standing point. holds_ is kept, so a way that stays blocked still leads to giving up the source.
void HumanCollector::WatchGivingWay() {
    NavMeshAgent* a = agent.Get();
    // The walk ended or the agent was switched off meanwhile, so there is no way to resume.
    if (!inMoving || !a || !a->isActiveAndEnabled()) {
        givingWay_ = false;
        return;
    }
    const bool aside = !a->pathPending() && a->remainingDistance() <= kGiveWayArrived;
    if (!aside && ++givingWayTicks_ < kGiveWayTicks)
        return;
    givingWay_ = false;
    closestLeft_ = std::numeric_limits<float>::max(); // the walk goes on, watched afresh
    blockedTicks_ = 0;
    a->SetDestination(circlePoint);
}

void HumanCollector::ReportIAmIdler() {
    // Reset before the check, so a survivor not yet enabled looks again after a whole interval and
    // not at every tick.
    idleCounter = 0;
    if (!isEnable)
        return;
    if (ResourceManager* rm = Scheduler())
        rm->TaskCompleted(this, nullptr);
}

void HumanCollector::ObjectFinishTurning() {
    GameObject* target = agentTarget.Get();
    if (!target)
        return;
    const Vector3 local = transform().InverseTransformPoint(target->transform().position());
    // Standing exactly on the target leaves no direction to turn to.
    if (local.x == 0 && local.z == 0)
        return;
    // In local space z points ahead and x to the right, so a target straight ahead gives 0 and one
    // to the right gives 90 degrees. The clamp makes those 90 take 15 ticks.
    const float yaw = std::atan2(local.x, local.z) * 57.29578f;
    transform().Rotate({0, std::clamp(yaw, -kMaxTurnDegrees, kMaxTurnDegrees), 0});
}

void HumanCollector::SetAgentTarget(GameObject* target) {
    // Main gets the old and the new target together, so its record follows the change. Setting
    // agentTarget directly would leave that record behind.
    Ref<GameObject> next = RefTo(target);
    if (Main* m = World())
        m->SetCollectorTarget(*this, agentTarget, next);
    agentTarget = std::move(next);
}

// --- Choosing and walking -----------------------------------------------------------------------------

void HumanCollector::LetsCollectItAfter(float delay) {
    // One choice at most is pending: a later request replaces the earlier one and starts its wait
    // anew.
    pendingChoice_.Stop();
    // The survivor and the delay are parameters and not captures, because a coroutine copies its
    // parameters into its frame, while captures would die with the temporary lambda at the end of
    // this statement.
    pendingChoice_ = StartRoutine([](HumanCollector* self, float wait) -> Routine {
        co_await Wait(wait);
        self->LetsCollectIt();
    }(this, delay));
}

void HumanCollector::LetsCollectIt() {
    pendingChoice_.Stop();
    isBusy = true;
    if (!requiredItemCount)
        return;
    const ResourceType type = requiredItemCount->resourceType;
    // Without a job behind the assignment, the fetch is one that fills a storage.
    const bool idleFetch = !managerParams || !managerParams->collectResourceTask;
    if (AbstractResourceProducer* chosen = ChooseSource(type, craftItemPoint.Get(), idleFetch)) {
        // A source was found, so the next shortage is worth a log line again.
        notFoundLogged_.reset();
        // Must be set before ShowTools, which reads the needed tool from the current source.
        resourceProducer = chosen->RefAs<AbstractResourceProducer>();
        if (chosen->gameObject().layer() == kReservedLayer)
            chosen->Reserve(*this);
        backpackProducersList.push_back(resourceProducer);
        ShowTools(type, true);
        MoveToTarget(&chosen->gameObject(), chosen->GetStopDistance(type));
        return;
    }
    // Said once per shortage: a level that lacks the resource would otherwise say it at every try.
    if (managerParams && managerParams->SOData) {
        const auto shortage = std::make_pair(type, managerParams->SOData->GetCraftItem());
        if (notFoundLogged_ != shortage)
            Log::Warning("Resource Not Founded: " + std::string(EnumName(type)) +
                         ", CraftItem: " + std::string(EnumName(shortage.second)));
        notFoundLogged_ = shortage;
    }
    // What is already carried is delivered before the shortage is dealt with, so nothing stays in
    // the backpack while the portion is handed back.
    if (backpackCollectedCount > 0) {
        OnContainerIsFull();
        return;
    }
    // A storage fill has no job to hand its portion back to, so it is dropped and the survivor is
    // free.
    if (idleFetch) {
        RemoveUnavailableCollectItem();
        YouAreIdler();
        return;
    }
    LeavePortionWithoutSource();
}

// Waiting here for a source that may never give again would hold this survivor for ever. The scheduler
// first counts again what the job's item still lacks: the stock of a storage paid out of its own stock
// may have grown since the portion was sized, and a portion it covers is finished here. What is still
// lacking goes back to the job, which waits in the list until a source gives it again.
void HumanCollector::LeavePortionWithoutSource() {
    ResourceManager* rm = Scheduler();
    if (!rm || !requiredItemCount) {
        // Nobody can recount the portion without the scheduler, so the choice is simply tried
        // again later.
        LetsCollectItAfter(kRetryDelay);
        return;
    }
    const float needed = rm->StillNeeded(*this);
    if (needed <= 0) {
        // The portion is covered without fetching. The head of the list goes and the tallies with
        // it, so they cannot count toward the next portion; then the next one starts, or the
        // fetching is reported as complete.
        FinishCurrentPortion();
        collectedList.clear();
        OnPortionCollected();
        if (requiredList.empty()) {
            CollectingComplete();
            return;
        }
        isWorkingOnLastRequaredItem = requiredList.size() == 1;
        MakeFirstPortionCurrent();
        LetsCollectItAfter(kChooseDelay);
        return;
    }
    // Three copies of the same number: requiredItemCount mirrors the head of requiredList, and
    // needResourceCount is what receipts are compared with. All are set before the portions go
    // back, so the job gets the recounted amount: a portion of 10 of which 4 are still lacking
    // returns as 4.
    requiredItemCount->count = needed;
    requiredList.front().count = needed;
    needResourceCount = needed;
    StopCollectingAnimations();
    rm->ReturnPortionsWithoutSource(*this);
    collectorActionType = CollectorActionType::none;
    rm->TaskCompleted(this, nullptr);
}

// Starts a walk: clears the block watch, records the target, sets the standing point and marks the
// survivor as moving. A distance above zero picks a point on a ring around the target, and zero
// goes to its centre. Callers set collectorActionType beforehand, because the arrival acts on it.
void HumanCollector::MoveToTarget(GameObject* target, float stoppingDistance) {
    agentStopingDistance = stoppingDistance;
    closestLeft_ = std::numeric_limits<float>::max(); // a new walk, watched afresh
    blockedTicks_ = 0;
    holds_ = 0;
    givingWay_ = false;
    ++walksStarted_;
    // Comes before CalculateCirclePoint, which reads agentTarget.
    SetAgentTarget(target);
    NavMeshAgent* a = agent.Get();
    if (stoppingDistance > 0) {
        CalculateCirclePoint();
    } else {
        circlePoint = target ? target->transform().position() : Vector3::zero();
        if (a && a->isActiveAndEnabled())
            a->SetDestination(circlePoint);
    }
    // A survivor already close enough skips the movement speed but is still marked as moving, so
    // its arrival is handled in AgentReachedDestination like that of a long walk. With a distance
    // of 1.0, it counts as close up to 1.1 from the standing point.
    if (Vector3::Distance(circlePoint, transform().position()) > stoppingDistance + 0.1f) {
        SetAnimationSpeed(CollectAnimationType::Movement);
        StartRoutine([](HumanCollector* self) -> Routine {
            self->inMoving = true;
            co_await WaitFrame();
        }(this));
    } else {
        inMoving = true;
    }
    // The standing point already keeps the distance to the target. This is the agent's own
    // tolerance around that point, and the arrival and turning checks build on it.
    if (a)
        a->stoppingDistance = 0.5f;
    StopCollectingAnimations();
}

void HumanCollector::CalculateCirclePoint() {
    GameObject* centre = agentTarget.Get();
    // The ring goes round the container's open point when it has one, while agentTarget remains
    // the container, so turning and target checks still refer to that.
    if (ILootContainer* loot = LootContainerOf(centre))
        if (GameObject* open = loot->GetOpenPoint())
            centre = open;
    Main* m = World();
    circlePoint =
        m ? m->GetAgentCirclePosition(centre, agentStopingDistance, gameObject(), 10.0f) : Vector3::zero();
    if (NavMeshAgent* a = agent.Get(); a && a->isActiveAndEnabled())
        a->SetDestination(circlePoint);
    isCirclePointResolved = true;
}

bool HumanCollector::IsCollectorHaveTarget(const GameObject* target) const {
    // Null never matches, or a survivor without a target would seem to be heading for it.
    return target && agentTarget.Get() == target;
}

void HumanCollector::AgentReachedDestination() {
    if (!inMoving)
        return;
    // Cleared before anything else, since both Update and the block watch may call this and the
    // steps below may start a new walk. An arrival is thus handled once.
    inMoving = false;
    if (collectorActionType == CollectorActionType::collect) {
        // When the source can no longer give, the check itself has already scheduled a new choice.
        if (IsResourceProducerAvailable()) {
            const CollectAnimationType anim = resourceProducer.Get()->animationType;
            if (anim != CollectAnimationType::none) {
                SetCollectingAnimation(anim);
                // Looting takes its resource on arrival. The pick-up, chopping and stone clips do
                // so at their hit moments, in the Show methods below.
                if (anim == CollectAnimationType::Looting)
                    StartLooting();
            }
        }
    }
    if (collectorActionType == CollectorActionType::craft)
        CollectingComplete();
    if (collectorActionType == CollectorActionType::unload)
        StartRoutine(UnloadBackpack());
    if (collectorActionType == CollectorActionType::move)
        MovingTaskComlete();
}

// More than a question: a failed check also stops the work animations and schedules a new choice,
// so callers just return. During an unload it answers false without doing so, since a new choice
// would break off the delivery.
bool HumanCollector::IsResourceProducerAvailable() {
    if (collectorActionType == CollectorActionType::unload)
        return false;
    AbstractResourceProducer* p = resourceProducer.Get();
    if (p && p->isEnable && (!requiredItemCount || p->CanProduce(requiredItemCount->resourceType)))
        return true;
    StopCollectingAnimations();
    LetsCollectItAfter(kChooseDelay);
    return false;
}

// --- Animations and hit moments -----------------------------------------------------------------------

void HumanCollector::SetAnimationSpeed(CollectAnimationType type) {
    // Remembered so that KeepsOpeningAnimation can play the same clip again.
    collectAnimationType = type;
    auto* skills = dynamic_cast<HumanCraft*>(humanCraft.Get());
    const bool moving = type == CollectAnimationType::PickUp || type == CollectAnimationType::Movement;
    // The trained movement level counts for walking and picking up; other work runs at level 1.
    const float levelValue =
        moving && skills ? static_cast<float>(skills->collectorCraftData.movementLevel) : 1.0f;
    const float maxSpeed = skills ? skills->SkillValue("maxMovementSpeed", 0.0f) : 0.0f;
    const float levels = skills ? skills->SkillValue("levelCount", 0.0f) : 0.0f;
    // With a maximum of 2 over 10 levels, level 5 gives a bonus of 1.0, and a level above 10
    // counts as 10. Without skill data the bonus is 0.
    const float s = levels > 0 ? maxSpeed / levels * std::clamp(levelValue, 0.0f, levels) : 0.0f;
    Main* m = World();
    const float multiplier = m ? m->speedMultiplayer : 1.0f;
    // The multiplier is added, and only when it differs from 1, so normal speed gains nothing from
    // it. With the bonus of 1.0 the agent moves at 4.5, or at 6.5 under a multiplier of 2. The
    // animator's speed is multiplied instead: 2.0 and 4.0.
    if (NavMeshAgent* a = agent.Get())
        a->speed = kBaseAgentSpeed + s + (multiplier != 1.0f ? multiplier : 0.0f);
    if (Animator* anim = animator.Get())
        anim->speed = (1.0f + s) * multiplier;
}

void HumanCollector::SetCollectingAnimation(CollectAnimationType type) {
    SetAnimationSpeed(type);
    StartRoutine(SetCollectDelay(type));
}

Routine HumanCollector::SetCollectDelay(CollectAnimationType type) {
    // The random wait puts colleagues who start picking up together out of step.
    if (type == CollectAnimationType::PickUp)
        co_await Wait(Random::Global().RangeFloat(0.0f, 0.3f));
    else
        co_await WaitFrame();
    // The enum's name is the trigger's name, so the two must be renamed together.
    if (Animator* anim = animator.Get())
        anim->SetTrigger(EnumName(type));
}

void HumanCollector::StopCollectingAnimations() {
    Animator* anim = animator.Get();
    if (!anim)
        return;
    for (const char* name : {"PickUp", "Hacking", "Looting", "ShovelWorking", "CrowbarWorking",
                             "CanisterWorking", "PicklockWorking", "BatKick", "Chop"}) {
        // These names are cleared both as flags and as triggers. A trigger still waiting to be
        // consumed would otherwise start its clip later, in the middle of a walk.
        anim->SetBool(name, false);
        anim->ResetTrigger(name);
    }
    for (const char* trigger : {"Movement", "Craft", "Expedition"})
        anim->ResetTrigger(trigger);
}

bool HumanCollector::KeepsOpeningAnimation() {
    // Openers play the same clips; their hits only shake and sparkle while the container's countdown runs.
    if (collectorActionType == CollectorActionType::collect)
        return false;
    // Pulls the trigger again at each hit for as long as the survivor is busy at the place it
    // walked to, which keeps the clip going.
    if (collectorActionType == CollectorActionType::moveFinished && isBusy)
        StartRoutine(SetCollectDelay(collectAnimationType));
    return true;
}

void HumanCollector::ShowPickUpVFX() {
    if (KeepsOpeningAnimation())
        return;
    if (!IsResourceProducerAvailable())
        return;
    AbstractResourceProducer* p = resourceProducer.Get();
    // Golden sources are told by their object name, and give the whole portion in one go instead
    // of one hit's worth.
    if (p->gameObject().name().find("Golden") != std::string::npos)
        WantToTakeGoldenResource(requiredItemCount ? requiredItemCount->count : 0);
    else
        AbstractResourceCollector::WantToTakeResource(tool.Get());
    // Called for its side effect: when this take emptied the source, the next choice is scheduled
    // now and not at another hit.
    IsResourceProducerAvailable();
}

void HumanCollector::ShowWoodChopVFX() {
    // Asked first, because an opener has no source to check but still gets the shake and the
    // chips. It leaves before the take.
    const bool opening = KeepsOpeningAnimation();
    if (!opening && !IsResourceProducerAvailable())
        return;
    // Two loops of a yoyo tilt the target by two degrees and bring it back.
    if (GameObject* target = agentTarget.Get())
        TransformTweens::Rotate(target->transform(), {0, 0, 2}, 0.1f).SetLoops(2, LoopType::Yoyo);
    if (ParticleSystem* ps = woodChopPS.Get())
        ps->Emit(15);
    if (opening)
        return;
    AbstractResourceCollector::WantToTakeResource(tool.Get());
    IsResourceProducerAvailable();
}

void HumanCollector::ShowHitStoneVFX() {
    // Same order as for wood: openers get the sparks and leave before the take.
    const bool opening = KeepsOpeningAnimation();
    if (!opening && !IsResourceProducerAvailable())
        return;
    if (ParticleSystem* ps = stoneHitPS.Get())
        ps->Emit(50);
    if (opening)
        return;
    AbstractResourceCollector::WantToTakeResource(tool.Get());
}

void HumanCollector::ShowVFXAndPlaySound() {
    // Stays none without a tool or with one not listed here, and is passed on even so.
    SoundType sound = SoundType::none;
    if (ItemImprovement* t = tool.Get()) {
        const ResourceType kind = t->GetSOData() ? t->GetSOData()->GetCraftItem() : ResourceType::none;
        if (kind == ResourceType::axe)
            sound = SoundType::chopWood;
        else if (kind == ResourceType::pickaxe)
            sound = SoundType::chopStone;
        else if (kind == ResourceType::bat)
            sound = SoundType::kickZombie;
    }
    if (ISoundMusic* s = Get<ISoundMusic>())
        s->PlaySound(sound);
}

float HumanCollector::WantToTakeResource(ItemImprovement* withTool) {
    // Starts the animation and takes nothing yet, hence the result 0; the hit moments take later.
    // They name the base class explicitly, because a plain virtual call would land here again and
    // restart the clip.
    if (!IsResourceProducerAvailable())
        return 0;
    AbstractResourceProducer* p = resourceProducer.Get();
    SetCollectingAnimation(p->animationType);
    if (p->animationType == CollectAnimationType::Looting)
        AbstractResourceCollector::WantToTakeResource(withTool);
    return 0;
}

float HumanCollector::WantToTakeGoldenResource(float amount) {
    AbstractResourceProducer* p = resourceProducer.Get();
    if (!p || !requiredItemCount)
        return 0;
    const float remain = p->GetRemainResourceCount(requiredItemCount->resourceType);
    // The smallest of the amount asked, the portion and what the source has left: 8 asked, 5 in
    // the portion and 3 left gives 3.
    const float take = std::clamp(std::min(amount, requiredItemCount->count), 0.0f, std::max(remain, 0.0f));
    TakeResource(take);
    return take;
}

float HumanCollector::WantToTakeSmallContainerResource() {
    AbstractResourceProducer* p = resourceProducer.Get();
    if (!p || !requiredItemCount)
        return 0;
    const ResourceType type = requiredItemCount->resourceType;
    // One helping of the source, cut to the portion and to what is left: a helping of 2 with 1
    // left gives 1. The inner max keeps the upper bound from falling below the lower one, for
    // which std::clamp is undefined.
    const float take = std::clamp(std::min(p->GetResourceProduceCount(type), requiredItemCount->count), 0.0f,
                                  std::max(p->GetRemainResourceCount(type), 0.0f));
    TakeResource(take);
    return take;
}

void HumanCollector::StartLooting() {
    AbstractResourceProducer* p = resourceProducer.Get();
    if (!p)
        return;
    if (IsSmallContainer(p))
        WantToTakeSmallContainerResource();
    else
        AbstractResourceCollector::WantToTakeResource(tool.Get());
    // The loop runs until RecieveResource stops it.
    if (ILootContainer* loot = LootContainerOf(&p->gameObject()))
        StartStopLootingContainer(loot, true);
}

bool HumanCollector::IsSmallContainer(AbstractResourceProducer* p) {
    // Small containers throw their loot out as pieces reserved for the taker instead of filling the backpack.
    return p && p->ThrowsLootForTaker();
}

// Containers list their loops as entries 0 (opening) and 2 (looting); a shorter list has no loops.
void HumanCollector::PlayContainerLoop(ILootContainer* container, std::size_t entry, bool play) {
    ISoundMusic* s = Get<ISoundMusic>();
    if (!container || !s)
        return;
    auto sounds = container->GetSoundTypes();
    if (sounds.size() >= 3)
        s->PlayStopLoopSound(sounds[entry], play, this);
}

void HumanCollector::StartStopLootingContainer(ILootContainer* container, bool isLooting) {
    PlayContainerLoop(container, 2, isLooting);
}

void HumanCollector::StartStopOpeningLootContainer(ILootContainer* container, bool isOpening) {
    PlayContainerLoop(container, 0, isOpening);
}

// --- Receiving and the backpack -----------------------------------------------------------------------

void HumanCollector::RecieveResource(float count, float remainCount) {
    // An answer that comes after the portion is gone has nothing to be counted toward.
    if (!requiredItemCount)
        return;
    AbstractResourceProducer* p = resourceProducer.Get();
    if (ILootContainer* loot = p ? LootContainerOf(&p->gameObject()) : nullptr)
        StartStopLootingContainer(loot, false);
    if (IsSmallContainer(p)) {
        const ResourceType type = requiredItemCount->resourceType;
        // Entry returns a reference, so this both raises the tally and reads the new total. With 3
        // needed and receipts of 1, totals 1 and 2 ask again, and 3 moves on to the next choice. A
        // full backpack or an empty container ends the asking early.
        const float taken = (Entry(tempCollectedList, type).count += count);
        if (taken < needResourceCount && !CheckBackpackFilling() && remainCount > 0) {
            WantToTakeSmallContainerResource();
            return;
        }
        // This branch puts nothing in the backpack and does not close the portion, so the next
        // choice still looks for the same type.
        LetsCollectItAfter(kChooseDelay);
        return;
    }
    AbstractResourceCollector::RecieveResource(count, remainCount);
}

void HumanCollector::OnPortionCollected() {
    // Left in place, the tally would count toward a later portion of the same type.
    tempCollectedList.clear();
}

void HumanCollector::OnSourceExhausted() {
    // The delay keeps the new choice from running inside the receipt that emptied the source.
    LetsCollectItAfter(kChooseDelay);
}

void HumanCollector::OnReceiveResourceProcedure(ResourceType type, float count) {
    // The saver is told of each receipt, and UnloadBackpack takes the same load off its record
    // again.
    PutInBackpack(type);
    if (Main* m = Get<Main>())
        if (ICampSaver* saving = m->GetCampSaver())
            saving->AddResourceToBackpack(type, count);
}

float HumanCollector::GetBackPackCapacity(ResourceType type) {
    // Fuel is carried in the canister, so its level sets the limit: 5 per take at level 2 gives
    // 10, and no canister gives 0.
    if (type == ResourceType::fuel) {
        // The scheduler may ask before this survivor has started and looked the canister up.
        if (Main* m = World(); !canister && m)
            canister = RefTo(m->GetCraftItemImprovement(ResourceType::canister));
        ItemImprovement* c = canister.Get();
        const float take = c && c->GetSOData() ? c->GetSOData()->GetTakeResourceCount() : 0.0f;
        return take * static_cast<float>(c ? c->level : 0);
    }
    return AbstractResourceCollector::GetBackPackCapacity(type);
}

void HumanCollector::PutInBackpack(ResourceType type) {
    GameObject* bag = backpack.Get();
    if (!requiredItemCount || type == ResourceType::fuel || !bag)
        return;
    const std::string key = Lower(EnumName(type));
    // Whole units only: 2.7 collected shows two pieces. The count starts from the first matching
    // child each time, so pieces already visible are included and repeated calls do not add up.
    int toShow = static_cast<int>(std::floor(backpackCollectedCount));
    for (GameObject* child : bag->Children()) {
        // Pieces are matched by the resource's enum name anywhere in the object's name, ignoring
        // case.
        if (Lower(child->name()).find(key) == std::string::npos)
            continue;
        if (toShow <= 0)
            break;
        child->SetActive(true);
        --toShow;
    }
}

void HumanCollector::ClearBackpack() {
    if (GameObject* bag = backpack.Get())
        for (GameObject* child : bag->Children())
            child->SetActive(false);
}

void HumanCollector::OnContainerIsFull() {
    if (AbstractResourceProducer* p = resourceProducer.Get())
        if (p->gameObject().name().find("GoldenLoot") != std::string::npos)
            p->ReleaseReservation(*this);
    // Set before the walk, so the arrival starts the unloading and the old source no longer
    // triggers a new choice.
    collectorActionType = CollectorActionType::unload;
    ItemImprovement* point = craftItemPoint.Get();
    const float stop = point && point->GetSOData() ? point->GetSOData()->GetStopingDistance() : 1.0f;
    MoveToTarget(point ? &point->gameObject() : nullptr, stop);
}

bool HumanCollector::OnResourceItemCollectingComplete() {
    // A survivor already on its way to unload must not start that walk again.
    if (collectorActionType != CollectorActionType::unload)
        OnContainerIsFull();
    return false;
}

Routine HumanCollector::UnloadBackpack() {
    co_await Wait(kUnloadDelay);
    // The assignment may have changed during the wait. Then the load stays in the backpack and the
    // new assignment goes its own way.
    if (managerParams && managerParams->collectorActionType != CollectorActionType::collect)
        co_return;
    ItemImprovement* point = craftItemPoint.Get();
    const ResourceType type = backpackCollectedResource;
    // Copied, because the saver needs the amount after the delivery and the counter is zeroed
    // below.
    const float carried = backpackCollectedCount;
    // The room this load was booked in is freed by this survivor alone (the booking is its own).
    if (point && carried > 0)
        point->ReceiveResource(type, carried, false);
    ReleaseBookedRoom();
    if (Main* m = Get<Main>())
        if (ICampSaver* saving = m->GetCampSaver())
            saving->RemoveResourceFromBackpack(type, carried);
    backpackCollectedCount = 0;
    backpackProducersList.clear();
    if (requiredItemCount)
        RemoveUnavailableCollectItem();
    collectedList.clear();
    tempCollectedList.clear();
    ClearBackpack();

    // The trip is over: arrivals mean a source again, and IsResourceProducerAvailable stops
    // answering false for the unload.
    collectorActionType = CollectorActionType::collect;
    if (point)
        point->ImproveLevelWithResource(type);

    ResourceManager* rm = Scheduler();
    // Three ways on from here: the rest of the list goes back to the scheduler and this survivor
    // is free, the next portion starts, or the fetching is complete.
    if (isNeedReturnCollectTasks && managerParams &&
        managerParams->collectorActionType == CollectorActionType::collect && rm &&
        rm->TryReturnUncollectedResourceTasks(this, requiredList)) {
        collectorActionType = CollectorActionType::idler;
        auto task = managerParams->collectResourceTask;
        auto colleagues = task ? task->GetCollectorsList() : std::vector<AbstractResourceCollector*>{};
        // The first colleague on the job is reported again when its own fetching has ended, so
        // that the scheduler looks at the job anew.
        if (!colleagues.empty() && colleagues.front()->managerParams &&
            colleagues.front()->managerParams->collectorActionType == CollectorActionType::collectFinished) {
            // A copy, since the scheduler may replace the colleague's assignment while it still
            // reads the parameters.
            ResourceManagerParams firstParams = *colleagues.front()->managerParams;
            rm->TaskCompleted(colleagues.front(), &firstParams);
        }
        rm->TaskCompleted(this, nullptr);
    } else if (!requiredList.empty()) {
        isWorkingOnLastRequaredItem = requiredList.size() == 1;
        MakeFirstPortionCurrent();
        LetsCollectIt();
    } else {
        CollectingComplete();
    }
    // The storage is told by its object name, so renaming that object changes the sound.
    if (ISoundMusic* s = Get<ISoundMusic>())
        s->PlaySound(point && point->gameObject().name() == "TrainResourcesStorage"
                         ? SoundType::uniqueResourcesUnloadBackpack
                         : SoundType::unloadBackpack);
}

// --- Finishing, assembling, moving, idling ------------------------------------------------------------

void HumanCollector::CollectingComplete() {
    ClearBackpack();
    // Both fields are set: the task's finish check reads the one in managerParams, while the
    // survivor's own decides about arrivals and hits.
    if (managerParams)
        managerParams->collectorActionType = CollectorActionType::collectFinished;
    collectorActionType = CollectorActionType::collectFinished;
    isBusy = false;
    collectedList.clear();
    tempCollectedList.clear();
    // Comes last, because the scheduler may hand out the next assignment inside this call, and
    // later writes would spoil it.
    ReportToScheduler();
}

void HumanCollector::UpgradeItem() {
    isBusy = true;
    ItemImprovement* item = managerParams ? managerParams->itemImprovement.Get() : nullptr;
    IScriptableObjectData* so = managerParams ? managerParams->SOData : nullptr;
    // Work on the human item needs no walk, so the step is reported as finished on the spot.
    if (so && so->GetCraftItem() == ResourceType::human) {
        craftItemPoint = RefTo(item);
        TaskObjectsInit();
        // No check is needed here: so was read from managerParams, so a non-null value means the
        // assignment exists.
        managerParams->collectorActionType = CollectorActionType::collectFinished;
        collectorActionType = CollectorActionType::collectFinished;
        isBusy = false;
        ReportToScheduler();
        return;
    }
    if (managerParams)
        collectorActionType = managerParams->collectorActionType;
    craftItem = so ? so->GetCraftItem() : ResourceType::none;
    craftItemPoint = RefTo(item);
    if (item) {
        // Removed before it is added, so a repeated call leaves one handler and the completion is
        // handled once.
        item->OnAssemblingComplete.Remove(this);
        item->OnAssemblingComplete.Add(RefAs<HumanCollector>(), [this] { OnAssemblingComplete(); });
    }
    // For a craft assignment, the arrival ends in CollectingComplete, which tells the scheduler
    // that this survivor is in place.
    MoveToTarget(item ? &item->gameObject() : nullptr, so ? so->GetStopingDistance() : 1.0f);
}

void HumanCollector::StartCrafting() {
    ItemImprovement* item = managerParams ? managerParams->itemImprovement.Get() : nullptr;
    if (managerParams)
        managerParams->collectorActionType = CollectorActionType::craft;
    if (item) {
        item->OnAssemblingComplete.Remove(this);
        item->OnAssemblingComplete.Add(RefAs<HumanCollector>(), [this] { OnAssemblingComplete(); });
        // Comes after subscribing, so a completion raised from here on is heard.
        item->IncreaseAssemblingCount();
    }
    if (Animator* anim = animator.Get())
        anim->SetBool("Crafting", true);
    isBusy = true;
    if (ISoundMusic* s = Get<ISoundMusic>())
        s->PlayStopLoopSound(item && item->IsIStorageItem() ? SoundType::craftingInstruments
                                                            : SoundType::craftingBuildings,
                             true, this);
}

void HumanCollector::OnAssemblingComplete() {
    if (Animator* anim = animator.Get())
        anim->SetBool("Crafting", false);
    if (ISoundMusic* s = Get<ISoundMusic>())
        s->PlayStopLoopSound(SoundType::craftingBuildings, false, this);
    ItemImprovement* item = managerParams ? managerParams->itemImprovement.Get() : craftItemPoint.Get();
    if (item) {
        item->OnAssemblingStart.Remove(this);
        // Otherwise a later assembly of the same item would finish this survivor's next job.
        item->OnAssemblingComplete.Remove(this);
    }
    // Set before CraftComplete, whose report carries a copy of the assignment.
    if (managerParams)
        managerParams->collectorActionType = CollectorActionType::craftFinished;
    CraftComplete();
}

void HumanCollector::CraftComplete() {
    craftItemPoint = {};
    // The survivor must already be free when the report arrives, since the scheduler may give it
    // new work in the same call.
    isBusy = false;
    ReportToScheduler();
}

void HumanCollector::StartMovingTask() {
    // Ends a walk still under way; during the short wait below, Update could otherwise take its
    // end for the arrival of this job.
    inMoving = false;
    isBusy = true;
    if (managerParams)
        collectorActionType = managerParams->collectorActionType;
    auto task = managerParams ? managerParams->collectResourceTask : nullptr;
    const float stop = task && task->SOData ? task->SOData->GetStopingDistance() : 1.0f;
    Ref<GameObject> target = task ? task->target : Ref<GameObject>{};
    // The target travels as a reference and is looked up after the wait, since the object may be
    // gone by then.
    StartRoutine([](HumanCollector* self, Ref<GameObject> where, float distance) -> Routine {
        co_await Wait(kMoveJobDelay);
        self->MoveToTarget(where.Get(), distance);
    }(this, target, stop));
    if (ILootContainer* loot = LootContainerOf(target.Get())) {
        ClickablesContainersHandler* handler = Get<ClickablesContainersHandler>();
        if (handler && loot->GetSOData()) {
            // Containers that are also resource sources have their conditions checked by another
            // method than the rest. The result names the tool itself, hence the false.
            const bool isSource = dynamic_cast<AbstractResourceProducer*>(loot) != nullptr;
            ShowTools(isSource ? handler->CheckConditions(loot->GetSOData())
                               : handler->CheckOtherConditions(loot->GetSOData()),
                      false);
        }
    }
}

void HumanCollector::MovingTaskComlete() {
    if (managerParams)
        managerParams->collectorActionType = CollectorActionType::moveFinished;
    collectorActionType = CollectorActionType::moveFinished;
    // Freed before the report. A walk without an assignment ends here silently.
    isBusy = false;
    if (managerParams)
        ReportToScheduler();
}

void HumanCollector::ShowTools(ResourceType type, bool checkAvalability) {
    Main* m = World();
    // With the check, the type passed in is not used: the tool becomes the first need listed by
    // the current source, or none when no storage holds at least one. Without the check, the type
    // is the tool to show.
    if (checkAvalability) {
        AbstractResourceProducer* p = resourceProducer.Get();
        ResourceType need = ResourceType::none;
        if (p && p->SOData)
            for (const auto& line : p->SOData->GetNeedResourceList())
                if (line && line->collectablesItemCount) {
                    need = line->collectablesItemCount->resourceType;
                    break;
                }
        type = need;
        if (!m || !m->HaveAnyStorageThisResource(type, 1.0f))
            type = ResourceType::none;
    }
    ItemImprovement* t = m ? m->GetCraftItemImprovement(type) : nullptr;
    tool = RefTo(t);
    if (GameObject* folder = toolsFolder.Get()) {
        const std::string name(EnumName(type));
        // All are hidden first, so at most one tool is in hand. The children must bear the enum
        // names.
        for (GameObject* child : folder->Children())
            child->SetActive(false);
        for (GameObject* child : folder->Children())
            if (child->name() == name) {
                child->SetActive(true);
                break;
            }
    }
}

void HumanCollector::YouAreIdler() {
    NavMeshAgent* a = agent.Get();
    Main* m = World();
    GameObject* lobby = m ? m->lobbyPoint.Get() : nullptr;
    if (!a || !a->isActiveAndEnabled())
        return;
    if (lobby && Vector3::Distance(transform().position(), lobby->transform().position()) < kLobbyRadius)
        return;
    // Free before setting out: idle time is already counted on the way, so work can be given
    // before the lobby is reached. With the action none, the arrival there does nothing.
    isBusy = false;
    collectorActionType = CollectorActionType::none;
    if (!dontReactYouAreIdler && lobby)
        MoveToTarget(lobby, kLobbyStop);
}

void HumanCollector::SetEnable() {
    // Keeps the tutorial event from firing again for a survivor already let in.
    if (isEnable)
        return;
    AbstractResourceCollector::SetEnable();
    actionTutorial.Invoke();
    if (auto* capsule = gameObject().GetComponent<CapsuleCollider>())
        capsule->SetEnabled(false);
}

float HumanCollector::GetCraftTime(float baseTime) {
    auto* skills = dynamic_cast<HumanCraft*>(humanCraft.Get());
    const float levels = skills ? skills->SkillValue("levelCount", 0.0f) : 0.0f;
    // Without skill data the time is unchanged. Past this point skills cannot be null, since only
    // real skill data gives a level count above zero.
    if (levels <= 0)
        return baseTime;
    const float level = static_cast<float>(skills->collectorCraftData.craftLevel);
    return skills->ShortenedTime(baseTime, std::clamp(level, 0.0f, levels));
}

void HumanCollector::OnSpawnProcedure(const std::shared_ptr<CollectorData>& data) {
    // Linked here too, because a spawn may come before Start.
    SetRefs();
    // With a record the survivor is restored as it was saved. Without one it is a newcomer and
    // walks to the lobby once its agent is ready.
    if (data) {
        collectorData = data;
        isEnable = data->isEnable;
        transform().SetLocalRotation(Quaternion::Euler(0, 180, 0));
    } else {
        isBusy = false;
        StartRoutine(WaitForAgentThenGoToLobby());
    }
    if (collectorData && collectorData->id.empty())
        collectorData->id = Random::Global().NewGuid();
}

Routine HumanCollector::WaitForAgentThenGoToLobby() {
    co_await WaitUntil([this] {
        // Asks the object for the component, since the agent reference may not be linked yet.
        NavMeshAgent* a = gameObject().GetComponent<NavMeshAgent>();
        return a && a->isActiveAndEnabled();
    });
    // The lookup cannot give null here, because the wait ended on finding the component.
    if (!agent)
        agent = gameObject().GetComponent<NavMeshAgent>()->RefAs<NavMeshAgent>();
    Main* m = World();
    if (GameObject* lobby = m ? m->lobbyPoint.Get() : nullptr)
        MoveToTarget(lobby, kLobbyStop);
}

} // namespace rh
