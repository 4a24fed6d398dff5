/*
 * Relays physics callbacks to one IColliderHelper, looked up once in Start and cached, so
 * reparenting the object later does not change who receives them. Trigger contacts pass a null
 * collision and solid ones pass the contact data, which lets a receiver tell the two apart.
 */
#include "core/ColliderHelper.h"

#include "platform/physics/Collision.h"
#include "platform/reflect/Codec.h"

namespace rh {

void ColliderHelper::Start() {
    MainRefs::Start();
    for (GameObject* o = &gameObject(); o; o = o->parent()) {
        receiver_ = codec::ComponentRef<IColliderHelper>(*o);
        if (receiver_)
            break;
    }
}

IColliderHelper* ColliderHelper::Receiver() {
    return receiver_.Get();
}

void ColliderHelper::OnTriggerEnter(Collider& other) {
    if (auto* r = Receiver())
        r->EnterCollider(other, gameObject(), nullptr);
}
void ColliderHelper::OnTriggerStay(Collider& other) {
    if (auto* r = Receiver())
        r->StayCollider(other, gameObject(), nullptr);
}
void ColliderHelper::OnTriggerExit(Collider& other) {
    if (auto* r = Receiver())
        r->ExitCollider(other, gameObject(), nullptr);
}
void ColliderHelper::OnCollisionEnter(const Collision& c) {
    // EnterCollider takes the other collider by reference, so a collision that carries none is
    // dropped here, as in Stay and Exit.
    if (auto* r = Receiver(); r && c.collider)
        r->EnterCollider(*c.collider, gameObject(), &c);
}
void ColliderHelper::OnCollisionStay(const Collision& c) {
    if (auto* r = Receiver(); r && c.collider)
        r->StayCollider(*c.collider, gameObject(), &c);
}
void ColliderHelper::OnCollisionExit(const Collision& c) {
    if (auto* r = Receiver(); r && c.collider)
        r->ExitCollider(*c.collider, gameObject(), &c);
}

} // namespace rh
