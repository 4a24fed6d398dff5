/*
 * Decides on one checkpoint purchase per round and carries it out. It first picks a wanted item
 * held back only by tradable goods, then cuts its shortage down to what the stock and the storages
 * allow, and finally tries to pay in fuel or else in food. Nothing is bought while a craft runs or
 * earlier goods still lie on the ground. An empty string means no trade, otherwise the text
 * describes the completed sale.
 */
#include "app/runner/TradePolicy.h"

#include "app/runner/BotQueries.h"
#include "core/world/Main.h"
#include "economy/ItemImprovement.h"
#include "platform/engine/Engine.h"
#include "platform/reflect/Enum.h"
#include "platform/text/Numbers.h"
#include "sources/KPP.h"
#include "sources/KPPResourceProducer.h"
#include "sources/SpawnedResourceProducer.h"
#include "survivors/ResourceManager.h"

#include <algorithm>
#include <cmath>

namespace rh {

namespace {

// The order matters: index 0 fills the first amount passed to KPP::Trade and index 1 the second.
// IsGood has to accept the same types.
constexpr ResourceType kGoods[] = {ResourceType::buildingMaterial, ResourceType::parts};

bool IsGood(ResourceType type) {
    return type == ResourceType::buildingMaterial || type == ResourceType::parts;
}

// Goods bought before and not carried home yet: the next purchase waits for them.
bool GoodsOnTheGround(const Scene& scene) {
    for (CreatableResource* pile : scene.FindObjectsOfType<CreatableResource>())
        if (pile->GetProducerType() == ResourceProducerType::kpp)
            for (ResourceType type : kGoods)
                if (pile->GetRemainResourceCount(type) > 0)
                    return true;
    return false;
}

} // namespace

std::string TradePolicy::Trade() {
    Main* m = SharedService<Main>();
    auto* kpp = m ? dynamic_cast<KPP*>(m->GetCraftItemImprovement(ResourceType::kpp)) : nullptr;
    ResourceManager* manager = SharedService<ResourceManager>();
    KPPResourceProducer* stock = kpp ? kpp->kppResourceProducer.Get() : nullptr;
    if (!stock || !manager || !kpp->IsEnable() || bot::AnyCraftRunning(*m) || GoodsOnTheGround(kpp->scene()))
        return {};
    // The lowest item the bot would build that lacks goods and nothing else.
    ItemImprovement* pick = nullptr;
    bot::Amounts lack;
    for (auto& ref : m->craftObjectsList) {
        ItemImprovement* item = ref.Get();
        if (!item || item == kpp || !bot::HasNextLevel(*item) || bot::UnmetPrerequisite(*m, *item))
            continue;
        // A train piece is wanted until it is enabled, whatever its level. Other items are wanted
        // below maxLevel_: with 3, an item at level 2 qualifies and one at 3 does not.
        const bool wanted =
            bot::IsTrainPiece(bot::CraftTypeOf(*item)) ? !item->IsEnable() : item->level < maxLevel_;
        // Only an item that passed all the tests becomes the pick, so a lower one lacking
        // something else does not displace it. On equal levels the earlier item stays.
        if (!wanted || (pick && item->level >= pick->level))
            continue;
        bot::Amounts missing;
        bool onlyGoods = true;
        for (const auto& [type, count] : bot::NextLevelPrice(*m, *item)) {
            const float short_ = count - bot::Available(type);
            if (short_ <= 0)
                continue;
            onlyGoods = onlyGoods && IsGood(type);
            // Rounded up because goods are bought whole: a price of 12.5 with 4 available leaves
            // 8.5 short, so 9 are wanted.
            missing[type] = std::ceil(short_);
        }
        // An empty shortage means the item can be afforded already and needs no trade.
        if (onlyGoods && !missing.empty()) {
            pick = item;
            lack = missing;
        }
    }
    if (!pick)
        return {};
    float buy[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        const ResourceType type = kGoods[i];
        // The tightest limit decides, rounded down so that neither stock nor room is exceeded: 9
        // lacking, 6.7 in stock and room for 8.2 give 6.
        buy[i] = std::min({lack[type], std::floor(stock->GetRemainResourceCount(type)),
                           std::floor(manager->CheckStorageFreeSpaceWithResource(type))});
        buy[i] = std::max(buy[i], 0.0f);
    }
    if (buy[0] + buy[1] <= 0)
        return {};
    // Paid with what the level's goal does not still need, fuel first (food also raises skills).
    const bot::Amounts reserve = bot::GoalNeeds(*m);
    for (ResourceType pay : {ResourceType::fuel, ResourceType::food}) {
        const float price = kpp->Price(buy[0] + buy[1], pay);
        auto it = reserve.find(pay);
        // With 50 fuel available and 30 reserved, 20 can be spent; a price of 25 moves on to food.
        const float spare = bot::Available(pay) - (it == reserve.end() ? 0.0f : it->second);
        if (price <= 0 || price > spare || !m->HaveAnyStorageThisResource(pay, price))
            continue;
        // A sale that fails is not final, since the loop still tries the next currency.
        const KPP::Sale sale = kpp->Trade(buy[0], buy[1], pay);
        if (!sale)
            continue;
        return "trade " + FormatGeneral(sale.buildingMaterial) + " buildingMaterial and " +
               FormatGeneral(sale.parts) + " parts for " + FormatGeneral(sale.price) + " " + EnumName(pay) +
               " (for " + pick->gameObject().name() + ")";
    }
    return {};
}

} // namespace rh
