/*
 * Gives run-time sources their contents, their removal and, for thrown piles, a place survivors
 * can reach. Kinds made from an asset copy its first line into resourcesList when they start; a
 * CreatableResource is handed its whole list from outside and counts it down take by take. The two
 * kinds that override emptying clear isEnable first and then destroy their object.
 */
#include "sources/SpawnedResourceProducer.h"

#include "core/world/Main.h"
#include "platform/io/Log.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/services/Random.h"
#include "platform/text/Numbers.h"
#include "survivors/ResourceManager.h"

#include <algorithm>

namespace rh {

// Records maxProduceCount, the total, rather than the amount of one trip. Each call appends an
// entry, so it belongs in Start and nowhere else.
void SpawnedResourceProducer::RecordFirstLine() {
    if (!SOData || SOData->itemsList.empty())
        return;
    const ProduceResource& first = SOData->itemsList.front();
    resourcesList.push_back(std::make_shared<CollectablesItemCount>(
        CollectablesItemCount{first.produceResourceType, first.maxProduceCount}));
}

// Two calls in a row give different ids, so the answer cannot be used to recognise the object
// later.
std::string FreshIdResourceProducer::GetID() const {
    return Random::Global().NewGuid();
}

void NotRecoveryHideResource::Start() {
    SpawnedResourceProducer::Start();
    RecordFirstLine();
}

void LootDestroyResource::Start() {
    FreshIdResourceProducer::Start();
    RecordFirstLine();
    StartRoutine(KeepWithinReachOnceLanded());
}

Routine LootDestroyResource::KeepWithinReachOnceLanded() {
    co_await Wait(kLandingSeconds);
    KeepWithinReach();
}

bool LootDestroyResource::KeepWithinReach() {
    const Vector3 at = transform().position();
    const Main* m = Get<Main>();
    const GameObject* lobby = m ? m->lobbyPoint.Get() : nullptr;
    auto spot = NavMesh::SamplePosition(at, kSearchRadius);
    if (!spot || !lobby)
        return false;
    // Height is left out of the measure: a pile 0.2 to the side of walkable ground stays where it
    // is, one 0.3 away goes on to the path check.
    const Vector3 off{spot->position.x - at.x, 0, spot->position.z - at.z};
    if (off.Magnitude() <= kReachSlack)
        return false;
    // The nearest walkable spot may be an island (the roof of a wreck): only one survivors can walk to.
    auto start = NavMesh::SamplePosition(lobby->transform().position(), kSearchRadius);
    auto path = start ? NavMesh::CalculatePath(start->position, spot->position) : std::nullopt;
    // A path to an island can end short of its goal, so its last corner is compared with the spot
    // as well.
    if (!path || path->empty() || Vector3::Distance(path->back(), spot->position) > kReachSlack) {
        Log::Warning(gameObject().name() + " lies where no survivor can reach it, at " + FormatGeneral(at.x) +
                     " " + FormatGeneral(at.z));
        return false;
    }
    // A little above the spot: it lands on the ground again, not in it.
    transform().SetPosition(spot->position + Vector3{0, kDropHeight, 0});
    // Otherwise the pile would keep the speed it had before it was moved.
    if (auto* body = GetComponent<Rigidbody>())
        body->velocity = Vector3::zero();
    return true;
}

void LootDestroyResource::ResourceIsEmpty() {
    isEnable = false;
    scene().Destroy(&gameObject());
}

// Answers the stored entry itself, not a copy, so GetResource lowers the real stock through it.
CollectablesItemCount* CreatableResource::Entry(ResourceType type) const {
    for (const auto& e : resourcesList)
        if (e && e->resourceType == type)
            return e.get();
    return nullptr;
}

bool CreatableResource::CanProduce(ResourceType requiredResourceType) {
    const CollectablesItemCount* e = Entry(requiredResourceType);
    return isEnable && e && e->count > 0;
}

void CreatableResource::GetResource(ResourceType requiredResourceType, float, Callback callback,
                                    AbstractResourceCollector*) {
    CollectablesItemCount* e = Entry(requiredResourceType);
    if (!e) {
        if (callback)
            callback(0.0f, 0.0f);
        return;
    }
    // A stock of 2.5 goes out as 1, 1 and 0.5.
    const float given = std::clamp(e->count, 0.0f, 1.0f);
    e->count -= given;
    if (e->count <= 0)
        if (ResourceManager* manager = Get<ResourceManager>())
            manager->RemoveResourceProducerFromList(requiredResourceType, this);
    if (callback)
        callback(given, e->count);
    // Tested after the callback, so the taker has its answer before the pile is disabled and
    // destroyed.
    if (std::none_of(resourcesList.begin(), resourcesList.end(), [](auto& r) { return r && r->count > 0; }))
        ResourceIsEmpty();
}

void CreatableResource::ResourceIsEmpty() {
    isEnable = false;
    scene().Destroy(&gameObject(), 0.1f);
}

float CreatableResource::GetRemainResourceCount(ResourceType type) {
    const CollectablesItemCount* e = Entry(type);
    return e ? e->count : 0.0f;
}

} // namespace rh
