#pragma once
#include "core/MainRefs.h"
#include "economy/ILootContainer.h"
#include "platform/animation/Animator.h"
#include "platform/base/Ref.h"
#include "platform/navigation/NavMeshAgent.h"

namespace rh {

// A hostile figure guarding the loot container it stands in. It walks between its two points, stands
// still while the player looks at a loot panel, stops for good once the opening of its container is
// ordered, and then turns (at most a degree a frame) towards the first survivor that comes within reach
// and attacks it. It owns nothing and is not saved: its fate is its container's.
class Zombie : public MainRefs {
public:
    static constexpr float kAttackReach = 3.0f;  // a survivor closer than this is attacked
    static constexpr float kTurnPerFrame = 1.0f; // degrees

    Ref<GameObject> point1;
    Ref<GameObject> point2;
    Ref<GameObject> targetPoint;
    Ref<NavMeshAgent> agent;
    Ref<ILootContainer> lootContainer;
    Ref<GameObject> attackingTr;
    Ref<Animator> animator;

    void Start() override;
    void Update() override;

    // Whether it has stopped for good (its container's opening was ordered).
    bool IsHalted() const { return halted_; }

    template <class V> static void Fields(V& v) {
        v("point1", &Zombie::point1);
        v("point2", &Zombie::point2);
        v("targetPoint", &Zombie::targetPoint, kFieldRuntime);
        v("agent", &Zombie::agent, kFieldRuntime);
        v("attackingTr", &Zombie::attackingTr, kFieldRuntime);
        v("animator", &Zombie::animator, kFieldRuntime);
    }

private:
    void WalkTo(GameObject* point);
    bool HasArrived() const;
    bool IsLootPanelShown() const;
    void TurnTowards(const GameObject& target);
    GameObject* SurvivorInReach() const;
    bool halted_ = false;
};

} // namespace rh
