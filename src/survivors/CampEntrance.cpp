/*
 * Enables a survivor that is still disabled when a collider on it or beneath it enters the
 * trigger; others pass uncounted.
 */
#include "survivors/CampEntrance.h"

#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "survivors/AbstractResourceCollector.h"

namespace rh {

void CampEntrance::OnTriggerEnter(Collider& other) {
    auto* survivor = other.gameObject().GetComponentInParent<AbstractResourceCollector>();
    if (!survivor || survivor->isEnable)
        return;
    survivor->SetEnable();
    ++enabledCount;
}

} // namespace rh
