/*
 * Builds camps in memory, encodes them to bytes, decodes those bytes and compares the two camps
 * field by field. One richly filled camp feeds most of the tests, and a family of comparison
 * helpers walks its records, taking floats by their bits so that NaN and negative zero count.
 * Further tests look at the encoded stream itself, for shared texts, record identity and
 * repeatable bytes. The rest cut or alter the bytes and expect a SaveFormatError, or in the case
 * of single altered bytes either that or a readable camp.
 */
#include <gtest/gtest.h>

#include "persistence/SaveRecordClasses.h"
#include "persistence/SavingDataCodec.h"
#include "persistence/nrbf/Encoder.h"
#include "persistence/nrbf/Reader.h"
#include "persistence/nrbf/Writer.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace rh {
namespace {

// Copies the four bytes, which is the defined way to see a float's pattern. Comparing patterns
// lets a NaN equal itself and tells -0 from 0, neither of which == on floats does.
std::uint32_t Bits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

// The reverse of Bits, for values no literal can spell, such as a NaN with chosen low bits.
float FromBits(std::uint32_t u) {
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

std::shared_ptr<CollectablesItemCount> Count(ResourceType t, float c) {
    return std::make_shared<CollectablesItemCount>(CollectablesItemCount{t, c});
}

// Minute, second and millisecond are fixed at 30, 15 and 250, so a codec that drops the smaller
// parts is noticed. The result of FromParts is dereferenced unchecked: pass only dates that exist.
DateTime Date(int y, int mo, int d, int h, DateTimeKind kind) {
    return *DateTime::FromParts(y, mo, d, h, 30, 15, 250, kind);
}

// Every field away from its default, with the edge values a save meets: empty lists and dictionaries,
// null and empty texts, negative, huge, tiny and NaN floats, all three date kinds, shared records.
SavingData FullCamp() {
    SavingData s;
    // One object, put both in the storage's collectedList at index 1 and in the loot's
    // resourcesList at index 0. The identity test relies on these two positions, so keep them when
    // adding records.
    auto shared = Count(ResourceType::parts, 12.5f);
    auto storage = std::make_shared<CraftItemData>();
    storage->level = 3;
    storage->collectedList = {Count(ResourceType::buildingMaterial, 40), shared};
    storage->isInImproveProgress = true;
    storage->id = "storage-1";
    storage->name = "Parts Storage";
    auto bench = std::make_shared<CraftItemData>();
    bench->level = -1;
    bench->id = "";
    bench->name = "Workbench (2) with a long name past any short-string buffer";
    s.craftItemsList = {storage, bench};

    auto survivor = std::make_shared<CollectorData>();
    survivor->prefabIndex = 2;
    survivor->isEnable = true;
    survivor->hairIndex = 7;
    survivor->pos = {1.5f, -0.25f, 1e30f};
    survivor->id = "survivor-a";
    // The second collector is left at its defaults, so a filled record and a default one of the
    // same class stand side by side in one list.
    s.collectorDatasList = {survivor, std::make_shared<CollectorData>()};

    *s.collectorCraftData = CollectorCraftData{1, 2, 3, 4, 5, 6, 7, 8};

    auto container = std::make_shared<LootContainerState>();
    container->id = "box-9";
    container->isHacked = true;
    container->isVisible = true;
    container->name = "Parts Storage"; // the same text as a craft item's name: written once
    s.lootContainersList = {container};

    auto onScene = std::make_shared<ResourceProducerState>();
    onScene->id = "heap-1";
    onScene->isEnable = true;
    onScene->level = 2;
    onScene->resourceGiven.insert(ResourceType::food, 3.25f);
    // Negative zero equals zero under ==, so only the comparison by bits notices a lost sign.
    onScene->resourceGiven.insert(ResourceType::buildingMaterial, -0.0f);
    onScene->pos = {10, 0, -10};
    onScene->rot = {0, 270, 0};
    onScene->producerType = ResourceProducerType::onScene;
    onScene->name = "Heap";
    auto loot = std::make_shared<ResourceProducerState>();
    loot->id = "0";
    loot->isVisible = true;
    loot->producerType = ResourceProducerType::loot;
    // The smallest positive float there is; flushing it to zero or rounding it on the way would
    // change its bits.
    loot->resourcesList = {shared, Count(ResourceType::fuel, std::numeric_limits<float>::denorm_min())};
    loot->producerContainerId = "box-9";
    loot->name = "";
    s.resourceProducersList = {onScene, loot};

    s.backpackCollectedResources.insert(ResourceType::fuel, 1.75f);
    s.backpackCollectedResources.insert(ResourceType::parts, -2);
    s.tutorialStep = 17;
    s.rateUsCount = 2;
    s.lastDateRateUsShown = Date(2026, 12, 24, 18, DateTimeKind::Utc);
    s.isGDRPAccepted = true;
    s.isSoundOn = false;
    s.isMusicOn = false;
    s.rateUsStarsCount = 5;
    s.sceneIndex = 3;
    s.startExpeditionDateTime = Date(2025, 2, 28, 23, DateTimeKind::Local);
    auto truck = std::make_shared<TransportState>();
    truck->pos = {-1, -2, -3};
    truck->rot = {0, 90.5f, 0};
    truck->stateIndex = 2;
    // The first id appears again at the end, so the list must keep duplicates and their order.
    truck->collectorsIDsList = {"survivor-a", "survivor-b", "survivor-a"};
    truck->id = "truck";
    auto parked = std::make_shared<TransportState>();
    parked->id = "bike";
    s.transportStatesList = {truck, parked};
    auto drop = std::make_shared<AirdropData>();
    *drop = AirdropData{1,
                        2,
                        3,
                        -45,
                        std::numeric_limits<float>::max(),
                        FromBits(0x7FC12345u),
                        30,
                        ResourceType::goldenParts};
    s.airdropDatasList = {drop};
    s.comicsCount = 4;
    s.firstStartDate = Date(2024, 1, 1, 0, DateTimeKind::Unspecified);
    s.totalPlayTime = 4399;
    // The greatest date the type has, to try the upper end of the tick range.
    s.lastDateExitGame = DateTime::MaxValue();
    s.finishedSceneIndex = 2;
    return s;
}

// The comparison is on bits while the message prints the values, so two NaNs that differ only in
// their low bits fail with "nan vs nan".
void ExpectSameFloat(float a, float b) {
    EXPECT_EQ(Bits(a), Bits(b)) << a << " vs " << b;
}

// Ticks and kind are checked apart, because the same ticks may be marked as UTC, local or neither,
// and the failure then says which part was lost.
void ExpectSameDate(DateTime a, DateTime b) {
    EXPECT_EQ(a.Ticks(), b.Ticks());
    EXPECT_EQ(a.Kind(), b.Kind());
}

void ExpectSameVector(const Vector3Serialized& a, const Vector3Serialized& b) {
    ExpectSameFloat(a.x, b.x);
    ExpectSameFloat(a.y, b.y);
    ExpectSameFloat(a.z, b.z);
}

// Compares what the pointers lead to, not the pointers, since decoding makes new objects. The
// ASSERT on the sizes leaves this helper early, which keeps the index within b; the calling test
// goes on.
void ExpectSameCounts(const std::vector<std::shared_ptr<CollectablesItemCount>>& a,
                      const std::vector<std::shared_ptr<CollectablesItemCount>>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i]->resourceType, b[i]->resourceType);
        ExpectSameFloat(a[i]->count, b[i]->count);
    }
}

