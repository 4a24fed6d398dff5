/*
 * Keeps a slot-indexed entry for each registered collider, holding its world solid, bounds and a
 * snapshot of its pose, and files solids and triggers in two uniform grids that ray and sphere
 * queries walk. A newly registered collider waits in pending_ until a query or sync places it
 * through Refresh. SyncTransforms compares the snapshots and re-places what changed; between
 * syncs, a query tests a changed collider where it is now and re-places it after the walk. With
 * useBroadPhase off, queries go through the scene's colliders instead. The Physics functions at
 * the end forward to the current engine's system.
 */
#include "platform/physics/PhysicsSystem.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace rh {

namespace {

// Slab test of a ray against bounds, within [0, maxDistance].
bool RayMeetsBounds(const Bounds& b, Vector3 o, Vector3 d, float maxDistance) {
    const Vector3 mn = b.min(), mx = b.max();
    float t0 = 0.0f, t1 = maxDistance;
    const float os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z};
    const float lo[3] = {mn.x, mn.y, mn.z}, hi[3] = {mx.x, mx.y, mx.z};
    for (int a = 0; a < 3; ++a) {
        // A ray parallel to this slab never crosses its planes, and dividing by the near-zero
        // component would give huge or NaN values. It only has to start between them.
        if (std::fabs(ds[a]) < 1e-12f) {
            if (os[a] < lo[a] || os[a] > hi[a])
                return false;
            continue;
        }
        float inv = 1.0f / ds[a];
        float ta = (lo[a] - os[a]) * inv, tb = (hi[a] - os[a]) * inv;
        // The interval shared by the slabs so far. For a slab from 2 to 4 and a ray from 0 along
        // +x it becomes [2, 4]; with maxDistance 1, t1 stays 1, t0 exceeds it and the ray misses.
        t0 = std::max(t0, std::min(ta, tb));
        t1 = std::min(t1, std::max(ta, tb));
        if (t0 > t1)
            return false;
    }
    return true;
}

// Nearest first, equal distances by instance id, so the result does not depend on the order in
// which a grid or the scene hands colliders over.
bool Before(const RaycastHit& a, const RaycastHit& b) {
    if (a.distance != b.distance)
        return a.distance < b.distance;
    return a.collider->GetInstanceID() < b.collider->GetInstanceID();
}

// The version is the quick test. When it differs, the local pose is compared exactly, and if the
// values are unchanged the snapshot takes the new version, so the next check is quick again. That
// write goes through a const reference, so the snapshot's version has to be mutable.
template <class Snapshot> bool SamePose(const Transform& t, const Snapshot& snap) {
    if (t.version() == snap.version)
        return true;
    Vector3 lp = t.localPosition(), ls = t.localScale();
    Quaternion lr = t.localRotation();
    const Vector3 p = snap.localPosition, s = snap.localScale;
    const Quaternion r = snap.localRotation;
    const bool same = lp == p && ls == s && lr.x == r.x && lr.y == r.y && lr.z == r.z && lr.w == r.w;
    if (same)
        snap.version = t.version(); // written again as it was
    return same;
}

} // namespace

PhysicsSystem::PhysicsSystem(Engine& engine, float cellSize)
    : engine_(&engine), solids_(cellSize), triggers_(cellSize) {
    // Colliders and bodies already live when the system arrives join now.
    for (Collider* c : engine.scene().FindObjectsOfType<Collider>())
        if (c->isActiveAndEnabled())
            Register(*c);
    for (Rigidbody* b : engine.scene().FindObjectsOfType<Rigidbody>())
        if (b->isActiveAndEnabled())
            AddBody(*b);
}

PhysicsSystem::~PhysicsSystem() {
    // Colliders that outlive the system must not keep a slot into it: Register would take them for
    // already registered and ignore them.
    for (Entry& e : entries_)
        if (Collider* c = e.ref.Get())
            c->physicsSlot_ = -1;
}

