/*
 * Pins down the core data layer: skill lookup, record defaults and copying, the number behind each
 * checked enumeration name, the ordered map and the field lists records expose. Each test builds
 * its own values and shares nothing with the others, so they can run in any order. The enumeration
 * checks go through two templates, one proving that a name table is complete and gapless, the
 * other turning a name into its number. The field checks drive a record's static Fields function
 * with a small visitor that gathers names, so a renamed or reordered field shows up as a changed
 * list.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/CollectorCraftData.h"
#include "core/Enums.h"
#include "core/ExtensionClasses.h"
#include "core/OrderedMap.h"
#include "core/Records.h"
#include "core/SavedRecords.h"
#include "platform/reflect/Fields.h"

namespace rh {
namespace {

// --- skill levels ---------------------------------------------------------------------------------------

CollectorCraftData DistinctLevels() {
    // Every level gets a different, nonzero value, so a lookup that reads the wrong field, or
    // falls through to 0, cannot match the expected number by chance.
    CollectorCraftData d;
    d.movementLevel = 11;
    d.craftLevel = 12;
    d.lootingLevel = 13;
    d.shovelWorkingLevel = 14;
    d.crowbarWorkingLevel = 15;
    d.picklockWorkingLevel = 16;
    d.canisterWorkingLevel = 17;
    d.expeditionLevel = 18;
    return d;
}

// The numbers 11 to 18 are those set by DistinctLevels. The last case casts 99, which lies outside
// the enumeration's 0 to 11, to show that an unknown kind also ends at 0 instead of reading some
// level.
TEST(CollectorCraftDataTest, GetItemLevelMapsEachKindToItsSkill) {
    struct Case {
        CollectAnimationType type;
        std::int32_t expected;
    };
    const Case cases[] = {
        {CollectAnimationType::Movement, 11},
        {CollectAnimationType::Craft, 12},
        {CollectAnimationType::Looting, 13},
        {CollectAnimationType::ShovelWorking, 14},
        {CollectAnimationType::CrowbarWorking, 15},
        {CollectAnimationType::PicklockWorking, 16},
        {CollectAnimationType::CanisterWorking, 17},
        {CollectAnimationType::Expedition, 18},
        // Kinds without a skill give 0 whatever the levels hold.
        {CollectAnimationType::none, 0},
        {CollectAnimationType::PickUp, 0},
        {CollectAnimationType::Chop, 0},
        {CollectAnimationType::BatKick, 0},
        {static_cast<CollectAnimationType>(99), 0},
    };
    const CollectorCraftData d = DistinctLevels();
    for (const Case& c : cases)
        EXPECT_EQ(d.GetItemLevel(c.type), c.expected) << EnumName(c.type);
}

TEST(CollectorCraftDataTest, CloneIsIndependent) {
    CollectorCraftData source = DistinctLevels();
    CollectorCraftData copy = source.Clone();
    EXPECT_EQ(copy, source);

    // Edits go both ways, first on the copy and later on the source, because sharing in either
    // direction would let one object's change reach the other.
    copy.craftLevel = 100;
    copy.expeditionLevel = 200;
    EXPECT_EQ(source.craftLevel, 12);
    EXPECT_EQ(source.expeditionLevel, 18);

    source.movementLevel = 300;
    EXPECT_EQ(copy.movementLevel, 11);
}

// --- fresh records ----------------------------------------------------------------------------------------

TEST(RecordsTest, FreshDefaults) {
    const CraftParameters params;
    EXPECT_EQ(params.coef, 1.0f);
    EXPECT_EQ(params.craftTime, 1.0f);
    EXPECT_EQ(params.levelIncrement, 0.0f);
    EXPECT_TRUE(params.coefOverridesList.empty());

    EXPECT_EQ(DebugData{}.level, 1);
    EXPECT_EQ(DebugData{}.type, ResourceType::none);

    const NeedResource need;
    // Asserted, not merely expected, since the next lines dereference the pointer. A fresh
    // requirement comes with an amount object already made, so callers can write to it at once.
    ASSERT_NE(need.collectablesItemCount, nullptr);
    EXPECT_EQ(need.collectablesItemCount->resourceType, ResourceType::none);
    EXPECT_EQ(need.collectablesItemCount->count, 0.0f);
    EXPECT_EQ(need.rect, Rect(0, 0, 0, 0));

    // Unlike the amount inside NeedResource, this pointer starts null and has to be assigned
    // before use, as the clone test below does.
    EXPECT_EQ(ProduceResource{}.needResource, nullptr);

    const CraftItemNeedResources row;
    EXPECT_TRUE(row.list.empty());
    // The two lists of a row differ when fresh: the main one exists and is empty, while the other
    // is a null pointer, so code that walks it needs a null check first.
    EXPECT_EQ(row.needOtherResourcesList, nullptr);

    const ResourceProducerState producer;
    EXPECT_TRUE(producer.resourceGiven.empty());
    EXPECT_TRUE(producer.resourcesList.empty());
    EXPECT_FALSE(producer.producerContainerId.has_value());
    EXPECT_EQ(producer.producerType, ResourceProducerType::none);

    EXPECT_TRUE(CraftItemData{}.collectedList.empty());
    EXPECT_TRUE(TransportState{}.collectorsIDsList.empty());
}

TEST(RecordsTest, EachFreshRequirementOwnsItsAmount) {
    NeedResource a;
    const NeedResource b;
    // Compares the pointers, not the amounts. A default shared between instances would pass the
    // value checks in FreshDefaults but fail here.
    ASSERT_NE(a.collectablesItemCount, b.collectablesItemCount);
    a.collectablesItemCount->count = 5;
    EXPECT_EQ(b.collectablesItemCount->count, 0.0f);
}

// Clone copies plain values into a separate object but copies the needResource pointer as it is,
// so source and clone go on sharing one requirement. Changing this to a deep copy breaks the test.
TEST(RecordsTest, ProduceResourceCloneIsShallow) {
    ProduceResource source;
    source.needResource = std::make_shared<NeedResource>();
    source.needResource->fromLevel = 2;
    source.produceResourceType = ResourceType::parts;
    source.produceCount = 3;
    source.maxProduceCount = 30;
    source.produceTime = 1.5f;
    source.stopDistance = 0.75f;

    ProduceResource clone = source.Clone();
    EXPECT_EQ(clone.produceResourceType, ResourceType::parts);
    EXPECT_EQ(clone.maxProduceCount, 30.0f);
    EXPECT_EQ(clone.produceTime, 1.5f);
    EXPECT_EQ(clone.stopDistance, 0.75f);

    clone.produceCount = 7;
    EXPECT_EQ(source.produceCount, 3.0f);

    // First the same address, then a write of 4 through the clone that is read back through the
    // source: both ends of the sharing are checked.
    ASSERT_EQ(clone.needResource, source.needResource);
    clone.needResource->needResourceLevel = 4;
    EXPECT_EQ(source.needResource->needResourceLevel, 4);
}

TEST(RecordsTest, Vector3ConversionsRoundTrip) {
    // The components cover a positive, a negative and a tiny value; a conversion that passed
    // through a fixed number of decimals would turn 1e-30 into 0.
    const Vector3 v(1.5f, -2.25f, 1e-30f);
    const Vector3Serialized s = ExtensionClasses::ConvertToVector3Serialized(v);
    EXPECT_EQ(s, Vector3Serialized(1.5f, -2.25f, 1e-30f));
    EXPECT_EQ(ExtensionClasses::ConvertToVector3(s), v);
}

// --- enumerations -----------------------------------------------------------------------------------------

template <class E> void ExpectWellFormedTable(std::size_t expectedCount) {
    // Adds the enumeration's type name to any failure below, as the same lines run for eight
    // different types.
    SCOPED_TRACE(std::string(EnumTraits<E>::typeName));
    const auto entries = EnumTraits<E>::Entries();
    EXPECT_EQ(entries.size(), expectedCount);
    std::set<std::string_view> names;
    std::set<std::int32_t> values;
    for (const auto& e : entries) {
        // insert returns false in second when the element is already in the set, which is how a
        // repeated name or number is caught without a separate search.
        EXPECT_TRUE(names.insert(e.name).second) << "duplicate name " << e.name;
        EXPECT_TRUE(values.insert(static_cast<std::int32_t>(e.value)).second) << "duplicate value " << e.name;
        EXPECT_EQ(EnumFromName<E>(e.name), e.value);
    }
    // Every enumeration here numbers its values from 0 without gaps.
    ASSERT_FALSE(values.empty());
    // A std::set is sorted, so begin and rbegin give the smallest and largest number. With unique
    // values, a smallest of 0 and a largest of count - 1 leave no room for a gap: 47 entries must
    // be exactly 0 to 46.
    EXPECT_EQ(*values.begin(), 0);
    EXPECT_EQ(*values.rbegin(), static_cast<std::int32_t>(expectedCount) - 1);
}

TEST(EnumsTest, EntryTablesHaveUniqueNamesAndValues) {
    // Checked at compile time, so that the casts to int32_t in these helpers cannot narrow a value
    // of these two types.
    static_assert(std::is_same_v<std::underlying_type_t<ResourceType>, std::int32_t>);
    static_assert(std::is_same_v<std::underlying_type_t<SoundType>, std::int32_t>);
    ExpectWellFormedTable<ResourceType>(47);
    ExpectWellFormedTable<CollectorActionType>(11);
    ExpectWellFormedTable<CollectAnimationType>(12);
    ExpectWellFormedTable<ResourceProducerType>(6);
    ExpectWellFormedTable<PathBlockType>(4);
    ExpectWellFormedTable<TrasportTargetType>(2);
    ExpectWellFormedTable<TransportManagerType>(2);
    ExpectWellFormedTable<SoundType>(36);
}

// Gives -1 for a name the table lacks. As the tables number from 0, that can never equal an
// expected number, so a renamed entry fails its case.
template <class E> std::int32_t NumberOf(std::string_view name) {
    const auto v = EnumFromName<E>(name);
    return v ? static_cast<std::int32_t>(*v) : -1;
}

// The table check above would still pass if two entries swapped numbers; these fixed pairs would
// not. Putting a new ResourceType before kpp, for example, moves it from 25 to 26 and fails, while
// appending at the end leaves these pairs alone.
TEST(EnumsTest, SavedNumbersAreFixed) {
    struct Case {
        std::string_view name;
        std::int32_t actual;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"unknown", NumberOf<ResourceType>("unknown"), 1},
        {"buildingMaterial", NumberOf<ResourceType>("buildingMaterial"), 4},
        {"kpp", NumberOf<ResourceType>("kpp"), 25},
        {"goldenBuildingMaterial", NumberOf<ResourceType>("goldenBuildingMaterial"), 40},
        {"bat", NumberOf<ResourceType>("bat"), 45},
        {"unacceptable", NumberOf<ResourceType>("unacceptable"), 46},
        {"idler", NumberOf<CollectorActionType>("idler"), 6},
        {"hacking", NumberOf<CollectorActionType>("hacking"), 10},
        {"CrowbarWorking", NumberOf<CollectAnimationType>("CrowbarWorking"), 4},
        {"BatKick", NumberOf<CollectAnimationType>("BatKick"), 11},
        {"drop", NumberOf<ResourceProducerType>("drop"), 5},
        {"createablePathBlock", NumberOf<PathBlockType>("createablePathBlock"), 3},
        {"expedition", NumberOf<TrasportTargetType>("expedition"), 1},
        {"expeditionManager", NumberOf<TransportManagerType>("expeditionManager"), 1},
        {"openingContainerWithDynamite", NumberOf<SoundType>("openingContainerWithDynamite"), 19},
        {"kickZombie", NumberOf<SoundType>("kickZombie"), 35},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.name;

    // The cases above look names up in the table; these lines test the enumerators themselves and
    // the way back from value to name.
    EXPECT_EQ(static_cast<std::int32_t>(ResourceType::bat), 45);
    EXPECT_EQ(static_cast<std::int32_t>(SoundType::kickZombie), 35);
    EXPECT_EQ(EnumName(ResourceType::buildingMaterial), "buildingMaterial");
    EXPECT_EQ(EnumName(CollectAnimationType::BatKick), "BatKick");
}

// --- insertion-ordered map --------------------------------------------------------------------------------

std::vector<ResourceType> Keys(const InsertionOrderedMap<ResourceType, float>& m) {
    // Collects the keys in iteration order, which is what the order tests compare.
    std::vector<ResourceType> keys;
    for (const auto& [k, v] : m)
        keys.push_back(k);
    return keys;
}

TEST(InsertionOrderedMapTest, KeepsInsertionOrderThroughUpdatesAndErase) {
    InsertionOrderedMap<ResourceType, float> m;
    m[ResourceType::food] = 1;
    m.insert(ResourceType::buildingMaterial, 2);
    m[ResourceType::parts] = 3;
    m[ResourceType::fuel] = 4;
    EXPECT_EQ(Keys(m), (std::vector{ResourceType::food, ResourceType::buildingMaterial, ResourceType::parts,
                                    ResourceType::fuel}));

    // Updating an existing key neither moves it nor adds one; insert does not overwrite.
    m[ResourceType::food] += 10;
    // parts already holds 3, so insert returns false with an iterator to the existing entry, and
    // the 99 is dropped.
    const auto [it, inserted] = m.insert(ResourceType::parts, 99);
    EXPECT_FALSE(inserted);
    EXPECT_EQ(it->second, 3.0f);
    EXPECT_EQ(m.size(), 4u);
    EXPECT_EQ(m.at(ResourceType::food), 11.0f);

    // erase returns how many entries it removed: 1 the first time, 0 once the key is gone, without
    // an error.
    EXPECT_EQ(m.erase(ResourceType::buildingMaterial), 1u);
    EXPECT_EQ(m.erase(ResourceType::buildingMaterial), 0u);
    EXPECT_EQ(Keys(m), (std::vector{ResourceType::food, ResourceType::parts, ResourceType::fuel}));

    // A key added again after removal goes to the end.
    m[ResourceType::buildingMaterial] = 5;
    EXPECT_EQ(Keys(m), (std::vector{ResourceType::food, ResourceType::parts, ResourceType::fuel,
                                    ResourceType::buildingMaterial}));
    // bat was never added, so find answers with end while at throws. The order of the remaining
    // keys has to survive the erase, which rules out filling the hole with the last entry.
    EXPECT_TRUE(m.contains(ResourceType::fuel));
    EXPECT_EQ(m.find(ResourceType::bat), m.end());
    EXPECT_THROW(m.at(ResourceType::bat), std::out_of_range);
}

// Both maps hold the same pairs, yet compare unequal until parts is erased from b and added again.
// That moves it behind food and gives both the order food, parts.
TEST(InsertionOrderedMapTest, EqualityDependsOnOrder) {
    InsertionOrderedMap<ResourceType, float> a, b;
    a[ResourceType::food] = 1;
    a[ResourceType::parts] = 2;
    b[ResourceType::parts] = 2;
    b[ResourceType::food] = 1;
    EXPECT_NE(a, b);
    b.erase(ResourceType::parts);
    b[ResourceType::parts] = 2;
    EXPECT_EQ(a, b);
}

// --- field lists ------------------------------------------------------------------------------------------

struct NameCollector {
    std::vector<std::string> names;
    // Accepts a pointer to a member of any class and type but uses the name alone, so no record
    // object is needed. The flags argument has a default because a field may be listed without
    // one.
    template <class C, class M> void operator()(std::string_view name, M C::*, unsigned = kFieldDefault) {
        names.emplace_back(name);
    }
};

// Fields must take the visitor by reference, since the names are read from v after the call.
template <class T> std::vector<std::string> FieldNames() {
    NameCollector v;
    T::Fields(v);
    return v.names;
}

// Exact lists are compared, so adding, renaming, removing or moving a field in one of these
// records fails here and has to be a deliberate change.
TEST(FieldsTest, PersistedRecordsListTheirFieldsInSaveOrder) {
    using Names = std::vector<std::string>;
    EXPECT_EQ(FieldNames<ResourceProducerState>(),
              (Names{"id", "isEnable", "isVisible", "level", "resourceGiven", "pos", "rot", "producerType",
                     "resourcesList", "producerContainerId", "name"}));
    EXPECT_EQ(FieldNames<CraftItemData>(),
              (Names{"level", "collectedList", "isInImproveProgress", "id", "name"}));
    EXPECT_EQ(FieldNames<CollectorData>(), (Names{"prefabIndex", "isEnable", "hairIndex", "pos", "id"}));
    EXPECT_EQ(FieldNames<TransportState>(), (Names{"pos", "rot", "stateIndex", "collectorsIDsList", "id"}));
    EXPECT_EQ(FieldNames<AirdropData>(),
              (Names{"posX", "posY", "posZ", "rotX", "rotY", "rotZ", "count", "resourceType"}));
    EXPECT_EQ(FieldNames<LootContainerState>(), (Names{"id", "isHacked", "isEnable", "isVisible", "name"}));
}

TEST(FieldsTest, EveryRecordListsItsFields) {
    // A record without a field list stops the build instead of failing at run time.
    static_assert(HasFields<CollectablesItemCount> && HasFields<NeedResource> && HasFields<ProduceResource> &&
                  HasFields<NeedOtherResource> && HasFields<CraftParameters> &&
                  HasFields<CraftParameters::CoefOverride> && HasFields<AdditionalParameters> &&
                  HasFields<CollectorPrefs> && HasFields<WalkCollectParameters> && HasFields<DebugData> &&
                  HasFields<ResourceGOPrefab> && HasFields<CraftItemIcon> && HasFields<PathBlockIcon> &&
                  HasFields<CraftItemNeedResources> && HasFields<CollectorsUpgradeNeedResources> &&
                  HasFields<Vector3Serialized> && HasFields<CollectorCraftData>);
    EXPECT_EQ(FieldNames<NeedResource>(),
              (std::vector<std::string>{"collectablesItemCount", "fromLevel", "needResourceLevel", "rect"}));
    // Eight matches the number of levels DistinctLevels fills in; a ninth skill needs this count
    // and that helper updated.
    EXPECT_EQ(FieldNames<CollectorCraftData>().size(), 8u);
}

} // namespace
} // namespace rh