// Walks both maps side by side, so the order of insertion has to match as well as the contents.
// Equal sizes are asserted first because only ia is tested against its end.
void ExpectSameMap(const InsertionOrderedMap<ResourceType, float>& a,
                   const InsertionOrderedMap<ResourceType, float>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
        EXPECT_EQ(ia->first, ib->first);
        ExpectSameFloat(ia->second, ib->second);
    }
}

// Compares two camps member by member, with list sizes asserted before each loop. Both camps need
// a non-null collectorCraftData, as it is dereferenced without a test. A field added to a record
// must be added here or to that record's ==, or its loss goes unnoticed.
void ExpectSameCamp(const SavingData& a, const SavingData& b) {
    ASSERT_EQ(a.craftItemsList.size(), b.craftItemsList.size());
    for (std::size_t i = 0; i < a.craftItemsList.size(); ++i) {
        const auto &x = *a.craftItemsList[i], &y = *b.craftItemsList[i];
        EXPECT_EQ(x.level, y.level);
        ExpectSameCounts(x.collectedList, y.collectedList);
        EXPECT_EQ(x.isInImproveProgress, y.isInImproveProgress);
        EXPECT_EQ(x.id, y.id);
        EXPECT_EQ(x.name, y.name);
    }
    ASSERT_EQ(a.collectorDatasList.size(), b.collectorDatasList.size());
    for (std::size_t i = 0; i < a.collectorDatasList.size(); ++i) {
        EXPECT_EQ(*a.collectorDatasList[i], *b.collectorDatasList[i]);
        // The position is checked again by its bits, which is stricter than == on floats.
        ExpectSameVector(a.collectorDatasList[i]->pos, b.collectorDatasList[i]->pos);
    }
    EXPECT_EQ(*a.collectorCraftData, *b.collectorCraftData);
    ASSERT_EQ(a.lootContainersList.size(), b.lootContainersList.size());
    for (std::size_t i = 0; i < a.lootContainersList.size(); ++i)
        EXPECT_EQ(*a.lootContainersList[i], *b.lootContainersList[i]);
    ASSERT_EQ(a.resourceProducersList.size(), b.resourceProducersList.size());
    for (std::size_t i = 0; i < a.resourceProducersList.size(); ++i) {
        const auto &x = *a.resourceProducersList[i], &y = *b.resourceProducersList[i];
        EXPECT_EQ(x.id, y.id);
        EXPECT_EQ(x.isEnable, y.isEnable);
        EXPECT_EQ(x.isVisible, y.isVisible);
        EXPECT_EQ(x.level, y.level);
        ExpectSameMap(x.resourceGiven, y.resourceGiven);
        ExpectSameVector(x.pos, y.pos);
        ExpectSameVector(x.rot, y.rot);
        EXPECT_EQ(x.producerType, y.producerType);
        ExpectSameCounts(x.resourcesList, y.resourcesList);
        EXPECT_EQ(x.producerContainerId, y.producerContainerId);
        EXPECT_EQ(x.name, y.name);
    }
    ExpectSameMap(a.backpackCollectedResources, b.backpackCollectedResources);
    EXPECT_EQ(a.tutorialStep, b.tutorialStep);
    EXPECT_EQ(a.rateUsCount, b.rateUsCount);
    ExpectSameDate(a.lastDateRateUsShown, b.lastDateRateUsShown);
    EXPECT_EQ(a.isGDRPAccepted, b.isGDRPAccepted);
    EXPECT_EQ(a.isSoundOn, b.isSoundOn);
    EXPECT_EQ(a.isMusicOn, b.isMusicOn);
    EXPECT_EQ(a.rateUsStarsCount, b.rateUsStarsCount);
    EXPECT_EQ(a.sceneIndex, b.sceneIndex);
    ExpectSameDate(a.startExpeditionDateTime, b.startExpeditionDateTime);
    ASSERT_EQ(a.transportStatesList.size(), b.transportStatesList.size());
    for (std::size_t i = 0; i < a.transportStatesList.size(); ++i) {
        EXPECT_EQ(*a.transportStatesList[i], *b.transportStatesList[i]);
        ExpectSameFloat(a.transportStatesList[i]->stateIndex, b.transportStatesList[i]->stateIndex);
    }
    ASSERT_EQ(a.airdropDatasList.size(), b.airdropDatasList.size());
    for (std::size_t i = 0; i < a.airdropDatasList.size(); ++i) {
        const auto &x = *a.airdropDatasList[i], &y = *b.airdropDatasList[i];
        // Goes through the float members by pointer to member, so each gets the comparison by
        // bits. The filled camp stores a NaN in this record, and a NaN never equals itself under
        // ==.
        for (auto f : {&AirdropData::posX, &AirdropData::posY, &AirdropData::posZ, &AirdropData::rotX,
                       &AirdropData::rotY, &AirdropData::rotZ, &AirdropData::count})
            ExpectSameFloat(x.*f, y.*f);
        EXPECT_EQ(x.resourceType, y.resourceType);
    }
    EXPECT_EQ(a.comicsCount, b.comicsCount);
    ExpectSameDate(a.firstStartDate, b.firstStartDate);
    EXPECT_EQ(a.totalPlayTime, b.totalPlayTime);
    ExpectSameDate(a.lastDateExitGame, b.lastDateExitGame);
    EXPECT_EQ(a.finishedSceneIndex, b.finishedSceneIndex);
}

