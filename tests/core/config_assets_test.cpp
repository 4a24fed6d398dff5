/*
 * Checks the config assets in two ways. Assets filled by hand are asked through the common
 * interface for tagged values, requirement lists and craft figures; assets written as JSON to a
 * temporary folder are read back by AssetDatabase, for good and for malformed content. Where
 * errors matter, a Log::Capture is opened just before the calls in question, so that its count
 * belongs to them. Requirement records are shared pointers, and lists of them are compared by
 * identity, not by content.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <locale>
#include <memory>
#include <string>
#include <vector>

#include "../TestTempDir.h"
#include "core/Records.h"
#include "core/config/CollectorSO.h"
#include "core/config/ConfigAssets.h"
#include "core/config/IScriptableObjectData.h"
#include "core/config/RequiredResourcesSO.h"
#include "core/config/ResourceProducerSO.h"
#include "core/config/StorageSO.h"
#include "core/config/TaggedValue.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/io/Log.h"

namespace rh {
namespace {

// Writes through collectablesItemCount at once, so it relies on a new NeedResource already owning
// an amount record. Each call makes a separate record, which the comparisons by pointer further
// down depend on.
std::shared_ptr<NeedResource> Need(ResourceType type, float count, std::int32_t fromLevel = 0) {
    auto n = std::make_shared<NeedResource>();
    n->collectablesItemCount->resourceType = type;
    n->collectablesItemCount->count = count;
    n->fromLevel = fromLevel;
    return n;
}

// Tells the alternative along with the value, so that a failed comparison separates the number
// from its text: 2.5f shows as float 2.500000, the text as string "2.5".
std::string Show(const TaggedValue& v) {
    if (auto* f = std::get_if<float>(&v))
        return "float " + std::to_string(*f);
    if (auto* s = std::get_if<std::string>(&v))
        return "string \"" + *s + "\"";
    // std::get throws if the variant holds another alternative, so the float and string cases have
    // to return before this line.
    return "int " + std::to_string(std::get<std::int32_t>(v));
}

// Each entry sets up one lookup rule: a tag given twice, plain text, text that is no number, a
// number with a thousands comma, an empty value and a number between blanks.
const std::vector<AdditionalParameters> kTags = {
    {"OpenTime", "2.5"},    {"Name", "workbench"}, {"OpenTime", "9"}, {"Bad", "abc"},
    {"Grouped", "1,250.5"}, {"Empty", ""},         {"Spaced", " 3 "},
};

// One asset of each kind answering the common interface, all carrying `params`.
struct TaggedAssets {
    RequiredResourcesSO required;
    StorageSO storage;
    ResourceProducerSO producer;

    explicit TaggedAssets(const std::vector<AdditionalParameters>& params) {
        required.additionalParamsList = params;
        storage.additionalParamsList = params;
        producer.additionalParamsList = params;
    }
    // The pointers lead into this object, so the list must not be used after it is gone. The names
    // are also the text that the logged errors are searched for, so they have to match what each
    // asset calls itself.
    std::vector<std::pair<const char*, const IScriptableObjectData*>> All() const {
        return {
            {"RequiredResourcesSO", &required}, {"StorageSO", &storage}, {"ResourceProducerSO", &producer}};
    }
};

// --- tagged values ----------------------------------------------------------------------------------------

TEST(ConfigTaggedValue, LookupRulesAreTheSameForEveryAssetKind) {
    // Here returnType is the type name passed to the lookup, and logsError marks the rows where a
    // value is found but cannot be read as a number.
    struct Case {
        const char* tag;
        const char* returnType;
        TaggedValue expected;
        bool logsError;
    };
    // The integer -1000 answers three different situations: a missing tag, a type name that is not
    // supported and unreadable text. Just the last one logs. So "Name" as "int" gives -1000
    // silently, while "Bad" as "float" gives -1000 and one error.
    const Case cases[] = {
        {"OpenTime", "float", 2.5f, false}, // the first entry wins over the later "9"
        {"OpenTime", "string", std::string("2.5"), false},
        {"Name", "string", std::string("workbench"), false},
        {"Missing", "float", std::int32_t{-1000}, false},
        {"Missing", "string", std::int32_t{-1000}, false},
        {"Name", "int", std::int32_t{-1000}, false},
        {"Name", "Float", std::int32_t{-1000}, false},
        {"name", "string", std::int32_t{-1000}, false}, // tags are case-sensitive
        {"Grouped", "float", 1250.5f, false},           // en-US groups on every kind, storages included
        {"Spaced", "float", 3.0f, false},
        {"Spaced", "string", std::string(" 3 "), false},
        {"Bad", "float", std::int32_t{-1000}, true},
        {"Empty", "float", std::int32_t{-1000}, true},
    };
    TaggedAssets assets(kTags);
    for (auto [kind, asset] : assets.All()) {
        for (const Case& c : cases) {
            // Opened anew for each row, so that the error from "Bad" is not counted against
            // "Empty" after it.
            Log::Capture log;
            TaggedValue got = asset->GetValueByTag(c.tag, c.returnType);
            SCOPED_TRACE(std::string(kind) + " " + c.tag + " as " + c.returnType);
            // Variants are equal when both the alternative and the value match, so a float 2.5
            // would not pass for the string "2.5", nor a float -1000 for the integer one.
            EXPECT_EQ(got, c.expected) << Show(got);
            EXPECT_EQ(log.ErrorCount(), c.logsError ? 1 : 0) << log.Text();
            if (c.logsError) {
                EXPECT_TRUE(log.Contains(kind)) << log.Text();
                EXPECT_TRUE(log.Contains(std::string("\"") + c.tag + "\"")) << log.Text();
            }
        }
    }
}

// The sentinel alone does not tell an author what to mend, so the message has to carry the asset
// kind, the tag and the text that could not be read.
TEST(ConfigTaggedValue, ErrorForTextThatIsNotANumberNamesAssetTagAndText) {
    StorageSO storage;
    storage.additionalParamsList = {{"capacityBonus", "lots"}};
    Log::Capture log;
    EXPECT_EQ(storage.GetValueByTag("capacityBonus", "float"), TaggedValue(std::int32_t{-1000}));
    EXPECT_TRUE(log.Contains("StorageSO")) << log.Text();
    EXPECT_TRUE(log.Contains("capacityBonus")) << log.Text();
    // The quotes belong to the searched text: the message has to cite the value as it was
    // authored.
    EXPECT_TRUE(log.Contains("\"lots\"")) << log.Text();
}

// Restores the process locale on scope exit.
class LocaleGuard {
public:
    // With a null name setlocale changes nothing and returns the current setting. That string
    // belongs to the C library and a later setlocale may overwrite it, hence the copy in c_. A
    // default std::locale is a copy of the global C++ locale.
    LocaleGuard() : c_(std::setlocale(LC_ALL, nullptr)), cpp_(std::locale()) {}
    // The order matters. Setting a named global C++ locale also sets the C locale, so the saved C
    // locale goes back last; the other way round, cpp_ could overwrite it.
    ~LocaleGuard() {
        std::locale::global(cpp_);
        std::setlocale(LC_ALL, c_.c_str());
    }
    // A copy would put the locale back a second time, at the end of its own scope.
    LocaleGuard(const LocaleGuard&) = delete;
    LocaleGuard& operator=(const LocaleGuard&) = delete;

private:
    std::string c_;
    std::locale cpp_;
};

// Tries the names in turn and stops at the first that really gives a decimal comma. The process
// locale may stay changed even when the answer is false, because a name can be accepted and then
// turned down for its decimal point. Callers therefore need a LocaleGuard in place first.
bool UseDecimalCommaLocale() {
    for (const char* name :
         {"de_DE.UTF-8", "ru_RU.UTF-8", "de_DE.utf8", "ru_RU.utf8", "fr_FR.UTF-8", "de_DE"}) {
        if (!std::setlocale(LC_ALL, name))
            continue;
        // The name is no proof by itself, so the decimal point now in force is looked up.
        if (std::localeconv()->decimal_point[0] != ',')
            continue;
        // The std::locale constructor throws for a name that the C++ library does not accept, even
        // if setlocale took it. In that case the global C++ locale stays as it was, and the C
        // locale stays switched.
        try {
            std::locale::global(std::locale(name));
        } catch (const std::exception&) {
            // The C locale alone already reads "2.5" as 2 through strtof.
        }
        return true;
    }
    return false;
}

TEST(ConfigTaggedValue, DecimalCommaLocaleDoesNotChangeAuthoredNumbers) {
    // Has to be made before the switch, since it restores what it finds here. Its destructor also
    // runs when the test leaves early through GTEST_SKIP.
    LocaleGuard guard;
    if (!UseDecimalCommaLocale())
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    TaggedAssets assets(kTags);
    for (auto [kind, asset] : assets.All()) {
        // Read by strtof under a decimal comma, "2.5" would stop at the point and give 2, and
        // "1,250.5" would give 1.25. Getting 2.5 and 1250.5 shows that the lookup does not follow
        // the process locale.
        EXPECT_EQ(asset->GetValueByTag("OpenTime", "float"), TaggedValue(2.5f)) << kind;
        EXPECT_EQ(asset->GetValueByTag("Grouped", "float"), TaggedValue(1250.5f)) << kind;
    }
}

// The helpers do not convert between alternatives. The 7 is the fallback passed to TaggedFloat and
// equals no value in the table, so a row expecting 7 shows that the fallback was used. The text
// "2.5" thus gives 7 as a float and itself as a string.
TEST(ConfigTaggedValue, HelpersTakeOnlyTheirOwnAlternative) {
    struct Case {
        TaggedValue value;
        float asFloat;
        const char* asString;
    };
    const Case cases[] = {
        {2.5f, 2.5f, ""},
        {std::int32_t{-1000}, 7.0f, ""}, // the sentinel is never a number
        {std::string("2.5"), 7.0f, "2.5"},
        {std::string(""), 7.0f, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TaggedFloat(c.value, 7.0f), c.asFloat) << Show(c.value);
        EXPECT_EQ(TaggedString(c.value), c.asString) << Show(c.value);
    }
}

// --- requirement list of a source -------------------------------------------------------------------------

TEST(ConfigProducerNeeds, EachRequirementOnceInLineOrder) {
    const auto a = Need(ResourceType::buildingMaterial, 3);
    const auto b = Need(ResourceType::parts, 1);
    const auto aTwin = Need(ResourceType::buildingMaterial, 3); // equal to a, but its own record
    using Lines = std::vector<std::shared_ptr<NeedResource>>;
    struct Case {
        const char* name;
        Lines lines; // one yield line per entry, null: the line needs nothing
        Lines expected;
    };
    const Case cases[] = {
        {"A, none, A", {a, nullptr, a}, {a}},
        {"no lines", {}, {}},
        {"only none", {nullptr, nullptr}, {}},
        {"B, A, B, A", {b, a, b, a}, {b, a}},
        {"equal records are distinct", {a, aTwin, a}, {a, aTwin}},
    };
    // The produced kind changes from line to line, so requirements can't be told apart by it. In
    // "A, none, A" the two lines sharing record A produce buildingMaterial and food, yet A is
    // expected once.
    const ResourceType kinds[] = {ResourceType::buildingMaterial, ResourceType::parts, ResourceType::food};
    for (const Case& c : cases) {
        ResourceProducerSO producer;
        for (size_t i = 0; i < c.lines.size(); ++i) {
            ProduceResource line;
            line.produceResourceType = kinds[i % 3];
            line.needResource = c.lines[i];
            producer.itemsList.push_back(line);
        }
        // Shared pointers compare by address. This is why a and aTwin both stay in the last row
        // although their contents are equal, and why the order counts: B, A, B, A has to give B,
        // A, the order of first appearance.
        EXPECT_EQ(producer.GetNeedResourceList(), c.expected) << c.name;
    }
}

TEST(ConfigProducerNeeds, ListIsBuiltAnewOnEveryCall) {
    ResourceProducerSO producer;
    ProduceResource line;
    line.needResource = Need(ResourceType::food, 2);
    producer.itemsList = {line};
    // The two changes below, an added entry and a nulled one, are made to the caller's list. If
    // the asset handed out a stored list by reference into this variable's contents, the next call
    // would show them.
    auto first = producer.GetNeedResourceList();
    first.push_back(Need(ResourceType::parts, 9));
    first.front() = nullptr;
    // Asserted rather than expected, because front() on an empty vector is undefined.
    ASSERT_EQ(producer.GetNeedResourceList().size(), 1u);
    EXPECT_EQ(producer.GetNeedResourceList().front(), line.needResource);
}

// --- answers of the common interface ----------------------------------------------------------------------

struct Expected {
    // The table fills this struct by position, so the order of the members is part of the table.
    // Swapping stopingDistance and assembleTime, both floats, would still compile and quietly
    // exchange the expected values.
    std::vector<std::shared_ptr<NeedResource>> needs;
    ResourceType craftItem;
    float stopingDistance;
    float assembleTime;
    std::int32_t collectorsCount;
    CraftParameters craftParams;
    float takeResourceCount;
    std::vector<NeedOtherResource> needOther;
    std::vector<AdditionalParameters> additional;
    int errors; // operations this kind cannot answer
};

TEST(ConfigAnswers, EachAssetKindAnswersTheCommonInterface) {
    CraftParameters workbenchParams;
    workbenchParams.coef = 1.5f;
    workbenchParams.coefOverridesList = {{3, 2.0f}};
    // Also the expected answer of GetAssembleTime, which is 5 for this asset and 7 for the storage
    // below: the assemble time comes from the craft parameters.
    workbenchParams.craftTime = 5;
    workbenchParams.levelIncrement = 2;
    RequiredResourcesSO required;
    required.craftItem = ResourceType::workbench;
    required.itemsList = {Need(ResourceType::buildingMaterial, 10), Need(ResourceType::parts, 4, 2)};
    // Reads as forCraftLevel 2, needResource farm, needResourceLevel 3.
    required.needOtherResourceList = {{2, ResourceType::farm, 3}};
    required.additionalParamsList = {{"Name", "workbench"}};
    required.craftParams = workbenchParams;
    required.stopingDistance = 1.5f;
    required.collectorsCount = 2;
    required.takeResourceCount = 0.75f;

    CraftParameters storageParams;
    storageParams.craftTime = 7;
    StorageSO storage;
    storage.craftItem = ResourceType::foodStorage;
    storage.needForCraftList = {Need(ResourceType::food, 6)};
    storage.needOtherResourceList = {{1, ResourceType::workbench, 1}};
    storage.additionalParamsList = {{"Description", "food_storage_desc"}};
    storage.craftParams = storageParams;
    storage.capacity = 50;
    storage.stopingDistance = 2.5f;
    storage.collectorsCount = 3;
    storage.takeResourceCount = 1.25f;

    ResourceProducerSO producer;
    ProduceResource first;
    first.needResource = Need(ResourceType::shovel, 1);
    first.stopDistance = 0.8f;
    ProduceResource second;
    // Differs from the 0.8 of the first line, which is the expected distance, so an answer taken
    // from the last or the farthest line would fail.
    second.stopDistance = 3;
    producer.itemsList = {first, second};
    producer.additionalParamsList = {{"recoveryTimeDecrement", "0.5"}};
    // Recovery time and priority are set to non-zero values while the expected assemble time,
    // collector count and take count of a source are 0, so a mix-up of these fields would show.
    producer.recoveryTime = 30;
    producer.priority = 4;

    struct Case {
        const char* kind;
        IScriptableObjectData* asset;
        Expected expected;
    };
    // The rows copy lists and parameters out of the assets, so the assets have to be filled before
    // this table is built. The copied lists hold the same records, as the comparison by pointer
    // requires.
    const Case cases[] = {
        {"RequiredResourcesSO",
         &required,
         {required.itemsList, ResourceType::workbench, 1.5f, 5, 2, workbenchParams, 0.75f,
          required.needOtherResourceList, required.additionalParamsList, 0}},
        {"StorageSO",
         &storage,
         {storage.needForCraftList, ResourceType::foodStorage, 2.5f, 7, 3, storageParams, 1.25f,
          storage.needOtherResourceList, storage.additionalParamsList, 0}},
        // GetCraftItem and GetCraftParameters are not answered by a source.
        {"ResourceProducerSO",
         &producer,
         {{first.needResource},
          ResourceType::none,
          0.8f,
          0,
          0,
          CraftParameters{},
          0,
          {},
          producer.additionalParamsList,
          2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const IScriptableObjectData& a = *c.asset;
        const Expected& e = c.expected;
        // Covers the whole round of questions, so the expected count is a sum: 0 for the two
        // craftable kinds, 2 for the source.
        Log::Capture log;
        EXPECT_EQ(a.GetNeedResourceList(), e.needs);
        EXPECT_EQ(a.GetCraftItem(), e.craftItem);
        EXPECT_EQ(a.GetStopingDistance(), e.stopingDistance);
        EXPECT_EQ(a.GetAssembleTime(), e.assembleTime);
        EXPECT_EQ(a.GetCollectorsCount(), e.collectorsCount);
        EXPECT_EQ(a.GetCraftParameters(), e.craftParams);
        EXPECT_EQ(a.GetTakeResourceCount(), e.takeResourceCount);
        EXPECT_EQ(a.GetNeedOtherResourceList(), e.needOther);
        EXPECT_EQ(a.GetAdditionalParameters(), e.additional);
        EXPECT_EQ(log.ErrorCount(), e.errors) << log.Text();
    }
}

TEST(ConfigAnswers, UnsupportedOperationsLogAndLeaveTheAssetAlone) {
    ResourceProducerSO producer;
    // Without lines there is no first line to take a distance from, so the question gives 0 and
    // logs an error.
    ResourceProducerSO emptyProducer;
    StorageSO storage;
    const auto kept = Need(ResourceType::food, 6);
    storage.needForCraftList = {kept};
    struct Case {
        const char* operation;
        // The answer is checked inside the call because the operations return different types; the
        // loop below handles just the log, which is alike for all rows.
        std::function<void()> call;
        const char* logged;
    };
    const Case cases[] = {
        {"GetCraftItem", [&] { EXPECT_EQ(producer.GetCraftItem(), ResourceType::none); },
         "ResourceProducerSO"},
        {"GetCraftParameters", [&] { EXPECT_EQ(producer.GetCraftParameters(), CraftParameters{}); },
         "ResourceProducerSO"},
        {"GetStopingDistance", [&] { EXPECT_EQ(emptyProducer.GetStopingDistance(), 0.0f); },
         "ResourceProducerSO"},
        {"SetNeedResourceList",
         [&] {
             // A storage refuses a new requirement list: it logs, and its own list still holds the
             // very record put in above.
             storage.SetNeedResourceList({Need(ResourceType::parts, 1)});
             EXPECT_EQ(storage.needForCraftList, std::vector<std::shared_ptr<NeedResource>>{kept});
         },
         "StorageSO"},
    };
    for (const Case& c : cases) {
        Log::Capture log;
        c.call();
        // Exactly one error, so an operation that logged twice would fail as well as one that
        // stayed silent.
        EXPECT_EQ(log.ErrorCount(), 1) << c.operation;
        EXPECT_TRUE(log.Contains(c.operation)) << log.Text();
        EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
    }
}

TEST(ConfigAnswers, SetNeedResourceListOfACraftItemTakesANewListOfTheSameRecords) {
    const auto a = Need(ResourceType::buildingMaterial, 10);
    const auto b = Need(ResourceType::parts, 2);
    RequiredResourcesSO item;
    item.itemsList = {Need(ResourceType::food, 1)};
    std::vector<std::shared_ptr<NeedResource>> list = {a, b};
    // The item has to copy the list but share its records. The two changes that follow touch the
    // caller's list, and the item must still hold a and b, the same objects.
    item.SetNeedResourceList(list);
    list.push_back(Need(ResourceType::fuel, 5));
    list.front() = nullptr;
    EXPECT_EQ(item.itemsList, (std::vector<std::shared_ptr<NeedResource>>{a, b}));

    // The list handed out is the caller's own too.
    auto handedOut = item.GetNeedResourceList();
    handedOut.clear();
    EXPECT_EQ(item.itemsList.size(), 2u);

    ResourceProducerSO producer;
    ProduceResource line;
    line.needResource = a;
    producer.itemsList = {line};
    Log::Capture log;
    // Unlike a storage, a source ignores the new list without logging: it keeps the requirement of
    // its line, and the error count stays 0.
    producer.SetNeedResourceList({b});
    EXPECT_EQ(producer.GetNeedResourceList(), std::vector<std::shared_ptr<NeedResource>>{a});
    EXPECT_EQ(log.ErrorCount(), 0);
}

// --- loading ----------------------------------------------------------------------------------------------

class ConfigLoad : public ::testing::Test {
protected:
    // Registration has to come before a database reads a file, as the "type" text in the JSON is
    // what selects the asset kind. It is repeated for each test, so it has to bear being called
    // again in one process.
    void SetUp() override {
        RegisterConfigAssets();
        std::filesystem::create_directories(dir_ / "assets");
    }

    // The name given here is the one to load by: "Workbench" becomes assets/Workbench.json and is
    // then asked for as "Workbench".
    void Write(const std::string& name, const std::string& json) {
        dir_.Write("assets/" + name + ".json", json);
    }

    test::TestTempDir dir_{"config"};
};

TEST_F(ConfigLoad, AuthoredCraftItemLoads) {
    Write("Workbench", R"({"type": "RequiredResourcesSO", "craftItem": "workbench",
        "itemsList": [{"collectablesItemCount": {"resourceType": "buildingMaterial", "count": 10}}],
        "craftParams": {"coef": 1.5, "craftTime": 5},
        "additionalParamsList": [{"paramName": "Name", "value": "workbench"}],
        "stopingDistance": 1.5, "collectorsCount": 2})");
    AssetDatabase db(dir_.path());
    std::string error;
    auto item = db.Load<RequiredResourcesSO>("Workbench", error);
    ASSERT_TRUE(item) << error;
    EXPECT_EQ(item->assetName(), "Workbench");
    EXPECT_EQ(item->GetCraftItem(), ResourceType::workbench);
    ASSERT_EQ(item->itemsList.size(), 1u);
    // Compared through the pointers, since loading makes a new record and only the contents can
    // match.
    EXPECT_EQ(*item->itemsList[0]->collectablesItemCount,
              (CollectablesItemCount{ResourceType::buildingMaterial, 10}));
    // The file gives no fromLevel, so this checks the default. The same goes for levelIncrement,
    // takeResourceCount and the list of other needs below.
    EXPECT_EQ(item->itemsList[0]->fromLevel, 0);
    EXPECT_EQ(item->craftParams.coef, 1.5f);
    EXPECT_EQ(item->GetAssembleTime(), 5.0f);
    EXPECT_EQ(item->craftParams.levelIncrement, 0.0f);
    EXPECT_EQ(item->GetValueByTag("Name", "string"), TaggedValue(std::string("workbench")));
    EXPECT_EQ(item->GetStopingDistance(), 1.5f);
    EXPECT_EQ(item->GetCollectorsCount(), 2);
    EXPECT_EQ(item->GetTakeResourceCount(), 0.0f);
    EXPECT_TRUE(item->GetNeedOtherResourceList().empty());

    // The database hands out the one shared asset, through the common interface too.
    auto again = db.LoadAsset("Workbench", error);
    EXPECT_EQ(again.get(), static_cast<Asset*>(item.get()));
    // The cast goes from Asset across to the interface. The right side is converted to an
    // interface pointer as well, so the comparison holds even if the two bases lie at different
    // addresses within the object.
    EXPECT_EQ(dynamic_cast<IScriptableObjectData*>(again.get()), item.get());
}

TEST_F(ConfigLoad, OtherKindsLoad) {
    Write("FoodStorage", R"({"type": "StorageSO", "craftItem": "foodStorage", "capacity": 50,
        "needForCraftList": [{"collectablesItemCount": {"resourceType": "food", "count": 6}, "fromLevel": 1}],
        "needOtherResourceList": [
            {"forCraftLevel": 2, "needResource": "workbench", "needResourceLevel": 1}]})");
    // The second line states its missing requirement as an explicit null, which is allowed here,
    // though a null entry in a requirement list is an error.
    Write("Rubble", R"({"type": "ResourceProducerSO", "recoveryTime": 30, "priority": 2,
        "itemsList": [
            {"produceResourceType": "buildingMaterial", "produceCount": 5, "stopDistance": 1.25,
             "needResource": {"collectablesItemCount": {"resourceType": "shovel", "count": 1}}},
            {"produceResourceType": "parts", "needResource": null}]})");
    Write("Survivor", R"({"type": "CollectorSO",
        "levelCollectingList": [
            {"resourceType": "food", "capacity": 3}, {"resourceType": "parts", "capacity": 2}]})");
    AssetDatabase db(dir_.path());
    std::string error;

    auto storage = db.Load<StorageSO>("FoodStorage", error);
    ASSERT_TRUE(storage) << error;
    EXPECT_EQ(storage->capacity, 50.0f);
    ASSERT_EQ(storage->GetNeedResourceList().size(), 1u);
    EXPECT_EQ(storage->GetNeedResourceList()[0]->fromLevel, 1);
    EXPECT_EQ(storage->GetNeedOtherResourceList(),
              (std::vector<NeedOtherResource>{{2, ResourceType::workbench, 1}}));

    auto source = db.Load<ResourceProducerSO>("Rubble", error);
    ASSERT_TRUE(source) << error;
    EXPECT_EQ(source->recoveryTime, 30.0f);
    EXPECT_EQ(source->priority, 2.0f);
    ASSERT_EQ(source->itemsList.size(), 2u);
    EXPECT_EQ(source->GetStopingDistance(), 1.25f);
    // Two lines but one requirement, as the null of the second line is left out.
    ASSERT_EQ(source->GetNeedResourceList().size(), 1u);
    EXPECT_EQ(source->GetNeedResourceList()[0], source->itemsList[0].needResource);
    EXPECT_EQ(source->itemsList[1].needResource, nullptr);

    auto survivor = db.Load<CollectorSO>("Survivor", error);
    ASSERT_TRUE(survivor) << error;
    EXPECT_EQ(survivor->levelCollectingList,
              (std::vector<CollectorPrefs>{{ResourceType::food, 3}, {ResourceType::parts, 2}}));
}

// The second row is the telling one: a craftParams object that leaves out craftTime must keep the
// storage's own 1. An authored object therefore fills in over the defaults instead of replacing
// them.
TEST_F(ConfigLoad, StorageAssembleTimeDefaultsToOne) {
    struct Case {
        const char* json;
        float expected;
    };
    const Case cases[] = {
        {R"({"type": "StorageSO"})", 1},
        {R"({"type": "StorageSO", "craftParams": {"coef": 2}})", 1},
        {R"({"type": "StorageSO", "craftParams": {"craftTime": 4}})", 4},
    };
    for (const Case& c : cases) {
        Write("Storage", c.json);
        // A database hands out one shared asset per name, so each row takes a new one; otherwise
        // "Storage" could come back as the previous row left it.
        AssetDatabase db(dir_.path());
        std::string error;
        auto storage = db.Load<StorageSO>("Storage", error);
        ASSERT_TRUE(storage) << error;
        EXPECT_EQ(storage->GetAssembleTime(), c.expected) << c.json;
    }
}

TEST_F(ConfigLoad, MalformedFilesFailNamingFileAndPointer) {
    struct Case {
        const char* json;
        const char* error;
    };
    // After the file name comes a JSON pointer with indexes from zero, and for the top level it is
    // empty, hence "X.json: : unknown field". In [{}, null] the error is at index 1: a line that
    // omits its amount passes, while one that is null, or sets its amount to null, does not.
    const Case cases[] = {
        {R"({"type": "RequiredResourcesSO", "craftParams": {"coef": "fast"}})",
         "X.json: /craftParams/coef: expected a number"},
        {R"({"type": "RequiredResourcesSO", "collectorsCount": 1.5})",
         "X.json: /collectorsCount: expected an integer"},
        {R"({"type": "RequiredResourcesSO", "craftParams": {"craftTim": 5}})",
         "X.json: /craftParams: unknown field \"craftTim\""},
        {R"({"type": "RequiredResourcesSO", "stoppingDistance": 1})",
         "X.json: : unknown field \"stoppingDistance\""},
        {R"({"type": "RequiredResourcesSO", "craftItem": "sawmill"})",
         "X.json: /craftItem: \"sawmill\" is not a ResourceType"},
        {R"({"type": "RequiredResourcesSO",
             "itemsList": [{"collectablesItemCount": {"resourceType": "wood", "count": 1}}]})",
         "X.json: /itemsList/0/collectablesItemCount/resourceType: \"wood\" is not a ResourceType"},
        {R"({"type": "RequiredResourcesSO", "itemsList": [{}, null]})",
         "X.json: /itemsList/1: a requirement line may not be null"},
        {R"({"type": "RequiredResourcesSO", "itemsList": [{"collectablesItemCount": null}]})",
         "X.json: /itemsList/0/collectablesItemCount: a requirement must give its amount"},
        {R"({"type": "StorageSO", "capacity": "50"})", "X.json: /capacity: expected a number"},
        {R"({"type": "StorageSO", "needForCraftList": [null]})",
         "X.json: /needForCraftList/0: a requirement line"},
        {R"({"type": "ResourceProducerSO",
             "itemsList": [{"needResource": {"collectablesItemCount": null}}]})",
         "X.json: /itemsList/0/needResource/collectablesItemCount: a requirement must give its amount"},
        {R"({"type": "ResourceProducerSO", "itemsList": {"produceCount": 1}})",
         "X.json: /itemsList: expected an array"},
        {R"({"type": "CollectorSO", "levelCollectingList": [{"resourceType": "Food", "capacity": 3}]})",
         "X.json: /levelCollectingList/0/resourceType: \"Food\" is not a ResourceType"},
    };
    for (const Case& c : cases) {
        Write("X", c.json);
        AssetDatabase db(dir_.path());
        std::string error;
        EXPECT_FALSE(db.LoadAsset("X", error)) << c.json;
        // Searched as a part of the message, since a row may give just its beginning, as the null
        // line of the storage does.
        EXPECT_NE(error.find(c.error), std::string::npos) << "expected: " << c.error << "\ngot: " << error;
    }
}

} // namespace
} // namespace rh
