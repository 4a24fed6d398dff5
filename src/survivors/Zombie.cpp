/*
 * Moves a zombie between two points until the opening of its loot container is ordered, then lets
 * it attack. Start finds the agent, animator and container and sets off for point2; Update then
 * runs one fixed sequence per frame. Order matters there: the halt is decided before isStopped is
 * written, and the Run flag is worked out from isStopped last.
 */
#include "survivors/Zombie.h"

#include "core/world/Main.h"
#include "economy/ILootContainer.h"
#include "platform/animation/Animator.h"
#include "platform/io/Log.h"
#include "platform/math/Mathf.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/scene/Transform.h"
#include "sources/ClickablesContainersHandler.h"
#include "survivors/AbstractResourceCollector.h"

#include <algorithm>
#include <cmath>

namespace rh {

void Zombie::Start() {
    MainRefs::Start();
    if (auto* a = GetComponent<NavMeshAgent>())
        agent = a->RefAs<NavMeshAgent>();
    if (auto* a = GetComponent<Animator>())
        animator = a->RefAs<Animator>();
    if (auto* container = gameObject().GetComponentInParent<ILootContainer>(true))
        lootContainer = RefTo(container);
    else
        Log::Error(gameObject().Path() + ": a zombie stands in no loot container; it only walks");
    WalkTo(point2.Get());
}

// The target is recorded even when the agent is missing or disabled and gets no destination. A
// null point clears it, which ends the back-and-forth in Update.
void Zombie::WalkTo(GameObject* point) {
    targetPoint = point ? point->ref() : Ref<GameObject>();
    if (NavMeshAgent* a = agent.Get(); a && point && a->isActiveAndEnabled())
        a->SetDestination(point->transform().position());
}

// While a path is pending the remaining distance does not describe it yet, so arrival is not
// judged. The 0.1 is slack: with a stopping distance of 0.5, 0.6 still counts as arrived.
bool Zombie::HasArrived() const {
    const NavMeshAgent* a = agent.Get();
    return a && a->isActiveAndEnabled() && !a->pathPending() &&
           a->remainingDistance() <= a->stoppingDistance + 0.1f;
}

bool Zombie::IsLootPanelShown() const {
    const auto* handler = Get<ClickablesContainersHandler>();
    return handler && handler->lootContainerPanel.Get() != nullptr;
}

void Zombie::Update() {
    NavMeshAgent* a = agent.Get();
    if (targetPoint && HasArrived()) {
        if (targetPoint.Get() == point1.Get())
            WalkTo(point2.Get());
        else if (targetPoint.Get() == point2.Get())
            WalkTo(point1.Get());
    }
    const ILootContainer* container = lootContainer.Get();
    const bool ordered = container && container->IsInHackProcess();
    if (ordered && !halted_) {
        // For good: the walk never resumes, even once the container is open and nobody works on it.
        halted_ = true;
        targetPoint.Reset();
        if (a) {
            a->ResetPath();
            a->updateRotation = false;
        }
    }
    // Written anew each frame, so closing the loot panel lets the walk go on along its path, while
    // halted_ keeps the agent stopped for good.
    if (a)
        a->isStopped = halted_ || IsLootPanelShown();
    // A chosen target is kept without checking its distance again; a new one is looked for only
    // when the reference is empty and the opening is under way.
    if (GameObject* target = attackingTr.Get())
        TurnTowards(*target);
    else if (ordered)
        if (GameObject* survivor = SurvivorInReach()) {
            attackingTr = survivor->ref();
            if (Animator* anim = animator.Get())
                anim->SetBool("Attack", true);
        }
    if (Animator* anim = animator.Get()) {
        const bool running = a && !halted_ && !a->isStopped && a->desiredVelocity().SqrMagnitude() > 0;
        anim->SetBool("Run", running);
    }
}

// Takes the first survivor in list order, not the nearest; one at exactly 3.0 is out of reach.
GameObject* Zombie::SurvivorInReach() const {
    const Main* m = Get<Main>();
    if (!m)
        return nullptr;
    const Vector3 here = transform().position();
    for (const auto& collector : m->resourceCollectorsList)
        if (AbstractResourceCollector* c = collector.Get())
            if (Vector3::Distance(c->transform().position(), here) < kAttackReach)
                return &c->gameObject();
    return nullptr;
}

void Zombie::TurnTowards(const GameObject& target) {
    const Vector3 local = transform().InverseTransformPoint(target.transform().position());
    if (local.x == 0 && local.z == 0)
        return;
    // In local space z points ahead and x to the right, so this is the signed turn still needed. A
    // target at x 1, z 1 gives 45 degrees, cut to 1 for this frame.
    const float angle = std::atan2(local.x, local.z) * Mathf::Rad2Deg;
    transform().Rotate(Vector3::up(), std::clamp(angle, -kTurnPerFrame, kTurnPerFrame), Space::World);
}

} // namespace rh
