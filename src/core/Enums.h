#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/reflect/Enum.h"

// The numbers are written to save files and authored data: never renumber a value.

namespace rh {

// What a resource, item, tool or building is.
enum class ResourceType : std::int32_t {
    none = 0,
    unknown = 1, // take the type from the item's own configuration
    human = 2,
    backPack = 3,
    buildingMaterial = 4,
    parts = 5,
    food = 6,
    buildingMaterialStorage = 7,
    partsStorage = 8,
    foodStorage = 9,
    crowbar = 10,
    shovel = 11,
    axe = 12,
    pickaxe = 13,
    sledgehammer = 14,
    jackhammer = 15,
    buildingInstruments = 16,
    picklock = 17,
    canister = 18,
    bedroom = 19,
    fuelStorage = 20,
    workbench = 21,
    farm = 22,
    waterStation = 23,
    garage = 24,
    kpp = 25,
    trainHeadTruck = 26,
    generator = 27,
    medicalCenter = 28,
    fuel = 29,
    trainTrailerFuel = 30,
    trainTrailerHouse = 31,
    trainTrailerStorage = 32,
    dynamite = 33,
    trainAccumulator = 34,
    trainWheel = 35,
    trainFuelTank = 36,
    uniqueResourceStorage = 37,
    trainFillFuel = 38,
    trainFillFood = 39,
    goldenBuildingMaterial = 40,
    goldenParts = 41,
    goldenFood = 42,
    movementSpeed = 43,
    expedition = 44,
    bat = 45,
    unacceptable = 46, // verdict of a requirement check that is not met
};

// The kind of work a survivor's current assignment is, and its progress.
enum class CollectorActionType : std::int32_t {
    none = 0,
    collect = 1,
    unload = 2,
    collectFinished = 3,
    craft = 4,
    craftFinished = 5,
    idler = 6,
    move = 7,
    moveFinished = 8,
    looting = 9,
    hacking = 10,
};

// The animation and skill a piece of work uses; also selects the survivors' skill level.
enum class CollectAnimationType : std::int32_t {
    none = 0,
    PickUp = 1,
    Movement = 2,
    Looting = 3,
    CrowbarWorking = 4,
    Craft = 5,
    ShovelWorking = 6,
    Expedition = 7,
    PicklockWorking = 8,
    CanisterWorking = 9,
    Chop = 10,
    BatKick = 11,
};

// How a resource source was created, so that a load can create it again.
enum class ResourceProducerType : std::int32_t {
    none = 0, // invalid for a stored source
    onScene = 1,
    loot = 2,
    expedition = 3,
    kpp = 4,
    drop = 5, // never stored
};

enum class PathBlockType : std::int32_t {
    none = 0,
    removeablePathBlock = 1,
    destroyablePathBlock = 2,
    createablePathBlock = 3,
};

// Spelled so: the name appears in authored data.
enum class TrasportTargetType : std::int32_t {
    none = 0,
    expedition = 1,
};

enum class TransportManagerType : std::int32_t {
    none = 0,
    expeditionManager = 1,
};

enum class SoundType : std::int32_t {
    none = 0,
    craftFinished = 1,
    craftingBuildings = 2,
    pickUp = 3,
    airdropLanding = 4,
    finishGame = 5,
    closeWindow = 6,
    clickBtn = 7,
    openCarFinished = 8,
    openHeapFinished = 9,
    openLockFinished = 10,
    carEngine = 11,
    bagLooting = 12,
    openingHeap = 13,
    collectorImprove = 14,
    openingLock = 15,
    craftingInstruments = 16,
    goActionClickBtn = 17,
    unloadBackpack = 18,
    openingContainerWithDynamite = 19,
    openContainerWithDynamiteFinished = 20,
    openingCar = 21,
    uniqueResourcesUnloadBackpack = 22,
    bagLootingFinished = 23,
    containerLooting = 24,
    fuelBarrelLooting = 25,
    fuelBarrelOpening = 26,
    fuelBarrelOpenFinished = 27,
    tentOpening = 28,
    tentOpenFinished = 29,
    heliEngine = 30,
    chopWood = 31,
    chopWoodFinished = 32,
    chopStone = 33,
    miningStoneFinished = 34,
    kickZombie = 35,
};

template <> struct EnumTraits<ResourceType> {
    static constexpr std::string_view typeName = "ResourceType";
    static std::span<const EnumEntry<ResourceType>> Entries();
};

template <> struct EnumTraits<CollectorActionType> {
    static constexpr std::string_view typeName = "CollectorActionType";
    static std::span<const EnumEntry<CollectorActionType>> Entries();
};

template <> struct EnumTraits<CollectAnimationType> {
    static constexpr std::string_view typeName = "CollectAnimationType";
    static std::span<const EnumEntry<CollectAnimationType>> Entries();
};

template <> struct EnumTraits<ResourceProducerType> {
    static constexpr std::string_view typeName = "ResourceProducerType";
    static std::span<const EnumEntry<ResourceProducerType>> Entries();
};

template <> struct EnumTraits<PathBlockType> {
    static constexpr std::string_view typeName = "PathBlockType";
    static std::span<const EnumEntry<PathBlockType>> Entries();
};

template <> struct EnumTraits<TrasportTargetType> {
    static constexpr std::string_view typeName = "TrasportTargetType";
    static std::span<const EnumEntry<TrasportTargetType>> Entries();
};

template <> struct EnumTraits<TransportManagerType> {
    static constexpr std::string_view typeName = "TransportManagerType";
    static std::span<const EnumEntry<TransportManagerType>> Entries();
};

template <> struct EnumTraits<SoundType> {
    static constexpr std::string_view typeName = "SoundType";
    static std::span<const EnumEntry<SoundType>> Entries();
};

} // namespace rh