PhysicsSystem* PhysicsSystem::Of(const Component& component) {
    Scene* s = component.gameObject().scene();
    Engine* e = s ? s->engine() : nullptr;
    return e ? e->GetSystem<PhysicsSystem>() : nullptr;
}

// ---- membership ----------------------------------------------------------------------------------------

void PhysicsSystem::Register(Collider& c) {
    if (c.physicsSlot_ >= 0)
        return;
    std::uint32_t slot;
    // Freed slots are used up before entries_ grows. Slots are indices, so they stay valid when
    // the vector reallocates, while references to entries do not.
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    Entry& e = entries_[slot];
    e = Entry{};
    e.ref = c.RefAs<Collider>();
    e.collider = &c;
    e.id = c.GetInstanceID();
    e.live = true;
    e.pending = true;
    c.physicsSlot_ = static_cast<int>(slot);
    // Placed at the next query or step, so fields set right after the component was added count.
    pending_.push_back(slot);
}

void PhysicsSystem::Unregister(Collider& c) {
    if (c.physicsSlot_ < 0)
        return;
    auto slot = static_cast<std::uint32_t>(c.physicsSlot_);
    c.physicsSlot_ = -1;
    // Has to come before the entry is reset, as its trigger flag says which grid to clear. The
    // slot may still be listed in pending_; FlushPending sorts that out.
    GridOf(entries_[slot].trigger).Remove(slot);
    entries_[slot] = Entry{};
    freeSlots_.push_back(slot);
}

void PhysicsSystem::AddBody(Rigidbody& b) {
    const std::int64_t id = b.GetInstanceID();
    // bodies_ stays sorted by instance id without duplicates. StateOf searches it the same way, so
    // insertions must go in at this position.
    auto it = std::lower_bound(bodies_.begin(), bodies_.end(), id,
                               [](const BodyState& s, std::int64_t v) { return s.id < v; });
    if (it == bodies_.end() || it->id != id) {
        BodyState s;
        s.ref = b.RefAs<Rigidbody>();
        s.id = id;
        bodies_.insert(it, std::move(s));
    }
    ResolveBodiesUnder(b.gameObject());
}

// Leaves the colliders' references to the body alone: ActiveBody reads a body that is not active
// and enabled as none, and AddBody resolves the references again.
void PhysicsSystem::RemoveBody(Rigidbody& b) {
    const std::int64_t id = b.GetInstanceID();
    std::erase_if(bodies_, [id](const BodyState& s) { return s.id == id; });
}

void PhysicsSystem::BodyTornDown(Rigidbody& b) {
    RemoveBody(b);
    // Colliders below may now belong to a body further up.
    ResolveBodiesUnder(b.gameObject());
}

void PhysicsSystem::ResolveBodiesUnder(GameObject& root) {
    // Colliders without a slot are passed over, because Refresh resolves their body when they are
    // first placed.
    for (Collider* c : root.GetComponentsInChildren<Collider>(true))
        if (c->physicsSlot_ >= 0)
            ResolveBody(entries_[static_cast<size_t>(c->physicsSlot_)]);
}

void PhysicsSystem::ResolveBody(Entry& e) {
    Rigidbody* rb = e.collider->attachedRigidbody();
    e.body = rb ? rb->RefAs<Rigidbody>() : Ref<Rigidbody>();
}

// The entry remembers its body even while that body is disabled, so activity is checked at each
// use and switching a body off needs no new resolve.
Rigidbody* PhysicsSystem::ActiveBody(const Entry& e) const {
    Rigidbody* rb = e.body.Get();
    return rb && rb->isActiveAndEnabled() ? rb : nullptr;
}

// The pointer leads into bodies_, so it is good only until a body is added or removed.
PhysicsSystem::BodyState* PhysicsSystem::StateOf(const Rigidbody* rb) {
    if (!rb)
        return nullptr;
    const std::int64_t id = rb->GetInstanceID();
    auto it = std::lower_bound(bodies_.begin(), bodies_.end(), id,
                               [](const BodyState& s, std::int64_t v) { return s.id < v; });
    return it != bodies_.end() && it->id == id ? &*it : nullptr;
}

