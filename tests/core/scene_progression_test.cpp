// From one level to the next: the loader picks the level the preferences name, the end of a level
// writes what the next one starts from and loads it, and the next level starts from that record.
#include "../persistence/SaveCamp.h"

#include "core/SceneLoader.h"
#include "core/world/CraftItemsLevelToNewSceneTranslation.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <set>

namespace rh::test {
namespace {

constexpr ResourceType kWood = ResourceType::buildingMaterial;
constexpr ResourceType kWheel = ResourceType::trainWheel;

// The survivors' camp as level scenes "Scene_0", "Scene_1", ... of its own content, each with a train
// storage and a level-carry table that lists the workbench at level 2 (the storages are not listed).
class SceneProgression : public SaveCamp {
protected:
    // The base camp is set up first, then extended. mainFields begins with a comma because it is a
    // piece of JSON to be joined to other fields; it gives Main its reference to the carry table.
    // The loading scene is copied from the fixtures, so the loader tests run on that file and not
    // on a scene made up here.
    void SetUp() override {
        SaveCamp::SetUp();
        WriteContent("assets/TrainStore.json", R"({"type": "StorageSO", "craftItem": "trainTrailerStorage",
            "capacity": 20, "stopingDistance": 1.5, "collectorsCount": 1})");
        mainFields = R"(, "craftItemsLevelToNewSceneTranslation": "World/LevelCarry")";
        std::ifstream loader(std::filesystem::path(RH_TEST_FIXTURES) / "content/levels/Loading Scene.json");
        std::stringstream text;
        text << loader.rdbuf();
        WriteContent("scenes/Loading Scene.json", text.str());
    }

    // Writes count scenes, Scene_0 upward, with identical content, so a difference seen after a
    // level change comes from the saved record and not from the scene. The table lists workbench
    // twice, at 2 and then 5, to make it visible which entry wins.
    void WriteLevels(int count) {
        const std::string world = World() + R"(, {"name": "LevelCarry", "components": [
            {"type": "CraftItemsLevelToNewSceneTranslation", "craftItemsLevels": [
                {"type": "workbench", "level": 2}, {"type": "workbench", "level": 5}]}]})";
        const std::string craft = ExtraCraft() + R"(, {"name": "TrainStore", "position": [0, 0, 14],
            "components": [{"type": "SimpleStorage", "id": "trainStore", "level": 1, "SOData": "TrainStore",
                "resourceTypeList": ["trainWheel", "trainFuelTank", "trainAccumulator"]}]})";
        for (int i = 0; i < count; ++i)
            WriteContent("scenes/Scene_" + std::to_string(i) + ".json", CampScene(2, world, craft));
    }

    // A launch of the game on the data folder and its preference file, in the scene `name`.
    Engine& LaunchScene(const std::string& name) {
        // The old engine is destroyed before a new one is made. Data path and preferences are set
        // before LoadScene because the scene reads them as it starts; a preference meant for this
        // launch must therefore be on disk by now. Load errors are reported as failures but do not
        // end the test.
        engine_.reset();
        Engine& e = MakeEngine();
        e.SetPersistentDataPath(data_);
        e.SetPreferences(std::make_unique<FilePreferences>(data_ / "preferences.txt"));
        for (const std::string& err : e.LoadScene(name).errors)
            ADD_FAILURE() << err;
        e.Frame(0.0);
        Run(0.5);
        return e;
    }
    void SetSceneIndexPreference(int index) {
        // Goes through a separate FilePreferences object and saves it, as a previous run of the
        // game would have done. Call it before LaunchScene, which opens the same file.
        FilePreferences prefs(data_ / "preferences.txt");
        prefs.SetInt("sceneIndex", index);
        ASSERT_TRUE(prefs.Save());
    }
    // The fallback of -100 is no level index, so a preference that was never written cannot be
    // mistaken for level 0.
    int SceneIndexPreference() { return engine_->preferences().GetInt("sceneIndex", -100); }
    // Plays until the scene named `name` plays; false after 10 s.
    bool RunUntilScene(const std::string& name) {
        return RunUntil([&] { return engine_->scene().name() == name; }, 10.0);
    }

    // Dereferences without a check, so a scene written by WriteLevels has to be playing.
    SimpleStorage& TrainStore() { return *At<SimpleStorage>("Craft/TrainStore"); }
    // Returns null for an id that was not saved. The pointer refers into d, which must outlive it;
    // callers keep the record in a local variable.
    const CraftItemData* Saved(const SavingData& d, const std::string& id) {
        for (const auto& item : d.craftItemsList)
            if (item && item->id == id)
                return item.get();
        return nullptr;
    }
    // Adds up the entries of one type, skipping null ones, so a stock split over several entries
    // still gives its total.
    static float SavedStock(const CraftItemData& d, ResourceType type) {
        float n = 0;
        for (const auto& e : d.collectedList)
            if (e && e->resourceType == type)
                n += e->count;
        return n;
    }
};

