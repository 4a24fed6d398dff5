/*
 * Holds the state of a saved camp and pairs each member with its stored name for the save codec.
 * SavingManager reads and fills the members directly, while EncodeSavingData and DecodeSavingData
 * turn the whole struct into bytes and back. The defaults are also the values a new game begins
 * with, since nothing overwrites them when no save is loaded.
 */
#pragma once
#include "core/CollectorCraftData.h"
#include "core/OrderedMap.h"
#include "core/SavedRecords.h"
#include "platform/time/DateTime.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace rh {

// The whole saved camp, with exactly these fields in this order: the reader matches them by name and
// the writer emits them in this order. Lists hold shared records so that a live component and the save
// fill one object.
struct SavingData {
    // SavingManager takes an empty list as a camp that has not started yet.
    std::vector<std::shared_ptr<CraftItemData>> craftItemsList;
    std::vector<std::shared_ptr<CollectorData>> collectorDatasList;
    // Starts non-null, and DecodeSavingData replaces a null from the file with a default record.
    std::shared_ptr<CollectorCraftData> collectorCraftData = std::make_shared<CollectorCraftData>();
    std::vector<std::shared_ptr<LootContainerState>> lootContainersList;
    std::vector<std::shared_ptr<ResourceProducerState>> resourceProducersList;
    // A tally may fall below zero, since removals have no floor.
    InsertionOrderedMap<ResourceType, float> backpackCollectedResources;
    std::int32_t tutorialStep = 0;
    std::int32_t rateUsCount = 0;
    DateTime lastDateRateUsShown;
    bool isGDRPAccepted = false;
    bool isSoundOn = true;
    bool isMusicOn = true;
    std::int32_t rateUsStarsCount = 0;
    std::int32_t sceneIndex = 0;
    DateTime startExpeditionDateTime;
    std::vector<std::shared_ptr<TransportState>> transportStatesList;
    std::vector<std::shared_ptr<AirdropData>> airdropDatasList;
    std::int32_t comicsCount = -1;
    // Year 1 counts as not set; SavingManager::Start then stamps the current UTC time.
    DateTime firstStartDate;
    std::int32_t totalPlayTime = 0;
    DateTime lastDateExitGame;
    std::int32_t finishedSceneIndex = 0;

    // Hands the visitor names and member pointers but no object, so one list serves any instance.
    // A new member must be declared above and added here at the matching place, or the visitor
    // never sees it.
    template <class V> static void Fields(V& v) {
        v("craftItemsList", &SavingData::craftItemsList);
        v("collectorDatasList", &SavingData::collectorDatasList);
        v("collectorCraftData", &SavingData::collectorCraftData);
        v("lootContainersList", &SavingData::lootContainersList);
        v("resourceProducersList", &SavingData::resourceProducersList);
        v("backpackCollectedResources", &SavingData::backpackCollectedResources);
        v("tutorialStep", &SavingData::tutorialStep);
        v("rateUsCount", &SavingData::rateUsCount);
        v("lastDateRateUsShown", &SavingData::lastDateRateUsShown);
        v("isGDRPAccepted", &SavingData::isGDRPAccepted);
        v("isSoundOn", &SavingData::isSoundOn);
        v("isMusicOn", &SavingData::isMusicOn);
        v("rateUsStarsCount", &SavingData::rateUsStarsCount);
        v("sceneIndex", &SavingData::sceneIndex);
        v("startExpeditionDateTime", &SavingData::startExpeditionDateTime);
        v("transportStatesList", &SavingData::transportStatesList);
        v("airdropDatasList", &SavingData::airdropDatasList);
        v("comicsCount", &SavingData::comicsCount);
        v("firstStartDate", &SavingData::firstStartDate);
        v("totalPlayTime", &SavingData::totalPlayTime);
        v("lastDateExitGame", &SavingData::lastDateExitGame);
        v("finishedSceneIndex", &SavingData::finishedSceneIndex);
    }
};

} // namespace rh
