// Saving and restoring the camp: what a save collects comes back at the next launch, what the start
// step does with it, when saves are written, and what a broken file costs the player (nothing but the
// last save, and they are told).
#include "SaveCamp.h"

#include "persistence/SaveRecordClasses.h"
#include "persistence/StoredValues.h"
#include "persistence/nrbf/Encoder.h"
#include "persistence/nrbf/Writer.h"
#include "survivors/CollectResourceTask.h"
#include "survivors/ResourceManager.h"
#include "ui/UI.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <random>
#include <set>

namespace rh::test {
namespace {

constexpr ResourceType kWood = ResourceType::buildingMaterial;
constexpr ResourceType kFood = ResourceType::food;
constexpr ResourceType kParts = ResourceType::parts;

// Makes a stored craft item. Each stock entry is copied into a record of its own, so two items
// built from equal lists share nothing.
std::shared_ptr<CraftItemData> Item(const std::string& id, int level,
                                    std::vector<CollectablesItemCount> stock, bool inProgress = false) {
    auto d = std::make_shared<CraftItemData>();
    d->id = id;
    d->level = level;
    d->isInImproveProgress = inProgress;
    for (auto& e : stock)
        d->collectedList.push_back(std::make_shared<CollectablesItemCount>(e));
    return d;
}

// Makes a stored survivor with an id and the enabled flag set, the other fields being left at
// their defaults.
std::shared_ptr<CollectorData> StoredPerson(const std::string& id) {
    auto d = std::make_shared<CollectorData>();
    d->id = id;
    d->isEnable = true;
    return d;
}

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class SavingManagerTest : public SaveCamp {};

TEST_F(SavingManagerTest, ACampSavedAndLaunchedAgainComesBackAsItWas) {
    Launch();
    // From here to the save, each value is moved away from its start, so that finding it after the
    // next launch proves it came from the file and not from the level.
    Store().ReceiveResource(kWood, 17, false);
    Bench().level = 2;
    Bench().ReceiveResource(kWood, 5, false);
    Skills().collectorCraftData.craftLevel = 3;
    Skills().collectorCraftData.lootingLevel = 1;
    Heap().level = 2;
    Heap().resourceGiven[kWood] = 12;
    Crate("CrateA").SetHackedState(true);
    Crate("CrateB").SetVisible(false);
    TutorialService().step = 4;
    People()[1]->collectorData->hairIndex = 3;
    Saver().SaveData(true);
    ASSERT_EQ(Saver().savesWritten, 1);
    // Survivors placed in the level are given their ids by their first save.
    std::set<std::string> ids;
    for (HumanCollector* h : People())
        ids.insert(h->collectorData->id);
    // Two entries in the set mean the two ids differ; the check for the empty text rules out that
    // one of them was never filled in.
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids.count(""), 0u);

    // The second launch stands for restarting the game: what the checks below find can only have
    // come through the saved file.
    Launch();
    EXPECT_EQ(Saver().loadedFrom, "main");
    EXPECT_FALSE(Saver().loadProblem);
    EXPECT_EQ(Bench().level, 2);
    EXPECT_FLOAT_EQ(Bench().GetAlreadyCollectedResource(kWood), 5);
    EXPECT_FLOAT_EQ(Stock(Store(), kWood), 17);
    EXPECT_EQ(Skills().collectorCraftData.craftLevel, 3);
    EXPECT_EQ(Skills().collectorCraftData.lootingLevel, 1);
    EXPECT_EQ(Skills().collectorCraftData.movementLevel, 0);
    EXPECT_EQ(Heap().level, 2);
    EXPECT_FLOAT_EQ(Heap().resourceGiven[kWood], 12);
    EXPECT_FALSE(Heap().isEnable);
    EXPECT_TRUE(Crate("CrateA").IsHacked());
    EXPECT_TRUE(Crate("CrateA").gameObject().activeSelf());
    EXPECT_FALSE(Crate("CrateB").IsHacked());
    EXPECT_FALSE(Crate("CrateB").gameObject().activeSelf());
    EXPECT_EQ(TutorialService().step, 4);

