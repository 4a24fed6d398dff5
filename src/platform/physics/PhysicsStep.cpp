#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <cmath>

namespace rh {

namespace {

constexpr float kRadToDeg = 57.29577951308232f;

Vector3 VelocityOf(Rigidbody* rb, const Vector3* kinematicVelocity) {
    if (!rb)
        return Vector3::zero();
    if (rb->isKinematic)
        return kinematicVelocity ? *kinematicVelocity : Vector3::zero();
    return rb->velocity;
}

} // namespace

void PhysicsSystem::Step(Engine& engine) {
    const float dt = engine.time().fixedDeltaTime;
    if (!(dt > 0.0f))
        return;
    FlushPending();
    Integrate(dt);
    SyncTransforms();
    FindContacts(dt);

    // Delivery: the pairs' records are copied first, as callbacks may enable, disable or move colliders.
    // The lists are the system's own, so a step at rest allocates nothing for them.
    exits_.clear();
    enters_.clear();
    stays_.clear();
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        PairState& p = it->second;
        if (!p.touched) {
            exits_.emplace_back(it->first, std::move(p));
            it = pairs_.erase(it);
            continue;
        }
        (p.fresh ? enters_ : stays_).emplace_back(it->first, p);
        p.touched = false;
        p.fresh = false;
        ++it;
    }
    for (auto& [key, pair] : exits_)
        Deliver(Phase::Exit, key, pair);
    for (auto& [key, pair] : enters_)
        Deliver(Phase::Enter, key, pair);
    for (auto& [key, pair] : stays_)
        Deliver(Phase::Stay, key, pair);
}

void PhysicsSystem::Integrate(float dt) {
    std::erase_if(bodies_, [](const BodyState& s) { return !s.ref; });
    for (BodyState& s : bodies_) {
        Rigidbody* rb = s.ref.Get();
        if (!rb || !rb->isActiveAndEnabled())
            continue;
        Transform& t = rb->transform();
        if (rb->isKinematic) {
            // Moved by its transform: its velocity is what the transform did since the last step.
            Vector3 p = t.position();
            s.kinematicVelocity = s.hasLastPosition ? (p - s.lastPosition) / dt : Vector3::zero();
            s.lastPosition = p;
            s.hasLastPosition = true;
            rb->ClearPendingForce();
            continue;
        }
        Vector3 v = rb->velocity;
        Vector3 accel = rb->pendingForce() / rb->SafeMass();
        if (rb->useGravity)
            accel += gravity;
        rb->ClearPendingForce();
        v += accel * dt;
        v *= std::clamp(1.0f - rb->drag * dt, 0.0f, 1.0f);
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            v = Vector3::zero(); // a body flung to infinity stops rather than poisoning every query
        rb->velocity = v;
        t.SetPosition(t.position() + v * dt);

        Vector3 w = rb->angularVelocity * std::clamp(1.0f - rb->angularDrag * dt, 0.0f, 1.0f);
        rb->angularVelocity = w;
        float speed = w.Magnitude();
        if (speed > 1e-6f && std::isfinite(speed))
            t.SetRotation(Quaternion::AngleAxis(speed * dt * kRadToDeg, w / speed) * t.rotation());
        s.lastPosition = t.position();
        s.hasLastPosition = true;
        s.kinematicVelocity = Vector3::zero();
    }
}

void PhysicsSystem::Push(BodyState& body, Vector3 delta) {
    Rigidbody* rb = body.ref.Get();
    Transform& t = rb->transform();
    t.SetPosition(t.position() + delta);
    body.lastPosition = t.position();
    // The body's colliders follow at once, so its next contact this step sees where it now is; the next
    // sync re-places them exactly.
    for (std::uint32_t slot : body.slots) {
        Entry& e = entries_[slot];
        e.pushed = true;
        e.movedPass = contactPass_;
        Translate(e.shape, delta);
        e.bounds.center += delta;
        Place(slot);
    }
}

bool PhysicsSystem::TriggerOverlap(std::uint32_t self, std::uint32_t other) {
    const Entry& es = entries_[self];
    const Entry& eo = entries_[other];
    bool overlap = false;
    bool known = false;
    // A test of an earlier pass holds when neither shape changed during or since that pass (a push in
    // the middle of a pass counts for it, as the test may have come first).
    if (es.movedPass < es.testsPass && eo.movedPass < es.testsPass)
        for (const auto& [id, was] : es.tests)
            if (id == eo.id) {
                overlap = was;
                known = true;
                break;
            }
    if (!known)
        overlap = Overlaps(es.shape, eo.shape, 0.0f);
    testsScratch_.emplace_back(eo.id, overlap);
    return overlap;
}