void PhysicsSystem::SceneCleared(Engine&) {
    // Pairs are dropped without delivering their exit callbacks.
    pairs_.clear();
    std::erase_if(bodies_, [](const BodyState& s) { return !s.ref; });
}

// ---- placement -----------------------------------------------------------------------------------------

void PhysicsSystem::FlushPending() {
    if (pending_.empty())
        return;
    // The list is taken out whole, then cleared, since a moved-from vector has no guaranteed
    // contents.
    auto pending = std::move(pending_);
    pending_.clear();
    // A slot may have been freed, or freed and reused and so listed twice. The first Refresh
    // clears the pending flag, which makes the second listing do nothing.
    for (std::uint32_t slot : pending)
        if (slot < entries_.size() && entries_[slot].live && entries_[slot].pending)
            Refresh(slot);
}

void PhysicsSystem::Refresh(std::uint32_t slot) {
    Entry& e = entries_[slot];
    Collider& c = *e.collider;
    e.pending = false;
    e.pushed = false;
    // Makes TriggerOverlap drop remembered tests, which hold only while movedPass is below
    // testsPass. A shape tested in pass 5 and refreshed before pass 6 is stamped 5, and as 5 < 5
    // fails, it is tested again.
    e.movedPass = contactPass_;
    e.shape = c.Shape();
    e.bounds = AxisAlignedBounds(e.shape);
    const Vector3 ext = e.bounds.extents;
    // The margin grows with the shape because float rounding does: a largest extent of 9 passes
    // 0.001 to Expand. It also gives flat shapes some thickness.
    e.bounds.Expand(1e-4f * (1.0f + std::max({std::fabs(ext.x), std::fabs(ext.y), std::fabs(ext.z)})));
    e.shapeKey = c.LocalShapeKey();
    // Read before the snapshots below overwrite them; they decide whether the body must be looked
    // up again.
    const bool placed = e.transform != nullptr;
    const GameObject* oldParent = e.self.parent;
    const size_t oldDepth = e.ancestors.size();
    auto snap = [](const GameObject* o) {
        const Transform& t = o->transform();
        return PoseSnapshot{o,          o->parent(), t.localPosition(), t.localRotation(), t.localScale(),
                            t.version()};
    };
    e.transform = &c.transform();
    e.self = snap(&c.gameObject());
    e.ancestors.clear();
    for (const GameObject* o = c.gameObject().parent(); o; o = o->parent())
        e.ancestors.push_back(snap(o));
    // Finding the body means searching the ancestors, so it is done on first placement or when the
    // parent or the depth of the chain differs. AddBody and BodyTornDown cover bodies that come
    // and go.
    if (!placed || oldParent != e.self.parent || oldDepth != e.ancestors.size())
        ResolveBody(e);
    Place(slot);
}

void PhysicsSystem::Place(std::uint32_t slot) {
    Entry& e = entries_[slot];
    const bool trigger = e.collider->isTrigger;
    // A slot belongs to one grid at a time, so after a change of isTrigger it must leave the old
    // grid before e.trigger forgets which one that was.
    if (trigger != e.trigger)
        GridOf(e.trigger).Remove(slot);
    e.trigger = trigger;
    GridOf(trigger).Update(slot, e.bounds);
}