TEST(SavingDataCodec, EveryFieldOfEveryRecordSurvivesWriteAndRead) {
    const SavingData camp = FullCamp();
    const SavingData back = DecodeSavingData(EncodeSavingData(camp));
    ExpectSameCamp(camp, back);
}

TEST(SavingDataCodec, ANewCampSurvivesWithItsDefaults) {
    const SavingData back = DecodeSavingData(EncodeSavingData(SavingData{}));
    ExpectSameCamp(SavingData{}, back);
    // The comparison above would still pass if the defaults themselves changed, as both sides
    // would change together; these lines pin the values down.
    EXPECT_EQ(back.comicsCount, -1);
    EXPECT_TRUE(back.isSoundOn);
    ASSERT_NE(back.collectorCraftData, nullptr);
}

// A null goes in and a default record comes out, so code that uses a decoded camp may dereference
// collectorCraftData.
TEST(SavingDataCodec, ANullSkillRecordReadsAsAFreshOne) {
    SavingData s;
    s.collectorCraftData = nullptr;
    const SavingData back = DecodeSavingData(EncodeSavingData(s));
    ASSERT_NE(back.collectorCraftData, nullptr);
    EXPECT_EQ(*back.collectorCraftData, CollectorCraftData{});
}

TEST(SavingDataCodec, ARecordReferencedTwiceComesBackAsOneObject) {
    const SavingData back = DecodeSavingData(EncodeSavingData(FullCamp()));
    // Compares the pointers themselves: the two lists must lead to one object, as they did before
    // encoding.
    EXPECT_EQ(back.craftItemsList[0]->collectedList[1], back.resourceProducersList[1]->resourcesList[0]);
    // The counterpart: two different counts must stay two objects, so a reader that returned one
    // object for everything would fail.
    EXPECT_NE(back.craftItemsList[0]->collectedList[0], back.craftItemsList[0]->collectedList[1]);
}

