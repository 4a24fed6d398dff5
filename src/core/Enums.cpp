/*
 * Holds the text names of the game's enums, one table per enum, each exposed through
 * EnumTraits<T>::Entries() as a span of value and name pairs. The tables are private to this
 * source file, so other code reaches them only through those spans. Nothing here checks a table
 * against its enum: an enumerator added without a row still compiles and is simply absent from the
 * span.
 */
#include "core/Enums.h"

namespace rh {

namespace {
// Each row carries its own value, so a row's position says nothing about the enumerator's number.
// The marker values none, unknown and unacceptable are ordinary rows, and code that lists
// resources from this table meets them too.
constexpr EnumEntry<ResourceType> kResourceTypeEntries[] = {
    {ResourceType::none, "none"},
    {ResourceType::unknown, "unknown"},
    {ResourceType::human, "human"},
    {ResourceType::backPack, "backPack"},
    {ResourceType::buildingMaterial, "buildingMaterial"},
    {ResourceType::parts, "parts"},
    {ResourceType::food, "food"},
    {ResourceType::buildingMaterialStorage, "buildingMaterialStorage"},
    {ResourceType::partsStorage, "partsStorage"},
    {ResourceType::foodStorage, "foodStorage"},
    {ResourceType::crowbar, "crowbar"},
    {ResourceType::shovel, "shovel"},
    {ResourceType::axe, "axe"},
    {ResourceType::pickaxe, "pickaxe"},
    {ResourceType::sledgehammer, "sledgehammer"},
    {ResourceType::jackhammer, "jackhammer"},
    {ResourceType::buildingInstruments, "buildingInstruments"},
    {ResourceType::picklock, "picklock"},
    {ResourceType::canister, "canister"},
    {ResourceType::bedroom, "bedroom"},
    {ResourceType::fuelStorage, "fuelStorage"},
    {ResourceType::workbench, "workbench"},
    {ResourceType::farm, "farm"},
    {ResourceType::waterStation, "waterStation"},
    {ResourceType::garage, "garage"},
    {ResourceType::kpp, "kpp"},
    {ResourceType::trainHeadTruck, "trainHeadTruck"},
    {ResourceType::generator, "generator"},
    {ResourceType::medicalCenter, "medicalCenter"},
    {ResourceType::fuel, "fuel"},
    {ResourceType::trainTrailerFuel, "trainTrailerFuel"},
    {ResourceType::trainTrailerHouse, "trainTrailerHouse"},
    {ResourceType::trainTrailerStorage, "trainTrailerStorage"},
    {ResourceType::dynamite, "dynamite"},
    {ResourceType::trainAccumulator, "trainAccumulator"},
    {ResourceType::trainWheel, "trainWheel"},
    {ResourceType::trainFuelTank, "trainFuelTank"},
    {ResourceType::uniqueResourceStorage, "uniqueResourceStorage"},
    {ResourceType::trainFillFuel, "trainFillFuel"},
    {ResourceType::trainFillFood, "trainFillFood"},
    {ResourceType::goldenBuildingMaterial, "goldenBuildingMaterial"},
    {ResourceType::goldenParts, "goldenParts"},
    {ResourceType::goldenFood, "goldenFood"},
    {ResourceType::movementSpeed, "movementSpeed"},
    {ResourceType::expedition, "expedition"},
    {ResourceType::bat, "bat"},
    {ResourceType::unacceptable, "unacceptable"},
};
} // namespace

// The span refers to a constexpr array with static storage, so callers may keep it for the life of
// the program. The array is initialised at compile time, which also makes it usable from other
// static initialisers.
std::span<const EnumEntry<ResourceType>> EnumTraits<ResourceType>::Entries() {
    return kResourceTypeEntries;
}

namespace {
// A name is unique only within its own table: craftFinished is also a SoundType name, so text has
// to be looked up with the enum type already known.
constexpr EnumEntry<CollectorActionType> kCollectorActionTypeEntries[] = {
    {CollectorActionType::none, "none"},
    {CollectorActionType::collect, "collect"},
    {CollectorActionType::unload, "unload"},
    {CollectorActionType::collectFinished, "collectFinished"},
    {CollectorActionType::craft, "craft"},
    {CollectorActionType::craftFinished, "craftFinished"},
    {CollectorActionType::idler, "idler"},
    {CollectorActionType::move, "move"},
    {CollectorActionType::moveFinished, "moveFinished"},
    {CollectorActionType::looting, "looting"},
    {CollectorActionType::hacking, "hacking"},
};
} // namespace

std::span<const EnumEntry<CollectorActionType>> EnumTraits<CollectorActionType>::Entries() {
    return kCollectorActionTypeEntries;
}

namespace {
// These names start with a capital except for none, so an exact comparison tells "Looting" here
// from "looting" in CollectorActionType. PickUp, Chop and BatKick have rows although
// CollectorCraftData keeps no level for them; walk CollectorCraftData::kSkills instead when only
// kinds with a skill are wanted.
constexpr EnumEntry<CollectAnimationType> kCollectAnimationTypeEntries[] = {
    {CollectAnimationType::none, "none"},
    {CollectAnimationType::PickUp, "PickUp"},
    {CollectAnimationType::Movement, "Movement"},
    {CollectAnimationType::Looting, "Looting"},
    {CollectAnimationType::CrowbarWorking, "CrowbarWorking"},
    {CollectAnimationType::Craft, "Craft"},
    {CollectAnimationType::ShovelWorking, "ShovelWorking"},
    {CollectAnimationType::Expedition, "Expedition"},
    {CollectAnimationType::PicklockWorking, "PicklockWorking"},
    {CollectAnimationType::CanisterWorking, "CanisterWorking"},
    {CollectAnimationType::Chop, "Chop"},
    {CollectAnimationType::BatKick, "BatKick"},
};
} // namespace

// The array converts to a span that takes its length from the initialiser, so a new row needs no
// count changed: twelve rows give a span of twelve.
std::span<const EnumEntry<CollectAnimationType>> EnumTraits<CollectAnimationType>::Entries() {
    return kCollectAnimationTypeEntries;
}

namespace {
// The names expedition and kpp also occur in ResourceType, where they belong to separate
// enumerators of another type.
constexpr EnumEntry<ResourceProducerType> kResourceProducerTypeEntries[] = {
    {ResourceProducerType::none, "none"}, {ResourceProducerType::onScene, "onScene"},
    {ResourceProducerType::loot, "loot"}, {ResourceProducerType::expedition, "expedition"},
    {ResourceProducerType::kpp, "kpp"},   {ResourceProducerType::drop, "drop"},
};
} // namespace

std::span<const EnumEntry<ResourceProducerType>> EnumTraits<ResourceProducerType>::Entries() {
    return kResourceProducerTypeEntries;
}

namespace {
// The spellings removeable and createable match the enumerators. Code that matches these names as
// text has to use the same spelling.
constexpr EnumEntry<PathBlockType> kPathBlockTypeEntries[] = {
    {PathBlockType::none, "none"},
    {PathBlockType::removeablePathBlock, "removeablePathBlock"},
    {PathBlockType::destroyablePathBlock, "destroyablePathBlock"},
    {PathBlockType::createablePathBlock, "createablePathBlock"},
};
} // namespace

std::span<const EnumEntry<PathBlockType>> EnumTraits<PathBlockType>::Entries() {
    return kPathBlockTypeEntries;
}

namespace {
// With none as its first row, this table holds a single real target. A lookup that finds no row
// and one that finds none are different results, and callers should keep them apart.
constexpr EnumEntry<TrasportTargetType> kTrasportTargetTypeEntries[] = {
    {TrasportTargetType::none, "none"},
    {TrasportTargetType::expedition, "expedition"},
};
} // namespace

std::span<const EnumEntry<TrasportTargetType>> EnumTraits<TrasportTargetType>::Entries() {
    return kTrasportTargetTypeEntries;
}

namespace {
// The row here is expeditionManager, not the expedition of the target table above, so the two
// names cannot be swapped.
constexpr EnumEntry<TransportManagerType> kTransportManagerTypeEntries[] = {
    {TransportManagerType::none, "none"},
    {TransportManagerType::expeditionManager, "expeditionManager"},
};
} // namespace

std::span<const EnumEntry<TransportManagerType>> EnumTraits<TransportManagerType>::Entries() {
    return kTransportManagerTypeEntries;
}

namespace {
// The names follow no single pattern: openingCar goes with openCarFinished, but tentOpening with
// tentOpenFinished. Copy a name from its row and do not build it from parts. TapPanel plays
// clickBtn when a loot container is tapped; goActionClickBtn is a separate sound.
constexpr EnumEntry<SoundType> kSoundTypeEntries[] = {
    {SoundType::none, "none"},
    {SoundType::craftFinished, "craftFinished"},
    {SoundType::craftingBuildings, "craftingBuildings"},
    {SoundType::pickUp, "pickUp"},
    {SoundType::airdropLanding, "airdropLanding"},
    {SoundType::finishGame, "finishGame"},
    {SoundType::closeWindow, "closeWindow"},
    {SoundType::clickBtn, "clickBtn"},
    {SoundType::openCarFinished, "openCarFinished"},
    {SoundType::openHeapFinished, "openHeapFinished"},
    {SoundType::openLockFinished, "openLockFinished"},
    {SoundType::carEngine, "carEngine"},
    {SoundType::bagLooting, "bagLooting"},
    {SoundType::openingHeap, "openingHeap"},
    {SoundType::collectorImprove, "collectorImprove"},
    {SoundType::openingLock, "openingLock"},
    {SoundType::craftingInstruments, "craftingInstruments"},
    {SoundType::goActionClickBtn, "goActionClickBtn"},
    {SoundType::unloadBackpack, "unloadBackpack"},
    {SoundType::openingContainerWithDynamite, "openingContainerWithDynamite"},
    {SoundType::openContainerWithDynamiteFinished, "openContainerWithDynamiteFinished"},
    {SoundType::openingCar, "openingCar"},
    {SoundType::uniqueResourcesUnloadBackpack, "uniqueResourcesUnloadBackpack"},
    {SoundType::bagLootingFinished, "bagLootingFinished"},
    {SoundType::containerLooting, "containerLooting"},
    {SoundType::fuelBarrelLooting, "fuelBarrelLooting"},
    {SoundType::fuelBarrelOpening, "fuelBarrelOpening"},
    {SoundType::fuelBarrelOpenFinished, "fuelBarrelOpenFinished"},
    {SoundType::tentOpening, "tentOpening"},
    {SoundType::tentOpenFinished, "tentOpenFinished"},
    {SoundType::heliEngine, "heliEngine"},
    {SoundType::chopWood, "chopWood"},
    {SoundType::chopWoodFinished, "chopWoodFinished"},
    {SoundType::chopStone, "chopStone"},
    {SoundType::miningStoneFinished, "miningStoneFinished"},
    {SoundType::kickZombie, "kickZombie"},
};
} // namespace

// Defined without a template<> prefix because it is a member of an explicit specialisation; a
// further enum needs its own specialisation declared before its Entries() can be defined this way.
std::span<const EnumEntry<SoundType>> EnumTraits<SoundType>::Entries() {
    return kSoundTypeEntries;
}

} // namespace rh
