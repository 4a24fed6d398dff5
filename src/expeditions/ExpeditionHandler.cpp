/*
 * Works out how long an expedition takes and what it brings home, and puts that loot on a vehicle.
 * Time goes through the survivors' skill item, while yield is read from the loot template's source
 * asset. CalculateResources serves both the panel's preview and GenerateResources, so promised and
 * delivered amounts follow one formula.
 */
#include "expeditions/ExpeditionHandler.h"

#include "core/MainRefs.inl"
#include "core/SharedObjects.h"
#include "core/world/Main.h"
#include "expeditions/AbstractTransport.h"
#include "platform/engine/Engine.h"
#include "platform/io/Log.h"
#include "platform/scene/GameObject.h"
#include "sources/AbstractResourceProducer.h"
#include "sources/IResourceProducerExtention.h"
#include "survivors/HumanCraft.h"

#include <algorithm>

namespace rh {

void ExpeditionHandler::Awake() {
    AnnounceService(this);
}

HumanCraft* ExpeditionHandler::SkillItem() {
    // Looked up on first use and kept. While Main or the item is absent the result stays null,
    // CalculateTime applies no skill, and the next call tries again.
    if (!humanCraft)
        if (Main* m = Get<Main>())
            humanCraft = RefTo(dynamic_cast<HumanCraft*>(m->GetCraftItemImprovement(ResourceType::human)));
    return humanCraft.Get();
}

float ExpeditionHandler::CalculateTime(float seconds) {
    HumanCraft* skill = SkillItem();
    return skill ? skill->ShortenedExpeditionTime(seconds) : std::max(seconds, 0.0f);
}

std::vector<CollectablesItemCount> ExpeditionHandler::CalculateResources(int survivors) const {
    std::vector<CollectablesItemCount> out;
    const SharedObjects* shared = Get<SharedObjects>();
    const Template* tpl = shared ? shared->expeditionProducerPrefab.get() : nullptr;
    const AbstractResourceProducer* loot = tpl ? tpl->GetComponent<AbstractResourceProducer>() : nullptr;
    if (!loot || !loot->SOData) {
        Log::Error("ExpeditionHandler: SharedObjects has no expedition loot template with a source asset "
                   "(expeditionProducerPrefab); an expedition brings nothing back");
        return out;
    }
    // Order follows the asset's itemsList, and ExpeditionPanel relies on it by showing entries 0
    // and 1. A line with maximum 10 gives 30 for three survivors.
    for (const auto& line : loot->SOData->itemsList)
        out.push_back({line.produceResourceType, line.maxProduceCount * static_cast<float>(survivors)});
    return out;
}

void ExpeditionHandler::GenerateResources(AbstractTransport& vehicle) {
    const SharedObjects* shared = Get<SharedObjects>();
    GameObject* point = vehicle.LootPoint();
    if (!shared || !shared->expeditionProducerPrefab || !point) {
        Log::Error("ExpeditionHandler: " + vehicle.gameObject().name() +
                   " has no ResourceProducerPoint under its first child, or there is no expedition loot "
                   "template; it brings nothing back");
        return;
    }
    GameObject* copy = engine().Instantiate(*shared->expeditionProducerPrefab.get(), point);
    if (!copy)
        return;
    copy->transform().SetLocalPosition(Vector3::zero());
    auto* source = copy->GetComponent<AbstractResourceProducer>();
    // Kept disabled during the trip; ExpeditionTransportManager::OnClickSomeBtn enables it once
    // the vehicle is home and empty.
    if (source)
        source->SetEnable(false);
    IResourceProducerExtention::ResourceList list;
    // Counts this vehicle's passengers, not the whole party, so with six and two aboard the two
    // loads add up to the yield of eight.
    for (const auto& entry : CalculateResources(static_cast<int>(vehicle.GetCollectorsList().size())))
        list.push_back(std::make_shared<CollectablesItemCount>(entry));
    if (auto* spawned = dynamic_cast<IResourceProducerExtention*>(source))
        spawned->SetResourceList(list);
}

} // namespace rh