    // The saved survivors, not the level's placed crew and not both.
    EXPECT_EQ(engine_->scene().FindByPath("Collectors/Survivor 1"), nullptr);
    std::set<std::string> back;
    int withHair = 0;
    for (HumanCollector* h : People()) {
        // The comparison adds 0 or 1, so the total is the number of survivors with that hair. It
        // must be exactly one: the mark may be neither lost nor copied to the other person.
        back.insert(h->collectorData->id);
        withHair += h->collectorData->hairIndex == 3;
    }
    EXPECT_EQ(back, ids);
    EXPECT_EQ(withHair, 1);
    EXPECT_EQ(SavedSurvivors(), 2);
    EXPECT_TRUE(log_.Text().find("id = null") == std::string::npos) << log_.Text();
}

TEST_F(SavingManagerTest, ASaveOfTheRestoredCampWritesTheSameCampAgain) {
    Launch();
    Bench().ReceiveResource(kWood, 5, false);
    Heap().resourceGiven[kWood] = 3;
    Saver().SaveData(true);
    // Read before the second launch, because the next save replaces this file.
    SavingData first = ReadSave(SaveFilePath());
    Launch();
    Saver().SaveData(true);
    SavingData second = ReadSave(SaveFilePath());
    ASSERT_EQ(first.craftItemsList.size(), second.craftItemsList.size());
    for (size_t i = 0; i < first.craftItemsList.size(); ++i) {
        EXPECT_EQ(first.craftItemsList[i]->id, second.craftItemsList[i]->id);
        EXPECT_EQ(first.craftItemsList[i]->level, second.craftItemsList[i]->level);
        EXPECT_EQ(first.craftItemsList[i]->collectedList.size(),
                  second.craftItemsList[i]->collectedList.size());
    }
    // The two crates are counted here as sources and once more below as loot containers, so a
    // crate's state is spread over two lists.
    ASSERT_EQ(first.resourceProducersList.size(), 4u) << "the heap, the field and the two crates";
    ASSERT_EQ(first.resourceProducersList.size(), second.resourceProducersList.size());
    for (size_t i = 0; i < first.resourceProducersList.size(); ++i)
        EXPECT_EQ(first.resourceProducersList[i]->resourceGiven,
                  second.resourceProducersList[i]->resourceGiven);
    EXPECT_EQ(first.lootContainersList.size(), 2u);
    EXPECT_EQ(first.collectorDatasList.size(), second.collectorDatasList.size());
}

TEST_F(SavingManagerTest, AFirstLaunchStartsFreshAndDatesItself) {
    // A level with no crew is given one survivor, while one with two placed keeps those two and
    // gets no extra. Neither launch writes a save, so the second case is a first launch as well;
    // the empty loadedFrom confirms it.
    struct Case {
        const char* what;
        int placedCrew;
        int survivors;
    };
    for (const Case& c : {Case{"a level without a placed crew gets one survivor", 0, 1},
                          Case{"a level with its own crew keeps it", 2, 2}}) {
        SCOPED_TRACE(c.what);
        Launch(c.placedCrew);
        EXPECT_TRUE(Saver().isSavingDataLoadComplete);
        EXPECT_EQ(Saver().loadedFrom, "");
        EXPECT_FALSE(Saver().loadProblem);
        EXPECT_EQ(SavedSurvivors(), c.survivors);
        // Year 1 is what a date that was never set holds, so any other year shows that the start
        // was stamped.
        EXPECT_NE(Saver().savingData.firstStartDate.Year(), 1);
    }
    // Launched without a crew, so the only collector in the list is the spawned one whose position
    // is checked.
    Launch(0);
    AbstractResourceCollector* first = SharedService<Main>()->resourceCollectorsList.at(0).Get();
    ASSERT_NE(first, nullptr);
    const Vector3 lobby = engine_->scene().FindByPath("LobbyPoint")->transform().position();
    const Vector3 at = first->transform().position();
    // Spawned 3 units along -x of the lobby; it has walked toward the lobby since.
    EXPECT_LT(at.x, lobby.x);
    EXPECT_NEAR(at.z, lobby.z, 0.5);
}

// The record has containers and sources but an empty craft item list. That empty list decides only
// whether the starting survivor is spawned; the stored crates and heaps are applied all the same.
TEST_F(SavingManagerTest, AFileOfAFreshLevelStillRestoresContainersAndSources) {
    SavingData record;
    auto crate = std::make_shared<LootContainerState>();
    crate->id = "CrateA";
    crate->isHacked = true;
    crate->isEnable = true;
    crate->isVisible = true;
    record.lootContainersList.push_back(crate);
    auto heap = std::make_shared<ResourceProducerState>();
    heap->id = "Heap";
    heap->producerType = ResourceProducerType::onScene;
    heap->isVisible = true;
    heap->level = 1;
    heap->resourceGiven[kWood] = 9;
    record.resourceProducersList.push_back(heap);
    WriteSave(record);

    // No crew is placed, so the single survivor counted below can only be the spawned one.
    Launch(0);
    EXPECT_EQ(Saver().loadedFrom, "main");
    EXPECT_TRUE(Crate("CrateA").IsHacked());
    EXPECT_FLOAT_EQ(Heap().resourceGiven[kWood], 9);
    EXPECT_EQ(SavedSurvivors(), 1) << "no craft items stored: the first start's survivor is spawned";
}

TEST_F(SavingManagerTest, CarriedResourcesComeBackOnlyWhenThereIsSomethingAndSomewhereToPutThem) {
    // What the bag held, where it should go, the stock there afterwards and the words expected in
    // the log. An empty storage or logged text skips that check.
    struct Row {
        ResourceType type;
        float carried;
        const char* storage; // "" for a type no storage keeps
        float stockAfter;
        const char* logged; // "" when nothing is said
    };
    const std::vector<Row> rows = {
        {kWood, 7, "Store", 37, ""}, // the store is full (30 of 30) and takes it anyway
        {kFood, -2, "Pantry", 0, "-2.000000 food is not delivered"},
        {kParts, 4, "", 0, "no storage keeps parts"},
        {ResourceType::fuel, 0, "", 0, ""},
    };
    SavingData record;
    // The store begins at 30, so 7 more wood makes 37. The pantry begins empty and must still be
    // at 0 after the refused -2 food.
    record.craftItemsList = {Item("store", 1, {{kWood, 30}}), Item("pantry", 1, {})};
    record.collectorDatasList = {StoredPerson("p1")};
    // The fuel entry is stored although its count is 0, so the restore really meets a zero and
    // does not merely miss the key.
    for (const Row& r : rows)
        record.backpackCollectedResources[r.type] = r.carried;
    WriteSave(record);

    Launch();
    for (const Row& r : rows) {
        SCOPED_TRACE(EnumName(r.type));
        if (*r.storage) {
            EXPECT_FLOAT_EQ(Stock(*At<SimpleStorage>(std::string("Craft/") + r.storage), r.type),
                            r.stockAfter);
        }
        if (*r.logged) {
            EXPECT_TRUE(log_.Contains(r.logged)) << log_.Text();
        }
    }
    // A count of zero must pass in silence, neither refused as negative nor reported as having no
    // storage.
    EXPECT_FALSE(log_.Contains("fuel is not delivered") || log_.Contains("keeps fuel")) << log_.Text();
    // An entry left here would be delivered again after the next save and launch, and the stock
    // would grow each time.
    EXPECT_TRUE(Saver().savingData.backpackCollectedResources.empty()) << "delivered once, then forgotten";
}

// Adding and removing only do sums on the stored map: 3 in and 5 out leaves -2, not 0. Removing a
// type that has no entry does not create one.
TEST_F(SavingManagerTest, TheBackpackLedgerHasNoLowerBound) {
    struct Op {
        bool add;
        ResourceType type;
        float count;
    };
    struct Case {
        const char* what;
        std::vector<Op> ops;
        std::vector<std::pair<ResourceType, float>> after;
    };
    const std::vector<Case> cases = {
        {"picked up twice", {{true, kWood, 3}, {true, kWood, 2}}, {{kWood, 5}}},
        {"unloaded in full", {{true, kWood, 3}, {false, kWood, 3}}, {{kWood, 0}}},
        {"more unloaded than carried", {{true, kWood, 3}, {false, kWood, 5}}, {{kWood, -2}}},
        {"a type never carried stays absent", {{true, kWood, 1}, {false, kFood, 4}}, {{kWood, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh manager for each case, used without launching a level, since the ledger needs
        // only its savingData.
        SavingManager s;
        for (const Op& op : c.ops)
            op.add ? s.AddResourceToBackpack(op.type, op.count)
                   : s.RemoveResourceFromBackpack(op.type, op.count);
        // Copied into a vector of pairs, so that an entry holding 0 and a missing entry are told
        // apart.
        std::vector<std::pair<ResourceType, float>> got(s.savingData.backpackCollectedResources.begin(),
                                                        s.savingData.backpackCollectedResources.end());
        EXPECT_EQ(got, c.after);
    }
}

// The limit is looked at once, when the launch starts. A camp stored at 4399 therefore counts its
// two seconds and ends at 4401, past the limit, while one stored at 4400 does not count at all.
TEST_F(SavingManagerTest, PlayTimeIsCountedOnlyByLaunchesThatStartBelowTheLimit) {
    struct Case {
        std::int32_t stored;
        std::int32_t after;
    };
    for (const Case& c : {Case{0, 2}, Case{4399, 4401}, Case{4400, 4400}, Case{9000, 9000}}) {
        SCOPED_TRACE(c.stored);
        SavingData record;
        record.totalPlayTime = c.stored;
        // An already dated start in 2026, so the check below can tell a kept date from one stamped
        // again at launch.
        record.firstStartDate = DateTime::FromParts(2026, 1, 2, 3, 4, 5, 0, DateTimeKind::Utc).value();
        WriteSave(record);
        Launch();
        // Only whole seconds are counted: 2.5 s have gone by and the total grows by 2. The spare
        // half second keeps the check away from the moment of the next tick.
        Run(2.0); // 2.5 s since the launch
        EXPECT_EQ(Saver().savingData.totalPlayTime, c.after);
        EXPECT_EQ(Saver().savingData.firstStartDate.Year(), 2026) << "the first start is dated once";
    }
}

// Each case is a small script of events with the number of saves it should cause. Between them
// they show that losing focus saves each time, that a quit is skipped 3 s after a save but not
// after 6 s, and that a finished upgrade waits about 3 s.
TEST_F(SavingManagerTest, SavesAreWrittenOnTheGamesEvents) {
    struct Case {
        const char* what;
        std::vector<std::string> events;
        int written;
    };
    const std::vector<Case> cases = {
        {"losing focus twice within a second writes twice", {"focus-lost", "wait 0.5", "focus-lost"}, 2},
        {"getting the focus back writes nothing", {"focus-gained"}, 0},
        {"the first quit after a launch writes", {"quit"}, 1},
        {"quitting 3 s after a save writes nothing", {"focus-lost", "wait 3", "quit"}, 1},
        {"quitting 6 s after a save writes", {"focus-lost", "wait 6", "quit"}, 2},
        {"a finished upgrade is not written at once", {"crafted", "wait 2.9"}, 0},
        {"a finished upgrade is written 3 s later", {"crafted", "wait 3.1"}, 1},
        {"nothing is written once the level has ended", {"level-end", "focus-lost", "quit"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The folder is emptied so that each case starts without a save, as the file check at the
        // end depends on it.
        std::filesystem::remove_all(data_);
        std::filesystem::create_directories(data_);
        Launch();
        for (const std::string& e : c.events) {
            // Turns the words of the script into engine calls. A word that matches no branch is
            // passed over without a failure, so new events need a branch here.
            if (e == "focus-lost")
                engine_->SendApplicationFocus(false);
            else if (e == "focus-gained")
                engine_->SendApplicationFocus(true);
            else if (e == "quit")
                engine_->SendApplicationQuit();
            else if (e == "crafted")
                SharedService<Main>()->OnItemCrafted.Invoke(&Bench());
            else if (e == "level-end")
                Saver().ResetSavingData();
            else if (e.rfind("wait ", 0) == 0)
                Run(std::stod(e.substr(5)));
        }
        EXPECT_EQ(Saver().savesWritten, c.written);
        // The file must exist exactly when a save was counted, which ties the counter to what is
        // on disk.
        EXPECT_EQ(std::filesystem::exists(SaveFilePath()), c.written > 0);
    }
}

TEST_F(SavingManagerTest, AnInterruptedUpgradeIsOrderedAgainWithItsDeliveriesKept) {
    SavingData record;
    // The bench is stored half way: level 0, upgrade running, 5 wood already delivered. The 30 in
    // the store are there as the camp's ordinary stock.
    record.craftItemsList = {Item("store", 1, {{kWood, 30}}), Item("bench", 0, {{kWood, 5}}, true)};
    record.collectorDatasList = {StoredPerson("p1"), StoredPerson("p2")};
    auto heap = std::make_shared<ResourceProducerState>();
    heap->id = "Heap";
    heap->producerType = ResourceProducerType::onScene;
    // The heap is stored as enabled, which lets the survivors gather from it the wood the bench
    // still lacks.
    heap->isEnable = true;
    heap->isVisible = true;
    heap->level = 1;
    record.resourceProducersList.push_back(heap);
    WriteSave(record);
    Launch();
    EXPECT_TRUE(Bench().isInImproveProgress);
    EXPECT_FLOAT_EQ(Bench().GetAlreadyCollectedResource(kWood), 5);
    // The job may be in either of two places: already given to a survivor, or still waiting in the
    // manager's list. Looking in only one would make the test depend on how quickly a worker was
    // free.
    auto onBench = [&] {
        for (auto& r : SharedService<Main>()->resourceCollectorsList)
            if (r && r->managerParams && r->managerParams->itemImprovement.Get() == &Bench())
                return true;
        for (auto& t : Manager().uncomplectedTasksList)
            if (t && t->itemImprovement.Get() == &Bench())
                return true;
        return false;
    };
    EXPECT_TRUE(onBench()) << "0.5 s after the launch the job is back with the scheduler";
    EXPECT_EQ(SharedService<UI>()->craftItem.Get(), &Bench())
        << "issued through the hub, as the player's own craft: the craft button waits for it";
    // The 20 still missing are fetched from the heap the save enabled, and the bench is built.
    EXPECT_TRUE(RunUntil([&] { return Bench().level == 1; }, 60)) << "the bench was never finished";
}

// Three stored piles must come back, one in its box and two on the ground, while two other sources
// must not be made at all.
TEST_F(SavingManagerTest, RunTimeSourcesAreMadeAgainWhereTheyLay) {
    // Builds a stored pile of 4 wood whose id equals its name. A container id of nullopt means the
    // pile lay on the ground.
    auto loot = [](const char* name, std::optional<std::string> container, Vector3Serialized pos) {
        auto s = std::make_shared<ResourceProducerState>();
        s->name = name;
        s->id = name;
        s->isEnable = true;
        s->isVisible = true;
        s->producerType = ResourceProducerType::loot;
        s->resourcesList.push_back(std::make_shared<CollectablesItemCount>(CollectablesItemCount{kWood, 4}));
        s->producerContainerId = std::move(container);
        s->pos = pos;
        return s;
    };
    // Marked as placed in the level, but the level has no such object. Nothing may be made for it,
    // because placed sources are looked up and not created.
    auto ghost = std::make_shared<ResourceProducerState>();
    ghost->id = "Ghost";
    ghost->producerType = ResourceProducerType::onScene;
    // Has no producer type, so no template can be chosen; it must be logged and left out without
    // stopping the others.
    auto untyped = std::make_shared<ResourceProducerState>();
    untyped->id = "Odd";
    untyped->name = "Odd";
    untyped->producerType = ResourceProducerType::none;

    SavingData record;
    // InBox is stored at (50, 50) though its box stands near (12, -12), so the checks can tell
    // which place was used. LostBox names a container that does not exist and falls back to its
    // stored position.
    record.resourceProducersList = {loot("InBox", "box7", {50, 0, 50}),
                                    loot("OnGround", std::nullopt, {3, 0, 4}),
                                    loot("LostBox", "box-gone", {-3, 0, 4}), ghost, untyped};
    WriteSave(record);
    Launch();

    std::vector<AbstractResourceProducer*> piles;
    for (AbstractResourceProducer* p : AbstractResourceProducer::Live())
        if (p->gameObject().scene() &&
            p->gameObject().name().find("BuildingMaterialLoot") != std::string::npos)
            piles.push_back(p);
    std::string names;
    for (AbstractResourceProducer* p : piles)
        names += p->gameObject().Path() + " ";
    // Asserted, because the checks below share these three out between the box and the ground.
    ASSERT_EQ(piles.size(), 3u) << "the placed source that is gone and the untyped one are not made: "
                                << names;
    GameObject* box = engine_->scene().FindByPath("World/Box");
    int inBox = 0;
    std::vector<std::pair<float, float>> onGround;
    for (AbstractResourceProducer* p : piles) {
        EXPECT_TRUE(p->isEnable);
        if (p->gameObject().parent() == box) {
            ++inBox;
            EXPECT_NEAR(p->transform().position().x, 12, 0.3) << "at the box, not at the stored position";
            EXPECT_NEAR(p->transform().position().z, -12, 0.3);
        } else {
            onGround.emplace_back(p->transform().position().x, p->transform().position().z);
        }
    }
    EXPECT_EQ(inBox, 1);
    ASSERT_EQ(onGround.size(), 2u);
    // Pairs sort by their first number, so the pile at x = -3 comes first whatever order the
    // sources were made in.
    std::sort(onGround.begin(), onGround.end());
    EXPECT_NEAR(onGround[0].first, -3, 0.3);
    EXPECT_NEAR(onGround[0].second, 4, 0.3);
    EXPECT_NEAR(onGround[1].first, 3, 0.3);
    EXPECT_NEAR(onGround[1].second, 4, 0.3);
    EXPECT_TRUE(log_.Contains("no template for the stored source Odd")) << log_.Text();
    EXPECT_EQ(engine_->scene().Find("Ghost"), nullptr);
}

// ---- Broken files ----------------------------------------------------------------------------------

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& p) {
    // Binary mode keeps each byte as it is. A file that is missing reads as an empty vector.
    std::ifstream in(p, std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
void WriteBytes(const std::filesystem::path& p, const std::vector<std::uint8_t>& bytes) {
    // Replaces the old contents. The temporary stream closes with this statement, so the next
    // launch sees the whole file.
    std::ofstream(p, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A good save's bytes made unreadable the ways disks and crashes do.
std::vector<std::uint8_t> Broken(const std::string& how, std::vector<std::uint8_t> good) {
    // The bytes are taken by value, so the caller's copy stays good. Truncating halves the length;
    // zeroed and random data keep it, so size alone cannot give those away. An unknown word
    // returns the bytes unchanged.
    if (how == "truncated")
        good.resize(good.size() / 2);
    else if (how == "zeroed")
        std::fill(good.begin(), good.end(), 0);
    else if (how == "random") {
        // The seed is fixed, so the random bytes are the same on each run and a failure can be
        // repeated.
        std::mt19937 rng(1234);
        for (auto& b : good)
            b = static_cast<std::uint8_t>(rng());
    }
    return good;
}

TEST_F(SavingManagerTest, ABrokenFileStartsAFreshCampKeepsTheFileAndTellsThePlayer) {
    for (const char* how : {"truncated", "zeroed", "random"}) {
        SCOPED_TRACE(how);
        // Starts each kind of damage in an empty folder. A backup left by the round before would
        // be loaded instead, and no fresh camp would be started.
        std::filesystem::remove_all(data_);
        std::filesystem::create_directories(data_);
        Launch();
        // Raised above its starting level, so that level 0 after the next launch shows that
        // nothing of the save was used.
        Bench().level = 1;
        Saver().SaveData(true);
        const std::vector<std::uint8_t> broken = Broken(how, ReadBytes(SaveFilePath()));
        WriteBytes(SaveFilePath(), broken);
        // Clears the lines of the first launch, so the message looked for below belongs to the
        // failed load.
        log_.Clear();

        Launch();
        EXPECT_EQ(Saver().loadedFrom, "");
        EXPECT_EQ(Bench().level, 0) << "a fresh camp";
        EXPECT_EQ(SavedSurvivors(), 2);
        EXPECT_TRUE(Saver().isSavingDataLoadComplete);
        // Asserted before the text is used, since loadProblem is empty when nothing went wrong.
        ASSERT_TRUE(Saver().loadProblem);
        EXPECT_NE(Saver().loadProblem->find("a new camp has been started"), std::string::npos)
            << *Saver().loadProblem;
        auto kept = KeptAside();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(ReadBytes(kept[0]), broken) << "kept byte for byte";
        EXPECT_NE(Saver().loadProblem->find(kept[0].filename().string()), std::string::npos);
        EXPECT_TRUE(log_.Contains(SaveFilePath().string() + " cannot be read")) << log_.Text();
        // The broken file has been moved, not copied, which leaves the place free for the next
        // save.
        EXPECT_FALSE(std::filesystem::exists(SaveFilePath()));

        // The next save starts a new file and does not make the broken one the backup.
        Saver().SaveData(true);
        // With no readable save in place there is nothing to turn into a backup, and the count of
        // files set aside stays at one.
        EXPECT_FALSE(std::filesystem::exists(BackupPath()));
        EXPECT_EQ(KeptAside().size(), 1u);
    }
}

// The second save turns the first into the backup: the backup holds 4 wood and the main file 4 + 6
// = 10. Once the main file is cut short, finding 4 in the store proves where the camp came from.
TEST_F(SavingManagerTest, TheSaveBeforeIsUsedWhenTheLastOneIsBroken) {
    Launch();
    Store().ReceiveResource(kWood, 4, false);
    Saver().SaveData(true);
    Store().ReceiveResource(kWood, 6, false);
    Saver().SaveData(true);
    EXPECT_FLOAT_EQ(ReadSave(BackupPath()).craftItemsList.at(0)->collectedList.at(0)->count, 4);
    WriteBytes(SaveFilePath(), Broken("truncated", ReadBytes(SaveFilePath())));

    Launch();
    EXPECT_EQ(Saver().loadedFrom, "backup");
    EXPECT_FLOAT_EQ(Stock(Store(), kWood), 4);
    ASSERT_TRUE(Saver().loadProblem);
    EXPECT_NE(Saver().loadProblem->find("restored from the save before it"), std::string::npos)
        << *Saver().loadProblem;
    // The broken main file is set aside here too, although the camp itself could be restored.
    EXPECT_EQ(KeptAside().size(), 1u);
}

TEST_F(SavingManagerTest, ACampFromTheBackupSaysSoEvenWhenTheLastSaveIsMissing) {
    Launch();
    Store().ReceiveResource(kWood, 4, false);
    Saver().SaveData(true);
    // The second save is needed only to create a backup; both hold the same camp.
    Saver().SaveData(true);
    std::filesystem::remove(SaveFilePath());
    log_.Clear();

    Launch();
    EXPECT_EQ(Saver().loadedFrom, "backup");
    EXPECT_FLOAT_EQ(Stock(Store(), kWood), 4);
    ASSERT_TRUE(Saver().loadProblem);
    // The wording differs from that for a broken file: a missing save leaves nothing to keep, so
    // no file is mentioned.
    EXPECT_EQ(*Saver().loadProblem,
              "Your latest save was missing, so your camp was restored from the save before it.");
    EXPECT_TRUE(log_.Contains("UI: notice: " + *Saver().loadProblem)) << "the hub is told at the start";
}

// One good save, then two that fail, then one that succeeds. The failed ones must leave the good
// file alone, must not raise the counter, and must tell the player once between them.
TEST_F(SavingManagerTest, ASaveThatFailsIsToldOnceKeepsTheFileAndIsTriedAgain) {
    Launch();
    Bench().level = 1;
    Saver().SaveData(true);
    const std::vector<std::uint8_t> good = ReadBytes(SaveFilePath());
    // The new bytes cannot be written beside the save: a folder is in the way (a full disk or a folder
    // made read-only fails the same way, where the tests cannot make one).
    std::filesystem::create_directories(data_ / "SavedData.tmp");
    log_.Clear();
    Bench().level = 2;
    Saver().SaveData(true);
    Saver().SaveData(true);
    EXPECT_TRUE(Saver().saveFailed);
    EXPECT_EQ(Saver().savesWritten, 1);
    EXPECT_EQ(ReadBytes(SaveFilePath()), good) << "the last good save is untouched";
    EXPECT_NE(log_.Text().find("the camp was not saved"), std::string::npos) << log_.Text();
    const std::string notice = "UI: notice: Your camp could not be saved.";
    const std::string text = log_.Text();
    ASSERT_NE(text.find(notice), std::string::npos) << text;
    // Searches again from one character past the first hit, so a second notice would be found.
    EXPECT_EQ(text.find(notice, text.find(notice) + 1), std::string::npos) << "told once, not at every try";

    // Clears the way again. The folder is empty, so a plain remove is enough.
    std::filesystem::remove(data_ / "SavedData.tmp");
    Saver().SaveData(true);
    EXPECT_FALSE(Saver().saveFailed);
    // The bench is at index 1 in the saved list; level 2 is the value that both failed tries could
    // not store.
    EXPECT_EQ(ReadSave(SaveFilePath()).craftItemsList.at(1)->level, 2) << "the next save point writes it";
}

// Values no camp can have, from a broken build or an edited file: brought into their domain, each
// logged, before any price, capacity or loop sees them.
TEST_F(SavingManagerTest, ImpossibleStoredValuesAreBroughtIntoTheirDomain) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr std::int32_t kLowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kHighest = std::numeric_limits<std::int32_t>::max();
    SavingData record;
    // Each item carries another kind of bad value: a stock near the largest float, a NaN stock,
    // the lowest possible level with a negative stock, and the highest possible level.
    record.craftItemsList = {Item("store", 1, {{kWood, 3e38f}}), Item("pantry", 1, {{kFood, kNaN}}),
                             Item("bench", kLowest, {{kWood, -1e30f}}), Item("skills", kHighest, {})};
    record.collectorCraftData->craftLevel = -5;
    record.collectorCraftData->lootingLevel = kHighest;
    auto heap = std::make_shared<ResourceProducerState>();
    heap->id = "Heap";
    heap->producerType = ResourceProducerType::onScene;
    heap->isVisible = true;
    heap->level = kHighest;
    heap->resourceGiven[kWood] = kNaN;
    record.resourceProducersList.push_back(heap);
    // The backpack is bad as well, and it is delivered after the stocks are restored, so bounding
    // the stocks alone would not be enough.
    record.backpackCollectedResources[kFood] = std::numeric_limits<float>::infinity();
    record.backpackCollectedResources[kWood] = 1e30f;
    WriteSave(record);
    Launch();

    // The limit is asked of the same function the game uses and then pinned to its number: ten
    // times the store's 30 makes 300.
    const float woodLimit = StoredValues::StockLimit(*SharedService<Main>(), Store(), kWood);
    EXPECT_EQ(woodLimit, 300) << "ten times the capacity of 30";
    // The stored 3e38 is cut to 300, and the 1e30 wood from the backpack cannot lift it above that
    // afterwards.
    EXPECT_FLOAT_EQ(Stock(Store(), kWood), woodLimit) << "the stock is cut, and so are the backpacks";
    // NaN becomes 0, and the infinite food in the backpack adds nothing to it.
    EXPECT_EQ(Stock(Pantry(), kFood), 0);
    EXPECT_EQ(Bench().level, 0);
    EXPECT_EQ(Bench().GetAlreadyCollectedResource(kWood), 0);
    // Levels are held between 0 and kMaxLevel: what lies below goes to 0, what lies above goes to
    // the top level.
    EXPECT_EQ(Skills().level, Main::kMaxLevel);
    EXPECT_EQ(Skills().collectorCraftData.craftLevel, 0);
    EXPECT_EQ(Skills().collectorCraftData.lootingLevel, Main::kMaxLevel);
    EXPECT_EQ(Heap().level, Main::kMaxLevel);
    EXPECT_EQ(Heap().resourceGiven[kWood], 0);
    // Each correction must name its owner and the value it found. The wood message is matched only
    // up to the first digit, which avoids relying on how so large a float is printed.
    for (const char* where :
         {"the craft item Store's stock of buildingMaterial holds 3",
          "the craft item Bench has level -2147483648", "the craft item Pantry's stock of food holds NaN",
          "the survivors' skill craftLevel has level -5", "the stored source Heap has level 2147483647"})
        EXPECT_TRUE(log_.Contains(where)) << where << "\n" << log_.Text();
    // Bad values do not make a file unreadable: it is corrected and used, with no step back to the
    // backup.
    EXPECT_EQ(Saver().loadedFrom, "main");
}

// The same record classes compiled under another library name: the camp is read, not thrown away.
TEST_F(SavingManagerTest, ASaveWhoseRecordsComeFromAnotherLibraryIsRestored) {
    SavingData record;
    record.craftItemsList = {Item("store", 1, {{kWood, 12}}), Item("bench", 2, {})};
    record.collectorDatasList = {StoredPerson("p1")};
    // Encoded directly, because the library name has to be given here; the rest of the stream
    // holds the same records as ours.
    WriteBytes(SaveFilePath(),
               nrbf::WriteDocument(nrbf::Encoder("CampRecords, Version=3.0.0.0, Culture=neutral, "
                                                 "PublicKeyToken=null")
                                       .Encode(record)));
    Launch();
    EXPECT_EQ(Saver().loadedFrom, "main");
    // A foreign library name is only logged. The player gets no notice and no file is set aside,
    // as nothing was lost.
    EXPECT_FALSE(Saver().loadProblem);
    EXPECT_TRUE(KeptAside().empty());
    EXPECT_EQ(Bench().level, 2);
    EXPECT_FLOAT_EQ(Stock(Store(), kWood), 12);
    EXPECT_TRUE(log_.Contains("come from the library 'CampRecords, Version=3.0.0.0")) << log_.Text();
    // Saving once is enough to change the file over to our library name, which the decode below
    // reads back.
    Saver().SaveData(true);
    std::string library;
    DecodeSavingData(ReadBytes(SaveFilePath()), &library);
    EXPECT_EQ(library, kSaveRecordLibrary) << "we write our own";
}

// A level that never initialised restored nothing: whatever asks it to save (the player's quit, the focus
// leaving it, an upgrade) must not write its authored camp over the player's, nor push the real one
// out of the backup.
TEST_F(SavingManagerTest, ALevelThatNeverRestoredTheCampWritesNothing) {
    Launch();
    Bench().level = 2;
    // Saved twice so that a main file and a backup both exist, since the test has to show that
    // neither changes.
    Saver().SaveData(true);
    Saver().SaveData(true);
    const std::vector<std::uint8_t> save = ReadBytes(SaveFilePath()), backup = ReadBytes(BackupPath());
    // The two ways a level fails to start: a service it needs is absent, or Main has no link to
    // its saving manager. The savingManager text is a piece of JSON put straight into Main's
    // description, so it begins with a comma, or is empty to leave the link out.
    struct Case {
        const char* what;
        const char* skipService;
        const char* savingManager;
        const char* problem;
    };
    for (const Case& c : {Case{"a service missing", "Tutorial", R"(, "savingManager": "Saver")",
                               "it lacks the services Tutorial"},
                          Case{"Main.savingManager unset", "", "", "Main.savingManager is not set"}}) {
        SCOPED_TRACE(c.what);
        // Launched twice, because one wrong save would move the good file to the backup and a
        // second would push it out of there as well.
        for (int launch = 0; launch < 2; ++launch) {
            // The old engine is destroyed before the next is made, so the two never exist side by
            // side.
            engine_.reset();
            MakeEngine().SetPersistentDataPath(data_);
            log_.Clear();
            // The level is put together by hand instead of with Launch, as it has to lack exactly
            // one thing.
            Load(R"({"objects": [{"name": "Saver", "components": [{"type": "SavingManager"}]},)" +
                 ServiceObjects(c.skipService) + R"(, {"name": "Main", "components": [{"type": "Main")" +
                 c.savingManager + "}]}]}");
            EXPECT_TRUE(log_.Contains(std::string("this level cannot be played: ") + c.problem))
                << log_.Text();
            // Three requests in a row: a direct save, a lost focus and a quit. Each must be
            // refused, since the scene holds the level's own camp and not the player's.
            Saver().SaveData(true);
            engine_->SendApplicationFocus(false);
            engine_->SendApplicationQuit();
            EXPECT_EQ(Saver().savesWritten, 0);
            EXPECT_TRUE(log_.Contains("the camp was never restored in this scene")) << log_.Text();
        }
        // Compared byte for byte with the copies taken before, after both launches are over.
        EXPECT_EQ(ReadBytes(SaveFilePath()), save);
        EXPECT_EQ(ReadBytes(BackupPath()), backup);
    }
}

// ---- The level's end and the developer's reset -----------------------------------------------------

TEST_F(SavingManagerTest, ANewLevelKeepsOnlyThePlayersSettingsAndStopsSaving) {
    // Sets both kinds of value: those that belong to the player, such as the sound setting and the
    // rating count, and those of the level, such as bench, backpack and comics. After the reset
    // the first must be in the file and the second gone.
    Launch();
    Bench().level = 3;
    SavingData& d = Saver().savingData;
    d.isSoundOn = false;
    d.rateUsCount = 3;
    d.comicsCount = 2;
    d.finishedSceneIndex = 1;
    d.backpackCollectedResources[kWood] = 2;
    TutorialService().step = 5;
    Saver().SaveData(true);
    // The reset writes the reduced camp itself and then sets dontSave. Without that flag the next
    // save would collect the old level, which is still loaded, and put its items back.
    Saver().ResetSavingData();
    EXPECT_TRUE(Saver().dontSave);

    SavingData written = ReadSave(SaveFilePath());
    EXPECT_TRUE(written.craftItemsList.empty());
    EXPECT_TRUE(written.collectorDatasList.empty());
    EXPECT_TRUE(written.backpackCollectedResources.empty());
    EXPECT_FALSE(written.isSoundOn);
    EXPECT_EQ(written.rateUsCount, 3);
    // Was 2 before the reset; -1 is the default, so comics start again with the new level.
    EXPECT_EQ(written.comicsCount, -1);
    // The step was set on the tutorial service, not in savingData, so this shows that it is
    // carried into the file.
    EXPECT_EQ(written.tutorialStep, 5);
    EXPECT_EQ(written.finishedSceneIndex, 1);
    EXPECT_NE(written.firstStartDate.Year(), 1);

    // A request after the reset must neither raise the counter nor change the file.
    const int before = Saver().savesWritten;
    Saver().SaveData(true);
    EXPECT_EQ(Saver().savesWritten, before);
    EXPECT_TRUE(ReadSave(SaveFilePath()).craftItemsList.empty());
}

TEST_F(SavingManagerTest, DestroyingTheDataLeavesNothingToLoad) {
    Launch();
    engine_->preferences().SetInt("sceneIndex", 2);
    Saver().SaveData(true);
    // The second save creates the backup; a leftover backup would otherwise bring the camp back at
    // the next launch.
    Saver().SaveData(true);
    ASSERT_TRUE(std::filesystem::exists(BackupPath()));
    Saver().DestroyData();
    EXPECT_TRUE(log_.Contains("Saved Data Destroyed"));
    EXPECT_FALSE(std::filesystem::exists(SaveFilePath()));
    EXPECT_FALSE(std::filesystem::exists(BackupPath()));
    // The stored scene index lives in the preferences, outside the save files, and has to be
    // removed as well.
    EXPECT_FALSE(engine_->preferences().HasKey("sceneIndex"));
    Launch();
    EXPECT_EQ(Saver().loadedFrom, "");
}

TEST_F(SavingManagerTest, TheRestoreLogsEachStepInOrder) {
    Launch();
    Saver().SaveData(true);
    // The logger's stream is authored off; this load is repeated with it on.
    auto* logger = engine_->scene().FindObjectOfType<Logger>();
    ASSERT_NE(logger, nullptr);
    logger->isLoggingEnable = true;
    log_.Clear();
    // Loads again into the running level; the log was emptied just before, so the steps found
    // below are from this load alone.
    Saver().StartLoadData();
    size_t at = log_.Text().find("FileExist:True");
    ASSERT_NE(at, std::string::npos) << log_.Text();
    for (int step = 1; step <= 9; ++step) {
        // Each search starts where the step before was found, so a step logged too early is not
        // found and the order is proved, not only the presence.
        size_t next = log_.Text().find("RecoverAllParameters_" + std::to_string(step), at);
        ASSERT_NE(next, std::string::npos) << "step " << step << "\n" << log_.Text();
        at = next;
    }
    EXPECT_NE(log_.Text().find("Loaded", at), std::string::npos);
}

} // namespace
} // namespace rh::test