bool PhysicsSystem::Changed(const Entry& e) const {
    // A pushed entry counts as changed because Push only translated its shape and bounds; Refresh
    // computes them exactly.
    if (e.pushed || e.trigger != e.collider->isTrigger || !SamePose(*e.transform, e.self))
        return true;
    const GameObject* o = e.self.parent;
    // The remembered parent is compared with the present one before it is dereferenced, as the old
    // pointer may no longer lead to a live object.
    if (o != e.collider->gameObject().parent())
        return true;
    // Walks the live parent chain alongside the snapshots. Comparing o->parent() as well means
    // that a new ancestor above the former root is noticed at the last snapshot.
    for (const PoseSnapshot& s : e.ancestors) {
        if (o != s.object || o->parent() != s.parent || !SamePose(o->transform(), s))
            return true;
        o = o->parent();
    }
    return e.collider->LocalShapeKey() != e.shapeKey;
}

void PhysicsSystem::SyncTransforms() {
    // Must come first: an entry not yet placed has no transform pointer, and Changed dereferences
    // it.
    FlushPending();
    size_t moved = 0;
    bodySlots_.clear();
    for (std::uint32_t slot = 0; slot < entries_.size(); ++slot) {
        Entry& e = entries_[slot];
        if (!e.live)
            continue;
        if (Changed(e)) {
            Refresh(slot);
            ++moved;
        }
        // Collected for FindContacts, which starts from colliders that have a body. Inactive
        // bodies are included here and filtered there by ActiveBody.
        if (e.body.Raw())
            bodySlots_.push_back(slot);
    }
    movedAtLastSync_ = moved;
}

// ---- queries -------------------------------------------------------------------------------------------

const WorldShape& PhysicsSystem::CurrentShape(std::uint32_t slot) {
    // The returned reference points into the entry, so use it before the slot is refreshed or
    // entries_ grows.
    Entry& e = entries_[slot];
    if (!Changed(e))
        return e.shape;
    // Moved or edited since the last sync: tested where it is now, re-placed once the walk is over (the
    // grid cannot change under it).
    stale_.push_back(slot);
    e.liveShape = e.collider->Shape();
    return e.liveShape;
}

// Call this after each grid walk that used CurrentShape, never during one, since Refresh updates
// the grids.
void PhysicsSystem::ReplaceStale() {
    for (std::uint32_t slot : stale_)
        if (entries_[slot].live)
            Refresh(slot);
    stale_.clear();
}

// Reads the collider itself rather than the entry's copies, so a flag or layer changed since the
// last sync counts at once. A layer outside 0..31 has no bit and fails even the mask -1.
bool PhysicsSystem::Accepts(const Entry& e, int mask, QueryTriggers triggers) const {
    const Collider* c = e.collider;
    return c->enabled() && !c->IsDestroyRequested() && c->gameObject().activeInHierarchy() &&
           InMask(mask, c->layer()) && (triggers == QueryTriggers::Collide || !c->isTrigger);
}

// Asks the scene rather than the entries, so this path depends on neither placement nor pending
// slots.
std::vector<Collider*> PhysicsSystem::Candidates(int mask, QueryTriggers triggers) const {
    std::vector<Collider*> out;
    for (Collider* c : engine_->scene().FindObjectsOfType<Collider>())
        if (c->enabled() && InMask(mask, c->layer()) && (triggers == QueryTriggers::Collide || !c->isTrigger))
            out.push_back(c);
    return out;
}

std::optional<RaycastHit> PhysicsSystem::SlotHit(std::uint32_t slot, Vector3 o, Vector3 dir,
                                                 float maxDistance, int mask, QueryTriggers triggers) {
    const Entry& e = entries_[slot];
    // Cheapest test first: the exact shape, and the Changed check inside CurrentShape, are reached
    // only by colliders whose stored bounds the ray meets.
    if (!RayMeetsBounds(e.bounds, o, dir, maxDistance) || !Accepts(e, mask, triggers))
        return std::nullopt;
    auto hit = IntersectRay(o, dir, CurrentShape(slot));
    // Bounds within reach do not put the shape within reach. For a unit sphere at (5, 0, 0), a ray
    // from (0, 0.8, 0) along +x meets the bounds near 4 but the sphere at 4.4, so a maxDistance of
    // 4.2 fails here.
    if (!hit || hit->distance > maxDistance)
        return std::nullopt;
    return RaycastHit{o + dir * hit->distance, hit->normal, hit->distance, e.collider,
                      &e.collider->gameObject()};
}

