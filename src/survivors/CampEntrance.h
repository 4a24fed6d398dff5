#pragma once
#include "platform/reflect/Fields.h"
#include "platform/scene/Component.h"

namespace rh {

// The camp's gate: a newly arrived survivor joins the work when it walks through this trigger volume.
// The object needs a trigger collider and a kinematic rigid body, so that it meets survivors' colliders.
class CampEntrance : public Component {
public:
    int enabledCount = 0; // survivors let in, for the dump

    void OnTriggerEnter(Collider& other) override;

    template <class V> static void Fields(V& v) {
        v("enabledCount", &CampEntrance::enabledCount, kFieldRuntime);
    }
};

} // namespace rh
