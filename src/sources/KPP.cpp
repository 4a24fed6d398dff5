/*
 * Sells building material and parts out of a stock for food or fuel. Trade cuts the order to what
 * the stock holds, prices it, takes the price from one storage and has GenerateResources book the
 * goods and spawn them as a pile. The stock follows the building's level, at start and after each
 * assembly, and the salesman is shown while the building is enabled.
 */
#include "sources/KPP.h"

#include "core/SharedObjects.h"
#include "core/config/TaggedValue.h"
#include "core/world/Main.h"
#include "economy/AbstractStorage.h"
#include "platform/engine/Engine.h"
#include "platform/io/Log.h"
#include "platform/reflect/Enum.h"
#include "sources/ClickablesContainersHandler.h"
#include "sources/KPPResourceProducer.h"
#include "sources/SpawnedResourceProducer.h"

#include <algorithm>
#include <cmath>

namespace rh {

namespace {

// A product like 0.1 x 30 must not round up to one more than it is.
constexpr float kPriceSlack = 1e-4f;

// Every type but fuel gets the food tag, so Trade turns other payments away before asking for a
// price.
const char* RateTag(ResourceType payWith) {
    return payWith == ResourceType::fuel ? "fuelExchangeRate" : "foodExchangeRate";
}

} // namespace

void KPP::Start() {
    SimpleCraftItem::Start();
    FollowLevel();
}

void KPP::Update() {
    if (GameObject* man = salesman.Get(); man && man->activeSelf() != IsEnable())
        man->SetActive(IsEnable());
}

void KPP::OnAssemblingCompleteProcedure() {
    SimpleCraftItem::OnAssemblingCompleteProcedure();
    FollowLevel();
}

void KPP::FollowLevel() {
    if (KPPResourceProducer* stock = kppResourceProducer.Get()) {
        stock->level = level;
        stock->SetResourceItemsFolder();
    }
}

// The rate is read from the pile's template, so no pile has to exist yet. A missing template,
// missing data or a rate that is not finite and positive gives 0, which Trade treats as nothing to
// sell.
float KPP::ExchangeRate(ResourceType payWith) const {
    const SharedObjects* shared = SharedService<SharedObjects>();
    const Template* tpl = shared ? shared->kppProducerPrefab.get() : nullptr;
    const AbstractResourceProducer* pile = tpl ? tpl->GetComponent<AbstractResourceProducer>() : nullptr;
    if (!pile || !pile->SOData)
        return 0;
    const float rate = TaggedFloat(pile->SOData->GetValueByTag(RateTag(payWith), "float"), 0.0f);
    return std::isfinite(rate) && rate > 0 ? rate : 0.0f;
}

// Rounds up to whole units of payment: 25 goods at a rate of 0.1 make 2.5 and cost 3, while an
// exact 3 stays 3 because the slack only lowers it to 2.9999.
float KPP::Price(float goods, ResourceType payWith) const {
    const float raw = std::max(goods, 0.0f) * ExchangeRate(payWith);
    return raw > 0 ? std::ceil(raw - kPriceSlack) : 0.0f;
}

KPP::Sale KPP::Trade(float buildingMaterial, float parts, ResourceType payWith) {
    Sale sale;
    KPPResourceProducer* stock = kppResourceProducer.Get();
    Main* m = Get<Main>();
    if (!stock || !m) {
        sale.why = "the checkpoint has no stock";
        return sale;
    }
    if (payWith != ResourceType::food && payWith != ResourceType::fuel) {
        sale.why = "goods are paid with food or fuel, not " + EnumName(payWith);
        return sale;
    }
    // Whole units, no more than the stock holds: 7.9 asked with 20 held gives 7, with 5 held gives
    // 5. Negative or non-finite orders give 0. The inner max keeps the upper bound from falling
    // below the lower one, which std::clamp requires.
    auto cut = [](float asked, float held) {
        return std::isfinite(asked) ? std::clamp(std::floor(asked), 0.0f, std::max(held, 0.0f)) : 0.0f;
    };
    const float bm = cut(buildingMaterial, stock->GetRemainResourceCount(ResourceType::buildingMaterial));
    const float p = cut(parts, stock->GetRemainResourceCount(ResourceType::parts));
    const float price = Price(bm + p, payWith);
    // Reached by an empty order, an empty stock and a zero rate alike.
    if (price <= 0) {
        sale.why = "nothing to sell";
        return sale;
    }
    AbstractStorage* purse = nullptr;
    // The first storage that has the whole price pays; the price is never split between storages.
    for (auto& s : m->storageList)
        if (s && s->HaveStorageResource(payWith, price)) {
            purse = s.Get();
            break;
        }
    if (!purse) {
        sale.why = "the storages hold less than " + std::to_string(static_cast<int>(price)) + " " +
                   EnumName(payWith);
        return sale;
    }
    purse->TakeStorageResource(payWith, price);
    sale.pile = GenerateResources(bm, p);
    sale.price = price;
    // The amounts sold are read back from the pile, so the sale reports what was really handed
    // over and not what was asked.
    if (sale.pile)
        if (auto* goods = dynamic_cast<IResourceProducerExtention*>(
                sale.pile->GetComponent<AbstractResourceProducer>()))
            for (const auto& e : goods->GetResourceList())
                (e->resourceType == ResourceType::parts ? sale.parts : sale.buildingMaterial) += e->count;
    return sale;
}

GameObject* KPP::GenerateResources(float buildingMaterialsCount, float partsCount) {
    KPPResourceProducer* stock = kppResourceProducer.Get();
    const SharedObjects* shared = Get<SharedObjects>();
    if (!stock || !shared || !shared->kppProducerPrefab) {
        Log::Error(gameObject().Path() + ": no stock or no SharedObjects.kppProducerPrefab; nothing is sold");
        return nullptr;
    }
    // Booked whole and at once, so the stock falls by exactly what the pile holds.
    IResourceProducerExtention::ResourceList list;
    // A type of which nothing could be booked gets no entry; when both fail, no pile is spawned.
    for (auto [type, asked] : {std::pair{ResourceType::buildingMaterial, buildingMaterialsCount},
                               std::pair{ResourceType::parts, partsCount}})
        if (const float booked = stock->Sell(type, asked); booked > 0)
            list.push_back(std::make_shared<CollectablesItemCount>(CollectablesItemCount{type, booked}));
    if (list.empty())
        return nullptr;
    GameObject* pile = engine().Instantiate(*shared->kppProducerPrefab.get(), spawnPoint.Get());
    if (!pile)
        return nullptr;
    auto* producer = pile->GetComponent<AbstractResourceProducer>();
    // The pile receives its contents before it is switched on and before a panel is requested for
    // it.
    if (auto* goods = dynamic_cast<IResourceProducerExtention*>(producer))
        goods->SetResourceList(list);
    if (producer)
        producer->SetEnable(true);
    if (ClickablesContainersHandler* handler = Get<ClickablesContainersHandler>())
        handler->CreateResourcePanel(pile);
    return pile;
}

} // namespace rh
