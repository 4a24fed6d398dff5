#pragma once
#include "platform/engine/Engine.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/UniformGrid.h"
#include "platform/physics/WorldShape.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace rh {

class Collider;
class Component;
class Rigidbody;

// The engine's physics, run on the fixed step.
//
// Queries go through uniform grids over the colliders' world bounds, one for solid colliders and one for
// triggers. Colliders join and leave them as they are enabled and disabled. A query re-checks every
// collider whose last placed bounds it meets, so one that moved away or changed shape since the last step
// is tested where it is now; one that moved into the query's reach from elsewhere, or was switched between
// solid and trigger, is found from the next fixed step (or `SyncTransforms`). After a step, answers
// equal those of testing every collider (`useBroadPhase = false`, the reference path); equal distances are
// ordered by creation (instance id).
//
// The step: bodies integrate (gravity, gathered forces, drag); colliders that moved are re-placed; then
// contacts are found, dynamic bodies pushed out of what they hit, and the callbacks delivered.
//
// Contact rules (those of the usual engine):
// - A trigger pair is a trigger collider overlapping or touching any other collider where at least one of
//   the two is attached to a Rigidbody, kinematic or not: OnTriggerEnter/Stay/Exit(other collider).
// - A collision pair is two solid colliders where at least one is on a non-kinematic Rigidbody:
//   OnCollisionEnter/Stay/Exit(Collision). Kinematic against static makes no contact.
// - Colliders of the same Rigidbody never touch each other. A collider belongs to the nearest Rigidbody
//   on its object or an ancestor; a disabled Rigidbody counts as none.
// - Callbacks go to every component (enabled or not) of the collider's object and, when the Rigidbody is
//   on an ancestor, of the Rigidbody's object, unless the object is inactive or being destroyed.
// - After the step, in a fixed order: every exit, then every enter, then every stay; within each, pairs
//   by the lower then the higher collider instance id; within a pair, the lower id's side first.
// - A pair ends with an exit when the colliders part, when one is disabled or its object deactivated,
//   or when the pair no longer qualifies. When one side is destroyed the other side gets its exit at once,
//   during the teardown, while the dying collider is still valid; the destroyed side gets nothing.
class PhysicsSystem : public EngineSystem, public IPhysicsWorld {
public:
    explicit PhysicsSystem(Engine& engine, float cellSize = 4.0f);
    ~PhysicsSystem() override;

    Vector3 gravity{0.0f, -9.81f, 0.0f};
    // Colliders closer than this count as touching, so a resting body keeps its contact.
    float contactOffset = 0.01f;
    // Coulomb friction of every contact against dynamic bodies: sliding loot comes to rest.
    float friction = 0.6f;
    // false: queries test every collider of the scene exactly; the reference the grid must match.
    bool useBroadPhase = true;

    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, int mask,
                                      QueryTriggers triggers) override;
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int mask,
                                       QueryTriggers triggers) override;
    bool RaycastAny(const Ray& ray, float maxDistance, int mask, QueryTriggers triggers,
                    const GameObject* except) override;
    std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int mask,
                                         QueryTriggers triggers) override;

    void FixedStep(Engine& engine) override { Step(engine); }
    void SceneCleared(Engine& engine) override;
    // One simulation step of the engine's fixed delta time.
    virtual void Step(Engine& engine);
    // Re-places the colliders that moved or changed shape since the last step.
    void SyncTransforms();

    // The colliders in the world, and how many of them the last sync had to re-place.
    size_t ColliderCount() const { return entries_.size() - freeSlots_.size(); }
    size_t MovedAtLastSync() const { return movedAtLastSync_; }

    // The physics system of the engine a component lives in, if any.
    static PhysicsSystem* Of(const Component& component);

protected:
    // The colliders a query may see, in scene order.
    std::vector<Collider*> Candidates(int mask, QueryTriggers triggers) const;

