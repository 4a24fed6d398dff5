#pragma once
#include "core/MainRefs.h"

namespace rh {

class Collider;
struct Collision;

// Receives the contacts of a child collider that carries a ColliderHelper.
class IColliderHelper {
public:
    virtual ~IColliderHelper() = default;
    virtual void EnterCollider(Collider& other, GameObject& sender, const Collision* collision) = 0;
    virtual void StayCollider(Collider& other, GameObject& sender, const Collision* collision) = 0;
    virtual void ExitCollider(Collider& other, GameObject& sender, const Collision* collision) = 0;
};

// Forwards the contacts of its own collider to the receiver on its object or nearest ancestor. Without a
// receiver, contacts are ignored.
class ColliderHelper : public MainRefs {
public:
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnCollisionEnter(const Collision& c) override;
    void OnCollisionStay(const Collision& c) override;
    void OnCollisionExit(const Collision& c) override;

private:
    IColliderHelper* Receiver();
    Ref<IColliderHelper> receiver_;
};

} // namespace rh