// Gives the unit direction, which makes hit distances world lengths, or nothing for a zero
// direction or a negative or NaN distance. It also places pending colliders, so the grid walk that
// follows can find them.
std::optional<Vector3> PhysicsSystem::PrepareGridRay(const Ray& ray, float maxDistance) {
    const Vector3 dir = ray.direction.Normalized();
    if (dir.SqrMagnitude() == 0.0f || !(maxDistance >= 0.0f))
        return std::nullopt;
    FlushPending();
    return dir;
}

std::optional<RaycastHit> PhysicsSystem::RaycastGrid(Vector3 o, Vector3 dir, float maxDistance, int mask,
                                                     QueryTriggers triggers) {
    // Shared by both grids, so a near hit in the first one can end the walk of the second early.
    std::optional<RaycastHit> best;
    ForGrids(triggers, [&](const UniformGrid& grid) {
        // A large collider may be met in an early cell yet hit further on, so a hit ends the walk
        // only if it lies inside the current cell: 3.2 stops at a far side of 4, not at 3. A hit
        // exactly on the far side goes on, leaving room for an equal one with a lower id.
        grid.VisitRay(
            o, dir, maxDistance,
            [&](std::uint32_t slot) {
                if (auto h = SlotHit(slot, o, dir, maxDistance, mask, triggers);
                    h && (!best || Before(*h, *best)))
                    best = h;
            },
            // A hit before the cell's far side cannot be beaten by anything further along.
            [&](float tExit) { return best && best->distance < tExit; });
    });
    ReplaceStale();
    return best;
}

std::vector<RaycastHit> PhysicsSystem::RaycastAllGrid(Vector3 o, Vector3 dir, float maxDistance, int mask,
                                                      QueryTriggers triggers) {
    std::vector<RaycastHit> hits;
    ForGrids(triggers, [&](const UniformGrid& grid) {
        // The stop test is constantly false, as hits anywhere along the ray are wanted.
        grid.VisitRay(
            o, dir, maxDistance,
            [&](std::uint32_t slot) {
                if (auto h = SlotHit(slot, o, dir, maxDistance, mask, triggers))
                    hits.push_back(*h);
            },
            [](float) { return false; });
    });
    ReplaceStale();
    // Cells are not visited in hit order, so the list is sorted; the path without grids sorts the
    // same way.
    std::sort(hits.begin(), hits.end(), Before);
    return hits;
}

std::optional<RaycastHit> PhysicsSystem::Raycast(const Ray& ray, float maxDistance, int mask,
                                                 QueryTriggers triggers) {
    if (useBroadPhase) {
        const auto dir = PrepareGridRay(ray, maxDistance);
        return dir ? RaycastGrid(ray.origin, *dir, maxDistance, mask, triggers) : std::nullopt;
    }
    std::optional<RaycastHit> best;
    // No checks on the ray are needed on this path: Collider::Raycast normalizes the direction and
    // rejects bad distances itself.
    for (Collider* c : Candidates(mask, triggers))
        if (auto hit = c->Raycast(ray, maxDistance); hit && (!best || Before(*hit, *best)))
            best = hit;
    return best;
}

std::vector<RaycastHit> PhysicsSystem::RaycastAll(const Ray& ray, float maxDistance, int mask,
                                                  QueryTriggers triggers) {
    if (useBroadPhase) {
        const auto dir = PrepareGridRay(ray, maxDistance);
        return dir ? RaycastAllGrid(ray.origin, *dir, maxDistance, mask, triggers)
                   : std::vector<RaycastHit>{};
    }
    std::vector<RaycastHit> hits;
    for (Collider* c : Candidates(mask, triggers))
        if (auto hit = c->Raycast(ray, maxDistance))
            hits.push_back(*hit);
    std::sort(hits.begin(), hits.end(), Before);
    return hits;
}