private:
    friend class Collider;
    friend class Rigidbody;

    struct PoseSnapshot {
        const GameObject* object = nullptr;
        const GameObject* parent = nullptr;
        Vector3 localPosition;
        Quaternion localRotation;
        Vector3 localScale;
        // The transform's pose number when it was last seen in this pose: an unchanged number spares
        // comparing the pose, which the per-step check does for every collider and its ancestors.
        mutable std::uint64_t version = 0;
    };
    struct Entry {
        Ref<Collider> ref;
        Collider* collider = nullptr;
        std::int64_t id = 0;
        bool live = false;
        bool pending = true; // enabled since the last sync: not placed yet
        bool pushed = false; // moved by a contact: its pose snapshot is out of date
        WorldShape shape;
        Bounds bounds; // the shape's bounds, a hair larger so rounding never loses a grazing hit
        std::array<float, 8> shapeKey{};
        Transform* transform = nullptr; // the collider's own
        PoseSnapshot self; // its pose, kept inline: the per-step check reads it for every collider
        std::vector<PoseSnapshot> ancestors;
        Ref<Rigidbody> body;
        WorldShape liveShape; // where a query found it had moved
        bool trigger = false; // which grid it is placed in
        // The contact pass during or before which its shape last changed (re-placed or pushed): a test
        // made in a later pass still holds while it stays.
        std::uint64_t movedPass = ~std::uint64_t{0};
        // Its trigger tests of pass `testsPass`, by the other collider's instance id: reused for a pair
        // neither of which has moved since, so a gate at rest is not tested against its yard's triggers
        // every step.
        std::vector<std::pair<std::int64_t, bool>> tests;
        std::uint64_t testsPass = 0;
        // The components its contacts are told about, as the scene's structure stood at receiversEpoch.
        std::shared_ptr<const std::vector<Ref<Component>>> receivers;
        std::uint64_t receiversEpoch = ~std::uint64_t{0};
    };
    struct BodyState {
        Ref<Rigidbody> ref;
        std::int64_t id = 0;
        Vector3 lastPosition;
        bool hasLastPosition = false;
        Vector3 kinematicVelocity;
        std::vector<std::uint32_t> slots; // this step's colliders, by id
    };
    using PairKey = std::tuple<std::int64_t, std::int64_t, bool>; // lower id, higher id, trigger
    struct PairState {
        Ref<Collider> a, b; // a: the lower instance id
        bool touched = false;
        bool fresh = true;
        Vector3 normal;           // towards a
        Vector3 relativeVelocity; // b's velocity minus a's
        std::vector<ContactPoint> points;
    };
    enum class Phase { Enter, Stay, Exit };

    // Hooks of the collider and body lifecycles.
    void Register(Collider& c);
    void Unregister(Collider& c);
    void ColliderTornDown(Collider& c);
    void AddBody(Rigidbody& b);
    void RemoveBody(Rigidbody& b);
    void BodyTornDown(Rigidbody& b);

    // Places the entry in its grid by its current bounds and kind.
    void Place(std::uint32_t slot);
    UniformGrid& GridOf(bool trigger) { return trigger ? triggers_ : solids_; }
    // `visit` for the solid grid and, when the query reports triggers, the trigger grid.
    template <class Visit> void ForGrids(QueryTriggers triggers, Visit&& visit) {
        visit(solids_);
        if (triggers == QueryTriggers::Collide)
            visit(triggers_);
    }
    void FlushPending();
    void Refresh(std::uint32_t slot);
    bool Changed(const Entry& e) const;
    void ResolveBody(Entry& e);
    void ResolveBodiesUnder(GameObject& root);
    const WorldShape& CurrentShape(std::uint32_t slot);
    void ReplaceStale();
    bool Accepts(const Entry& e, int mask, QueryTriggers triggers) const;
    Rigidbody* ActiveBody(const Entry& e) const;
    BodyState* StateOf(const Rigidbody* rb);

    // The unit direction of a ray worth walking the grids for, with pending colliders placed; none for a
    // ray with no direction or a negative or NaN reach.
    std::optional<Vector3> PrepareGridRay(const Ray& ray, float maxDistance);
    // The hit of one grid entry, when it is accepted and within reach.
    std::optional<RaycastHit> SlotHit(std::uint32_t slot, Vector3 origin, Vector3 dir, float maxDistance,
                                      int mask, QueryTriggers triggers);
    std::optional<RaycastHit> RaycastGrid(Vector3 origin, Vector3 dir, float maxDistance, int mask,
                                          QueryTriggers triggers);
    std::vector<RaycastHit> RaycastAllGrid(Vector3 origin, Vector3 dir, float maxDistance, int mask,
                                           QueryTriggers triggers);

    void Integrate(float dt);
    void FindContacts(float dt);
    void Push(BodyState& body, Vector3 delta);
    void Deliver(Phase phase, const PairKey& key, const PairState& pair);
    void DeliverSide(Phase phase, bool trigger, Collider& self, Collider& other, const Collision* record);
    // Whether the trigger pair of these slots overlaps, from the last test while neither moved since.
    bool TriggerOverlap(std::uint32_t self, std::uint32_t other);
    // The components of `c`'s object and of its body's object, which its contacts are delivered to.
    std::shared_ptr<const std::vector<Ref<Component>>> Receivers(Collider& c);

    Engine* engine_;
    // Solid colliders and triggers live in separate grids: most queries skip triggers, and a crowd's
    // capsules are triggers, so a line-of-sight ray through a crowd never walks past them.
    UniformGrid solids_;
    UniformGrid triggers_;
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<std::uint32_t> pending_;
    std::vector<BodyState> bodies_; // by instance id: the integration order
    std::map<PairKey, PairState> pairs_;
    std::vector<std::uint32_t> scratch_;
    std::vector<std::uint32_t> stale_;
    std::vector<std::uint32_t> bodySlots_; // this step's colliders on a body
    std::uint64_t contactPass_ = 0;        // contact passes run; the current one while it runs
    std::vector<std::pair<std::int64_t, bool>> testsScratch_;
    std::vector<std::pair<PairKey, PairState>> exits_, enters_, stays_; // one step's deliveries
    size_t movedAtLastSync_ = 0;
};

// The current engine's physics. With no engine or no physics system every query answers no hits.
namespace Physics {
IPhysicsWorld* World();
std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfiniteDistance,
                                  int mask = LayerMask::Everything,
                                  QueryTriggers triggers = QueryTriggers::Collide);
std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfiniteDistance,
                                   int mask = LayerMask::Everything,
                                   QueryTriggers triggers = QueryTriggers::Collide);
bool RaycastAny(const Ray& ray, float maxDistance, int mask, QueryTriggers triggers,
                const GameObject* except = nullptr);
std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int mask = LayerMask::Everything,
                                     QueryTriggers triggers = QueryTriggers::Collide);
} // namespace Physics

} // namespace rh