void PhysicsSystem::FindContacts(float dt) {
    (void)dt;
    ++contactPass_;
    for (BodyState& s : bodies_)
        s.slots.clear();
    for (std::uint32_t slot : bodySlots_) {
        const Entry& e = entries_[slot];
        if (!e.live || e.pending || !Accepts(e, LayerMask::Everything, QueryTriggers::Collide))
            continue;
        if (BodyState* s = StateOf(ActiveBody(e)))
            s->slots.push_back(slot);
    }
    auto byId = [this](std::uint32_t a, std::uint32_t b) { return entries_[a].id < entries_[b].id; };
    for (BodyState& s : bodies_)
        std::sort(s.slots.begin(), s.slots.end(), byId);

    for (size_t bi = 0; bi < bodies_.size(); ++bi) {
        // Indices, not references: the slot lists are read while bodies are pushed.
        for (size_t si = 0; si < bodies_[bi].slots.size(); ++si) {
            const std::uint32_t self = bodies_[bi].slots[si];
            Rigidbody* rbSelf = ActiveBody(entries_[self]);
            Bounds reach = entries_[self].bounds;
            reach.Expand(2.0f * contactOffset);
            scratch_.clear();
            ForGrids(QueryTriggers::Collide, [&](const UniformGrid& grid) {
                grid.VisitBounds(reach, [&](std::uint32_t other) {
                    if (other != self)
                        scratch_.push_back(other);
                });
            });
            std::sort(scratch_.begin(), scratch_.end(), byId);
            testsScratch_.clear();
            for (std::uint32_t other : scratch_) {
                const Entry& eo = entries_[other];
                if (!eo.live || eo.pending || !Accepts(eo, LayerMask::Everything, QueryTriggers::Collide))
                    continue;
                Rigidbody* rbOther = ActiveBody(eo);
                if (rbOther == rbSelf)
                    continue; // parts of one body
                if (rbOther && eo.id < entries_[self].id)
                    continue; // met from the other body's side
                const Entry& es = entries_[self];
                const bool trigger = es.collider->isTrigger || eo.collider->isTrigger;
                const bool dynSelf = !rbSelf->isKinematic;
                const bool dynOther = rbOther && !rbOther->isKinematic;
                if (!trigger && !dynSelf && !dynOther)
                    continue;
                Bounds reachNow = es.bounds;
                reachNow.Expand(2.0f * contactOffset);
                if (!reachNow.Intersects(eo.bounds))
                    continue;
                // A trigger only needs to know that the two overlap; a collision needs how.
                std::optional<Penetration> pen;
                if (trigger ? !TriggerOverlap(self, other)
                            : !(pen = Penetrate(es.shape, eo.shape, contactOffset)))
                    continue;

                BodyState* sSelf = &bodies_[bi];
                BodyState* sOther = StateOf(rbOther);
                Vector3 vSelf = VelocityOf(rbSelf, &sSelf->kinematicVelocity);
                Vector3 vOther = VelocityOf(rbOther, sOther ? &sOther->kinematicVelocity : nullptr);

                // Record the pair, oriented from its lower instance id.
                const bool selfFirst = es.id < eo.id;
                PairKey key{std::min(es.id, eo.id), std::max(es.id, eo.id), trigger};
                auto [it, inserted] = pairs_.try_emplace(key);
                PairState& p = it->second;
                if (inserted) {
                    p.a = selfFirst ? es.ref : eo.ref;
                    p.b = selfFirst ? eo.ref : es.ref;
                }
                p.touched = true;
                if (trigger)
                    continue; // its callbacks carry no record
                p.normal = selfFirst ? pen->normal : -pen->normal;
                p.relativeVelocity = selfFirst ? vOther - vSelf : vSelf - vOther;
                p.points.clear();
                for (Vector3 point : pen->points)
                    p.points.push_back({point, p.normal, -pen->depth, nullptr, nullptr});

                if (pen->depth <= 0.0f)
                    continue;
                // Push apart along the axis of least penetration, shared by inverse mass, and take the
                // approaching speed (and as much sliding as friction allows) out of the bodies.
                const float invSelf = dynSelf ? 1.0f / rbSelf->SafeMass() : 0.0f;
                const float invOther = dynOther ? 1.0f / rbOther->SafeMass() : 0.0f;
                const float invSum = invSelf + invOther;
                const Vector3 n = pen->normal;
                Vector3 rel = vSelf - vOther;
                float vn = Vector3::Dot(rel, n);
                Vector3 dvSelf, dvOther;
                if (vn < 0.0f) {
                    float j = -vn / invSum;
                    Vector3 tangent = rel - n * vn;
                    float slide = tangent.Magnitude();
                    Vector3 impulse = n * j;
                    if (slide > 1e-6f)
                        impulse -= tangent / slide * std::min(slide / invSum, friction * j);
                    dvSelf = impulse * invSelf;
                    dvOther = impulse * -invOther;
                }
                if (dynSelf) {
                    rbSelf->velocity += dvSelf;
                    Push(*sSelf, n * (pen->depth * invSelf / invSum));
                }
                if (dynOther && sOther) {
                    rbOther->velocity += dvOther;
                    Push(*sOther, n * (-pen->depth * invOther / invSum));
                }
            }
            Entry& done = entries_[self];
            done.tests.swap(testsScratch_);
            done.testsPass = contactPass_;
        }
    }
}