TEST_F(SceneProgression, TheCarryTableGivesTheFirstListedLevelOfAnItemsTypeAndZeroOtherwise) {
    WriteLevels(1);
    LaunchScene("Scene_0");
    const auto* table = At<CraftItemsLevelToNewSceneTranslation>("World/LevelCarry");
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(SharedService<Main>()->craftItemsLevelToNewSceneTranslation.Get(), table);
    struct Case {
        const char* id;
        int level;
    };
    // bench is a workbench and gets 2, not the later 5. The two storages exist but their types are
    // not listed, and the last two ids belong to no item; these cases all give 0 without an error.
    for (const Case& c :
         {Case{"bench", 2}, Case{"store", 0}, Case{"trainStore", 0}, Case{"no such id", 0}, Case{"", 0}}) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(table->GetCraftItemLevel(c.id), c.level);
    }
}

TEST_F(SceneProgression, TheFirstLevelsEndCarriesLevelsSurvivorsAndEightWheelsIntoTheSecond) {
    WriteLevels(2);
    LaunchScene("Scene_0");
    // The stocks below are given by hand, from no source the camp's accounts know.
    expectInvariantBreaks_ = true;
    // Level 3 is above the table's 2, so the checks below can tell a carried level from a kept
    // one: the saved bench must fall from 3 to 2.
    Bench().level = 3;
    Bench().ReceiveResource(kWood, 5, false);
    Store().ReceiveResource(kWood, 17, false);
    TrainStore().ReceiveResource(kWheel, 12, false);
    std::set<std::string> survivors;
    Saver().SaveData(true); // gives the placed survivors their ids
    for (HumanCollector* h : People())
        survivors.insert(h->collectorData->id);
    // Being a set, it has two elements only if the two survivors have different ids, which the
    // comparison after the level change relies on.
    ASSERT_EQ(survivors.size(), 2u);
    std::vector<int> raised;
    Main& main = *SharedService<Main>();
    // The handler writes into raised by reference and must be added before EndLevel, which raises
    // the event with the index of the finished level.
    main.OnSceneLevelComlete.Add(main.RefAs<Main>(), [&](int i) { raised.push_back(i); });

    // No frame runs between this call and the checks up to the wait for Scene_1, so the event, the
    // preference and the save file must all be done when EndLevel returns.
    main.EndLevel();
    EXPECT_EQ(raised, std::vector<int>{0});
    EXPECT_EQ(SceneIndexPreference(), 1);
    // Stops the finished level, which keeps running during the load, from overwriting the record
    // the next level starts from.
    EXPECT_TRUE(Saver().dontSave);
    const SavingData written = ReadSave(SaveFilePath());
    EXPECT_EQ(written.finishedSceneIndex, 0);
    ASSERT_NE(Saved(written, "bench"), nullptr);
    EXPECT_EQ(Saved(written, "bench")->level, 2);
    EXPECT_TRUE(Saved(written, "bench")->collectedList.empty());
    // store is not in the table, so it falls to level 0, and its 17 wood are dropped along with
    // the bench's 5.
    EXPECT_EQ(Saved(written, "store")->level, 0);
    EXPECT_TRUE(Saved(written, "store")->collectedList.empty());
    const CraftItemData* train = Saved(written, "trainStore");
    ASSERT_NE(train, nullptr);
    // The train storage is the exception: the table gives 0 for it, yet it keeps level 1 and
    // leaves with one entry of 8 wheels in place of its 12.
    EXPECT_EQ(train->level, 1);
    ASSERT_EQ(train->collectedList.size(), 1u) << "the 12 wheels held give way to the 8 carried";
    EXPECT_FLOAT_EQ(SavedStock(*train, kWheel), 8);
    EXPECT_EQ(written.collectorDatasList.size(), 2u);

    // The old level plays on while the next one loads, and writes nothing more.
    ASSERT_TRUE(RunUntilScene("Scene_1"));
    EXPECT_EQ(ReadSave(SaveFilePath()).craftItemsList.size(), written.craftItemsList.size());
    Run(0.5);
    // Checks the same numbers again in the running second level, to show that it really starts
    // from the record and not from its scene file alone.
    EXPECT_EQ(Bench().level, 2);
    EXPECT_FLOAT_EQ(Bench().GetAlreadyCollectedResource(kWood), 0);
    EXPECT_EQ(Store().level, 0);
    EXPECT_FLOAT_EQ(Stock(Store(), kWood), 0);
    EXPECT_EQ(TrainStore().level, 1);
    EXPECT_FLOAT_EQ(Stock(TrainStore(), kWheel), 8);
    std::set<std::string> arrived;
    for (HumanCollector* h : People())
        arrived.insert(h->collectorData->id);
    EXPECT_EQ(arrived, survivors) << "the finished level's survivors, not the new level's placed crew";
    EXPECT_FALSE(Saver().dontSave) << "the new level saves again";
}

