/*
 * Seats survivors in a vehicle and finds the resource source it carries. The children of
 * pointsFolder are the seats, and a seat is taken while it has a child, so boarding means
 * parenting the survivor to it. The passenger list is kept beside this and holds references that
 * may have died.
 */
#include "expeditions/AbstractTransport.h"

#include "core/world/Main.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/scene/GameObject.h"
#include "sources/AbstractResourceProducer.h"
#include "survivors/AbstractResourceCollector.h"

#include <algorithm>

namespace rh {

std::vector<AbstractResourceCollector*> AbstractTransport::GetCollectorsList() const {
    std::vector<AbstractResourceCollector*> out;
    // References to destroyed survivors are left out, so the result can be shorter than the list.
    for (const auto& r : collectorsList)
        if (AbstractResourceCollector* c = r.Get())
            out.push_back(c);
    return out;
}

int AbstractTransport::SeatCount() const {
    return pointsFolder ? pointsFolder->childCount() : 0;
}

bool AbstractTransport::CanEnter(const AbstractResourceCollector*) const {
    return GetFreeSpace() > 0;
}

GameObject* AbstractTransport::FreeSeat() const {
    if (!pointsFolder)
        return nullptr;
    for (GameObject* seat : pointsFolder->Children())
        if (seat->childCount() == 0)
            return seat;
    return nullptr;
}

void AbstractTransport::OnTransportEnter(AbstractResourceCollector* collector) {
    GameObject* seat = FreeSeat();
    // Without a free seat nothing changes: the survivor is neither listed nor moved.
    if (!collector || !seat)
        return;
    collectorsList.push_back(RefTo(collector));
    // Switched off before the move, so that navigation does not steer a seated passenger.
    if (NavMeshAgent* agent = collector->agent.Get())
        agent->SetEnabled(false);
    collector->gameObject().SetParent(seat, false);
    // Zero offset and no turn relative to the seat put the survivor exactly on it.
    collector->transform().SetLocalPosition(Vector3::zero());
    collector->transform().SetLocalRotation(Quaternion::identity());
    // The seat's position among its siblings, from 0, is what SetCollectorScale expects.
    int index = 0;
    for (GameObject* s : pointsFolder->Children()) {
        if (s == seat)
            break;
        ++index;
    }
    SetCollectorScale(collector, index);
}

void AbstractTransport::OnTransportExit(AbstractResourceCollector* collector) {
    // Dead references are dropped along with the leaving survivor. Only the list changes here; the
    // seat counts as taken until the survivor is parented elsewhere.
    std::erase_if(collectorsList,
                  [&](const Ref<AbstractResourceCollector>& r) { return !r.Get() || r.Get() == collector; });
}

void AbstractTransport::ExitTransportAllCollectors() {
    collectorsList.clear();
}

GameObject* AbstractTransport::LootPoint() const {
    // The loot point is looked up under the vehicle's first child; a vehicle without one carries
    // no source.
    GameObject* body = gameObject().GetChild(0);
    return body ? body->FindChild("ResourceProducerPoint") : nullptr;
}

AbstractResourceProducer* AbstractTransport::CarriedSource() const {
    GameObject* point = LootPoint();
    if (!point)
        return nullptr;
    for (GameObject* child : point->Children())
        if (auto* p = child->GetComponent<AbstractResourceProducer>(); p && !child->IsDestroyRequested())
            return p;
    return nullptr;
}

} // namespace rh