void PhysicsSystem::Deliver(Phase phase, const PairKey& key, const PairState& pair) {
    Collider* a = pair.a.Get();
    Collider* b = pair.b.Get();
    if (!a || !b)
        return;
    const bool trigger = std::get<2>(key);
    Collision forA, forB;
    if (!trigger) {
        forA = {b, &b->gameObject(), pair.relativeVelocity, pair.points};
        forB = {a, &a->gameObject(), -pair.relativeVelocity, pair.points};
        for (auto& c : forA.contacts) {
            c.thisCollider = a;
            c.otherCollider = b;
        }
        for (auto& c : forB.contacts) {
            c.normal = -c.normal;
            c.thisCollider = b;
            c.otherCollider = a;
        }
    }
    DeliverSide(phase, trigger, *a, *b, trigger ? nullptr : &forA);
    // The first side's callbacks may have destroyed or disabled the second; a destroy is only marked.
    if (pair.a && pair.b)
        DeliverSide(phase, trigger, *b, *a, trigger ? nullptr : &forB);
}

std::shared_ptr<const std::vector<Ref<Component>>> PhysicsSystem::Receivers(Collider& c) {
    Entry* e = c.physicsSlot_ >= 0 ? &entries_[static_cast<size_t>(c.physicsSlot_)] : nullptr;
    // Who is told depends only on the objects, their components and activity: kept until any of that
    // changes anywhere, as a trigger at rest is told every step.
    const std::uint64_t epoch = GameObject::StructureEpoch();
    if (e && e->receivers && e->receiversEpoch == epoch)
        return e->receivers;
    std::vector<GameObject*> objects{&c.gameObject()};
    if (Rigidbody* rb = c.attachedRigidbody(); rb && &rb->gameObject() != &c.gameObject())
        objects.push_back(&rb->gameObject());
    auto targets = std::make_shared<std::vector<Ref<Component>>>();
    for (GameObject* o : objects) {
        if (!o->activeInHierarchy() || o->IsDestroyRequested())
            continue;
        for (auto& comp : o->Components())
            targets->push_back(comp->RefAs<Component>());
    }
    if (e) {
        e->receivers = targets;
        e->receiversEpoch = epoch;
    }
    return targets;
}

void PhysicsSystem::DeliverSide(Phase phase, bool trigger, Collider& self, Collider& other,
                                const Collision* record) {
    // Held here: the callbacks may change the scene, and with it the kept list.
    const std::shared_ptr<const std::vector<Ref<Component>>> targets = Receivers(self);
    const Ref<Collider> otherRef = other.RefAs<Collider>();
    for (auto& ref : *targets) {
        Component* c = ref.Get();
        if (!c || c->IsDestroyRequested() || !otherRef)
            continue;
        if (trigger) {
            if (phase == Phase::Enter)
                c->OnTriggerEnter(other);
            else if (phase == Phase::Stay)
                c->OnTriggerStay(other);
            else
                c->OnTriggerExit(other);
        } else {
            if (phase == Phase::Enter)
                c->OnCollisionEnter(*record);
            else if (phase == Phase::Stay)
                c->OnCollisionStay(*record);
            else
                c->OnCollisionExit(*record);
        }
    }
}

void PhysicsSystem::ColliderTornDown(Collider& dying) {
    Unregister(dying);
    const std::int64_t id = dying.GetInstanceID();
    std::vector<std::pair<PairKey, PairState>> ended;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (std::get<0>(it->first) == id || std::get<1>(it->first) == id) {
            ended.emplace_back(it->first, std::move(it->second));
            it = pairs_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& [key, pair] : ended) {
        Collider* a = pair.a.Get();
        Collider* b = pair.b.Get();
        if (!a || !b)
            continue;
        Collider& survivor = a == &dying ? *b : *a;
        if (survivor.IsDestroyRequested())
            continue; // both sides are going
        if (Scene* s = survivor.gameObject().scene(); s && s->IsClearing())
            continue; // the whole scene is going: nobody is left to tell
        const bool trigger = std::get<2>(key);
        Collision record;
        if (!trigger) {
            record = {&dying,
                      &dying.gameObject(),
                      a == &dying ? -pair.relativeVelocity : pair.relativeVelocity,
                      {}};
        }
        DeliverSide(Phase::Exit, trigger, survivor, dying, trigger ? nullptr : &record);
    }
}

} // namespace rh