// The level-complete panel can come up while an upgrade is still under way (the last load delivered,
// another craft assembling): the next level starts that item afresh at its carried level, with nothing
// under way that nobody would fetch for.
TEST_F(SceneProgression, AnUpgradeUnderWayWhenTheLevelEndsStaysBehind) {
    WriteLevels(2);
    LaunchScene("Scene_0");
    // Set by hand in place of a real upgrade. The flag has to be cleared in the written record
    // already, not just after the next level has loaded.
    Bench().isInImproveProgress = true;
    SharedService<Main>()->EndLevel();
    const SavingData written = ReadSave(SaveFilePath());
    ASSERT_NE(Saved(written, "bench"), nullptr);
    EXPECT_FALSE(Saved(written, "bench")->isInImproveProgress);
    ASSERT_TRUE(RunUntilScene("Scene_1"));
    Run(0.5);
    EXPECT_EQ(Bench().level, 2);
    EXPECT_FALSE(Bench().isInImproveProgress);
}

// The next index is playing + 1, or 0 after the last level. In this table the wrap to 0 coincides
// with nothing being carried: of three levels, ending index 1 leads to 2 with the camp, ending
// index 2 leads to 0 without it.
TEST_F(SceneProgression, TheEndOfALevelWritesAndLoadsTheNextLevelOrTheFirstAfterTheLast) {
    struct Case {
        const char* what;
        int levels;
        int playing;
        int next;
        bool carried; // the craft levels and survivors go along
    };
    for (const Case& c : {Case{"two levels, the first ends", 2, 0, 1, true},
                          Case{"two levels, the second ends", 2, 1, 0, false},
                          Case{"three levels, the first ends", 3, 0, 1, true},
                          Case{"three levels, the second ends", 3, 1, 2, true},
                          Case{"three levels, the third ends", 3, 2, 0, false},
                          Case{"a single level ends", 1, 0, 0, false}}) {
        SCOPED_TRACE(c.what);
        // Each case starts with an empty data folder and without the extra levels. Otherwise the
        // single-level case would still find Scene_1 and Scene_2 left by the three-level cases
        // before it. Scene_0 needs no removal, as WriteLevels rewrites it every time.
        std::filesystem::remove_all(data_);
        std::filesystem::create_directories(data_);
        for (const char* level : {"scenes/Scene_1.json", "scenes/Scene_2.json"})
            std::filesystem::remove(content_ / level);
        WriteLevels(c.levels);
        SetSceneIndexPreference(c.playing);
        const std::string playing = "Scene_" + std::to_string(c.playing);
        LaunchScene(playing);
        Bench().level = 4;
        // Keeps a reference to this very Main, since SharedService may give the new level's one
        // later. It tests false once the object is destroyed, which shows the reload even when a
        // single level follows itself and the scene name stays Scene_0.
        const Ref<Main> ended = SharedService<Main>()->RefAs<Main>();
        ended->EndLevel();
        EXPECT_EQ(SceneIndexPreference(), c.next);
        const SavingData written = ReadSave(SaveFilePath());
        EXPECT_EQ(written.finishedSceneIndex, c.playing);
        EXPECT_EQ(!written.craftItemsList.empty(), c.carried);
        EXPECT_EQ(!written.collectorDatasList.empty(), c.carried);
        const std::string next = "Scene_" + std::to_string(c.next);
        // The same level again is loaded anew: the ended level's objects go.
        ASSERT_TRUE(RunUntil([&] { return !ended; }, 10.0));
        EXPECT_EQ(engine_->scene().name(), next);
        Run(0.5);
        // The bench was put at 4, so both outcomes are distinct from it: 2 from the table when
        // carried, 0 when the level starts fresh.
        EXPECT_EQ(Bench().level, c.carried ? 2 : 0);
        EXPECT_EQ(People().size(), 2u);
        // The train's wheels are the second level's start alone; the third finds its own.
        EXPECT_FLOAT_EQ(Stock(TrainStore(), kWheel), c.next == 1 ? 8 : 0);
    }
}