// The filled camp uses "Parts Storage" twice, as the name of a craft item and of a loot container.
// Exactly one string record may carry it; the second use has to refer back to the first.
TEST(SavingDataCodec, EqualTextsAreWrittenOnce) {
    const auto bytes = EncodeSavingData(FullCamp());
    const nrbf::Document doc = nrbf::ReadDocument(bytes);
    int storages = 0;
    for (std::size_t i = 0; i < doc.records.size(); ++i)
        if (doc.records[i].type == nrbf::RecordType::BinaryObjectString &&
            doc.records[i].Text() == "Parts Storage")
            ++storages;
    EXPECT_EQ(storages, 1);
}

// The same record classes compiled into a library of another name (another writer, an older build):
// matched by class and member names, read whole, and written back under our library.
TEST(SavingDataCodec, RecordsOfAnotherLibraryAreReadAndWrittenBackAsOurs) {
    constexpr std::string_view kOther = "CampRecords, Version=2.1.0.0, Culture=neutral, PublicKeyToken=null";
    const SavingData camp = FullCamp();
    const auto foreign = nrbf::WriteDocument(nrbf::Encoder(kOther).Encode(camp));
    std::string library;
    const SavingData back = DecodeSavingData(foreign, &library);
    EXPECT_EQ(library, kOther);
    ExpectSameCamp(camp, back);
    EXPECT_EQ(EncodeSavingData(back), EncodeSavingData(camp)) << "written back under our own library";
    // The same string is passed in again while it still holds the foreign name, which shows that
    // decoding overwrites it.
    DecodeSavingData(EncodeSavingData(camp), &library);
    EXPECT_EQ(library, kSaveRecordLibrary);
}