bool PhysicsSystem::RaycastAny(const Ray& ray, float maxDistance, int mask, QueryTriggers triggers,
                               const GameObject* except) {
    if (!useBroadPhase)
        return IPhysicsWorld::RaycastAny(ray, maxDistance, mask, triggers, except);
    const auto dir = PrepareGridRay(ray, maxDistance);
    if (!dir)
        return false;
    bool found = false;
    ForGrids(triggers, [&](const UniformGrid& grid) {
        // Returns from the lambda only, skipping the remaining grid; ReplaceStale below still
        // runs.
        if (found)
            return;
        grid.VisitRay(
            ray.origin, *dir, maxDistance,
            [&](std::uint32_t slot) {
                // The walk may hand over more slots after a hit, and `found` must not be
                // overwritten by a later miss. Only colliders directly on `except` are skipped,
                // not those on its children.
                if (!found && &entries_[slot].collider->gameObject() != except)
                    found = SlotHit(slot, ray.origin, *dir, maxDistance, mask, triggers).has_value();
            },
            [&](float) { return found; });
    });
    ReplaceStale();
    return found;
}

std::vector<Collider*> PhysicsSystem::OverlapSphere(Vector3 center, float radius, int mask,
                                                    QueryTriggers triggers) {
    std::vector<Collider*> out;
    if (!(radius >= 0.0f))
        return out;
    if (useBroadPhase) {
        FlushPending();
        // Bounds takes a full size, hence the doubling: radius 2 asks for a cube with edge 4.
        const Bounds query(center, Vector3(radius, radius, radius) * 2.0f);
        ForGrids(triggers, [&](const UniformGrid& grid) {
            grid.VisitBounds(query, [&](std::uint32_t slot) {
                const Entry& e = entries_[slot];
                if (!e.bounds.Intersects(query) || !Accepts(e, mask, triggers))
                    return;
                const WorldShape& shape = CurrentShape(slot);
                // A centre inside the shape is its own closest point, so the distance is 0 and it
                // counts. Touching counts too: radius 2 with the nearest point 2 away compares 4
                // <= 4.
                if ((ClosestPoint(shape, center) - center).SqrMagnitude() <= radius * radius)
                    out.push_back(e.collider);
            });
        });
        ReplaceStale();
    } else {
        for (Collider* c : Candidates(mask, triggers))
            if ((c->ClosestPoint(center) - center).SqrMagnitude() <= radius * radius)
                out.push_back(c);
    }
    // Both paths end in instance id order, so switching useBroadPhase does not reorder the result.
    std::sort(out.begin(), out.end(),
              [](const Collider* a, const Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    return out;
}

// ---- the current engine's world ------------------------------------------------------------------------

namespace Physics {

// Null when no engine is current or it has no physics system; the functions below then report no
// hits instead of failing.
IPhysicsWorld* World() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<PhysicsSystem>() : nullptr;
}

std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, int mask, QueryTriggers triggers) {
    IPhysicsWorld* w = World();
    return w ? w->Raycast(ray, maxDistance, mask, triggers) : std::nullopt;
}

std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int mask, QueryTriggers triggers) {
    IPhysicsWorld* w = World();
    return w ? w->RaycastAll(ray, maxDistance, mask, triggers) : std::vector<RaycastHit>{};
}

bool RaycastAny(const Ray& ray, float maxDistance, int mask, QueryTriggers triggers,
                const GameObject* except) {
    IPhysicsWorld* w = World();
    return w && w->RaycastAny(ray, maxDistance, mask, triggers, except);
}

std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int mask, QueryTriggers triggers) {
    IPhysicsWorld* w = World();
    return w ? w->OverlapSphere(center, radius, mask, triggers) : std::vector<Collider*>{};
}

} // namespace Physics

} // namespace rh