TEST_F(SceneProgression, TheLoaderLoadsTheLevelThePreferenceNamesAndLevelZeroForOneOutsideItsList) {
    struct Case {
        const char* what;
        std::optional<int> preference;
        const char* scene;
        int indexAfter;
        bool logged;
    };
    for (const Case& c :
         {Case{"no preference", std::nullopt, "Scene_0", 0, false},
          Case{"the second level", 1, "Scene_1", 1, false}, Case{"the third level", 2, "Scene_2", 2, false},
          Case{"an index past the list", 5, "Scene_0", 0, true},
          Case{"a negative index", -1, "Scene_0", 0, true}}) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(data_);
        std::filesystem::create_directories(data_);
        WriteLevels(3);
        // With no value nothing is written, and since the folder was just emptied there is no
        // preference file at all for this case.
        if (c.preference)
            SetSceneIndexPreference(*c.preference);
        // The log is searched for a message in each case, so text from an earlier one must not
        // remain.
        log_.Clear();
        LaunchScene("Loading Scene");
        const SceneLoader* loader = At<SceneLoader>("SceneLoader");
        ASSERT_NE(loader, nullptr);
        ASSERT_TRUE(RunUntilScene(c.scene)) << engine_->scene().name();
        // An index outside the list is also corrected in the preferences: 5 and -1 both become 0.
        // The message names levels 0 to 2 because three were written, and it must be absent when
        // the index is valid or missing.
        EXPECT_EQ(engine_->preferences().GetInt("sceneIndex", 0), c.indexAfter);
        EXPECT_EQ(log_.Contains("but the game has levels 0 to 2; level 0 is loaded"), c.logged)
            << log_.Text();
        EXPECT_NE(SharedService<Main>(), nullptr);
        Run(0.5);
        EXPECT_EQ(People().size(), 2u) << "the level starts as a fresh camp";
        // The loader came along and saw the load through.
        ASSERT_NE(At<SceneLoader>("SceneLoader"), nullptr);
        EXPECT_FLOAT_EQ(At<SceneLoader>("SceneLoader")->Progress(), 1.0f);
    }
}

TEST_F(SceneProgression, TheLoadingScreenShowsTheLevelAndTheBarFromTheLoadsProgress) {
    WriteLevels(2);
    SetSceneIndexPreference(1);
    // Builds the engine by hand instead of using LaunchScene, which would already play half a
    // second and miss the early part of the bar.
    Engine& e = MakeEngine();
    e.SetPersistentDataPath(data_);
    e.SetPreferences(std::make_unique<FilePreferences>(data_ / "preferences.txt"));
    ASSERT_TRUE(e.LoadScene("Loading Scene").ok());
    std::vector<float> bar;
    std::string level, lastText;
    // Samples the screen once per frame, with a limit of 200 frames so that a load that never
    // finishes fails the scene check below instead of hanging.
    for (int i = 0; i < 200 && e.scene().name() == "Loading Scene"; ++i) {
        e.Frame(kTick);
        // The switch can happen inside Frame, and the loading screen's widgets may be read only
        // while that scene still plays.
        if (e.scene().name() != "Loading Scene")
            break;
        bar.push_back(At<Image>("Canvas/Bar")->fillAmount);
        level = At<Text>("Canvas/Level")->text;
        lastText = At<Text>("Canvas/Progress")->text;
    }
    EXPECT_EQ(e.scene().name(), "Scene_1");
    // The index counts from 0 but the player sees levels from 1, so preference 1 reads as Level 2.
    EXPECT_EQ(level, "Level 2");
    // Needed for the next check to mean something, as an empty or single-element list always
    // counts as sorted.
    ASSERT_GE(bar.size(), 3u);
    EXPECT_TRUE(std::is_sorted(bar.begin(), bar.end()));
    // At least one value strictly between the ends shows that the bar fills gradually and does not
    // jump from empty to full.
    EXPECT_TRUE(std::any_of(bar.begin(), bar.end(), [](float f) { return f > 0.05f && f < 0.95f; }));
    // rfind with position 0 can match at the very start alone, so this tests how the text begins
    // and leaves the rest open.
    EXPECT_EQ(lastText.rfind("Loading ", 0), 0u) << lastText;
}

} // namespace
} // namespace rh::test