// Stronger than equal fields: map order, shared records and NaN bits must all come through, or the
// second encoding would differ.
TEST(SavingDataCodec, ReadingAndWritingAgainGivesTheSameBytes) {
    const auto bytes = EncodeSavingData(FullCamp());
    EXPECT_EQ(EncodeSavingData(DecodeSavingData(bytes)), bytes);
}

TEST(SavingDataCodec, EveryTruncationIsRejected) {
    const auto bytes = EncodeSavingData(FullCamp());
    // Every length up to the end of the first records, then every third one (the suite runs sanitized).
    for (std::size_t n = 0; n < bytes.size(); n += n < 512 ? 1 : 3) {
        SCOPED_TRACE(n);
        // n stays below the full size, so the span is incomplete in each round. Any other
        // exception type fails the test too.
        EXPECT_THROW(DecodeSavingData(std::span(bytes).first(n)), SaveFormatError);
    }
}

// No single damaged byte may crash the reader: it reads the camp or names what is wrong.
TEST(SavingDataCodec, DamagedBytesAreReadOrRejectedNeverFollowed) {
    const auto bytes = EncodeSavingData(FullCamp());
    int rejected = 0;
    // Damage is done on a copy and undone after each round, so each decode sees exactly one
    // changed byte.
    auto damaged = bytes;
    // Every fourth byte, the pattern shifting with the position, keeps the sanitized suite quick.
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        // Low bits change counts and ids a little, high bits turn them into huge or negative numbers.
        damaged[i] ^= (i % 8) ? 0x01 : 0xC0;
        try {
            DecodeSavingData(damaged);
        } catch (const SaveFormatError& e) {
            ++rejected;
            // The reported place must lie within the data; an error found at the very end may
            // equal the size.
            EXPECT_LE(e.offset(), bytes.size());
        }
        damaged[i] = bytes[i];
    }
    // A quarter of the bytes are tried, so size/16 asks that more than a quarter of the tries be
    // refused. For 4000 bytes that is over 250 of 1000. Without it, a reader that accepted
    // anything would pass.
    EXPECT_GT(rejected, static_cast<int>(bytes.size() / 16));
}

TEST(SavingDataCodec, ADateWithTheUnusedKindIsRejected) {
    SavingData s;
    // The eight bytes of this tick count all differ, which makes the stored date easy to find by
    // searching the stream.
    s.lastDateRateUsShown = DateTime(0x0123456789ABCDEF, DateTimeKind::Utc);
    auto bytes = EncodeSavingData(s);
    const std::uint64_t raw = s.lastDateRateUsShown.ToBinaryRaw();
    std::uint8_t pattern[8];
    // Lays out the value lowest byte first, the order in which the stream stores it; at[7] below
    // is therefore the highest byte.
    for (int i = 0; i < 8; ++i)
        pattern[i] = static_cast<std::uint8_t>(raw >> (8 * i));
    auto at = std::search(bytes.begin(), bytes.end(), pattern, pattern + 8);
    ASSERT_NE(at, bytes.end());
    // Sets both of the top two bits, where the kind is kept, which gives the one combination that
    // stands for none of the three kinds.
    at[7] |= 0xC0;
    try {
        DecodeSavingData(bytes);
        // Reached only if decoding did not throw. The try block is used in place of EXPECT_THROW
        // because the text must name the field at fault.
        ADD_FAILURE() << "accepted";
    } catch (const SaveFormatError& e) {
        EXPECT_NE(std::string(e.what()).find("SavingData.lastDateRateUsShown holds date-time bits"),
                  std::string::npos)
            << e.what();
    }
}

} // namespace
} // namespace rh
