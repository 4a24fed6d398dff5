// The asynchronous scene load: built a part a frame with a progress that tells how far, swapped in only
// when activation is allowed, objects marked to survive carried over, a broken scene refused without
// touching the one that plays; and which scenes make up the build.
#include "../TestTempDir.h"
#include "SceneTestKit.h"

#include "platform/io/Log.h"

#include <string>

namespace rh::test {
namespace {

// A scene of `roots` root objects, each a probe with two children.
std::string ProbeScene(int roots, const std::string& prefix) {
    // Every root brings three objects, so 40 roots make 120. Only the root has a probe, and roots
    // are numbered from 0, which gives names such as "New39".
    Json objects = Json::array();
    for (int i = 0; i < roots; ++i)
        objects.push_back({{"name", prefix + std::to_string(i)},
                           {"components", {{{"type", "TestProbe"}}}},
                           {"children", {{{"name", "A"}}, {{"name", "B"}}}}});
    return Json{{"objects", objects}}.dump();
}

// The journal is shared by the whole process, so it is cleared on both sides of a test. TearDown
// drops the engine before clearing, so that entries written while its scene dies don't leak into
// the next test.
class SceneLoadAsync : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene files name TestProbe, so the type has to be registered before a scene is
        // loaded.
        RegisterKitTypes();
        Journal::Get().Clear();
    }
    void TearDown() override {
        engine.reset();
        Journal::Get().Clear();
    }
    // A second call destroys the engine of the first, and references taken from that one dangle.
    // Tests write their scene files before or after this call, but before the load that reads
    // them.
    Engine& Make(std::size_t objectsPerFrame = 30) {
        // The old engine goes first: a new one would route its log through it.
        engine.reset();
        EngineOptions o = TestEngineOptions();
        o.contentDir = dir.path();
        o.asyncLoadObjectsPerFrame = objectsPerFrame;
        engine = std::make_unique<Engine>(o);
        return *engine;
    }
    void Frame() { engine->Frame(kFrame); }

    TestTempDir dir{"async-load"};
    std::unique_ptr<Engine> engine;
    // Collects the log for the whole test, so a test that looks for one message clears it first.
    Log::Capture log;
};

TEST_F(SceneLoadAsync, BuildsAcrossFramesWithRisingProgressThenSwapsInTheNewScene) {
    dir.Write("scenes/Old.json", ProbeScene(1, "Old"));
    dir.Write("scenes/Next.json", ProbeScene(40, "New")); // 120 objects, 30 a frame
    Engine& e = Make();
    ASSERT_TRUE(e.LoadScene("Old").ok());
    Frame();
    // The operation is held here as well as in the engine, so it can still be asked about its
    // result after the load has ended.
    auto op = e.LoadSceneAsync("Next");
    ASSERT_FALSE(op->IsDone());
    std::vector<float> seen;
    int frames = 0;
    // The cap of 100 frames turns a load that never ends into a failed assertion instead of a
    // hang.
    while (!op->IsDone() && frames < 100) {
        // The old scene plays on until the frame that finishes the load.
        EXPECT_EQ(e.scene().name(), "Old");
        Frame();
        ++frames;
        seen.push_back(op->Progress());
    }
    ASSERT_TRUE(op->IsDone());
    EXPECT_FALSE(op->Failed());
    EXPECT_EQ(e.scene().name(), "Next");
    EXPECT_NE(e.scene().FindByPath("New39/B"), nullptr);
    EXPECT_EQ(e.scene().FindByPath("Old0"), nullptr);
    // Read, count, four build steps of 30 objects, resolve and swap.
    EXPECT_GE(frames, 6);
    // Progress may stand still from one frame to the next but must not fall.
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_GE(seen[i], seen[i - 1]) << "frame " << i;
    // The middle sample shows that progress really moves through the range: a load that jumped
    // from 0 to 1 would pass the check above. The size is asserted first to keep the index valid.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_GT(seen[seen.size() / 2], 0.1f);
    EXPECT_LT(seen[seen.size() / 2], 0.9f);
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    // The counts are exact, so a probe woken twice during the swap, or an old one left without its
    // OnDestroy, would be noticed.
    EXPECT_EQ(Journal::Get().Count("Awake New0"), 1);
    EXPECT_EQ(Journal::Get().Count("OnDestroy Old0"), 1);
}

TEST_F(SceneLoadAsync, ABuiltSceneWaitsAtNineTenthsUntilActivationIsAllowed) {
    dir.Write("scenes/Old.json", ProbeScene(1, "Old"));
    dir.Write("scenes/Next.json", ProbeScene(2, "New"));
    Engine& e = Make();
    ASSERT_TRUE(e.LoadScene("Old").ok());
    auto op = e.LoadSceneAsync("Next");
    op->allowSceneActivation = false;
    // The scene has 6 objects against 30 a frame, so 20 frames are far more than the build needs.
    // What still holds it back is the flag alone.
    for (int i = 0; i < 20; ++i)
        Frame();
    EXPECT_FALSE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_EQ(e.scene().name(), "Old");
    EXPECT_EQ(Journal::Get().Count("Awake New0"), 0) << "nothing of the new scene wakes before activation";
    op->allowSceneActivation = true;
    // One frame has to be enough, because the building is already done and only the swap is left.
    Frame();
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(e.scene().name(), "Next");
}

TEST_F(SceneLoadAsync, AnObjectMarkedToSurviveGoesAlongIntoTheNewScene) {
    dir.Write("scenes/Old.json", ProbeScene(2, "Old"));
    dir.Write("scenes/Next.json", ProbeScene(1, "New"));
    Engine& e = Make();
    ASSERT_TRUE(e.LoadScene("Old").ok());
    Frame();
    // Old0 stays unmarked and serves as the counterpart: it has to go while Old1 comes along.
    e.scene().FindByPath("Old1")->SetDontDestroyOnLoad(true);
    auto op = e.LoadSceneAsync("Next");
    for (int i = 0; i < 20 && !op->IsDone(); ++i)
        Frame();
    ASSERT_TRUE(op->IsDone());
    EXPECT_EQ(e.scene().FindByPath("Old0"), nullptr);
    ASSERT_NE(e.scene().FindByPath("Old1"), nullptr);
    EXPECT_NE(e.scene().FindByPath("New0"), nullptr);
    // No OnDestroy shows that the object itself was moved over, not destroyed and made again under
    // the same name.
    EXPECT_EQ(Journal::Get().Count("OnDestroy Old1"), 0);
}

TEST_F(SceneLoadAsync, ASceneThatCannotBeBuiltFailsAndLeavesTheSceneThatPlays) {
    struct Case {
        const char* what;
        const char* scene;
        const char* text; // written as the scene's file unless null
        const char* logged;
    };
    // The three rows break at different stages: finding the file, parsing it, and creating a
    // component from valid JSON.
    for (const Case& c : {
             Case{"no such file", "Missing", nullptr, "there is no scene \"Missing\""},
             Case{"not JSON", "Garbled", "{ objects: [", "Garbled.json"},
             Case{"an unknown component", "Unknown",
                  R"({"objects": [{"name": "X", "components": [{"type": "NoSuchThing"}]}]})", "NoSuchThing"},
         }) {
        SCOPED_TRACE(c.what);
        dir.Write("scenes/Old.json", ProbeScene(1, "Old"));
        if (c.text)
            dir.Write(std::string("scenes/") + c.scene + ".json", c.text);
        Engine& e = Make();
        ASSERT_TRUE(e.LoadScene("Old").ok());
        // Clearing after the plain load means that the text searched below comes from the
        // asynchronous load only.
        log.Clear();
        auto op = e.LoadSceneAsync(c.scene);
        for (int i = 0; i < 20 && !op->IsDone(); ++i)
            Frame();
        EXPECT_TRUE(op->IsDone());
        EXPECT_TRUE(op->Failed());
        EXPECT_FALSE(op->errors().empty());
        EXPECT_EQ(e.scene().name(), "Old");
        EXPECT_NE(e.scene().FindByPath("Old0"), nullptr);
        // The engine lets go of the failed load, so nothing is left pending, while the test's own
        // handle still answers.
        EXPECT_EQ(e.asyncLoad(), nullptr);
        EXPECT_NE(log.Text().find(c.logged), std::string::npos) << log.Text();
    }
}

TEST_F(SceneLoadAsync, ANewerLoadReplacesOneStillRunning) {
    dir.Write("scenes/Old.json", ProbeScene(1, "Old"));
    dir.Write("scenes/Slow.json", ProbeScene(40, "Slow"));
    dir.Write("scenes/Quick.json", ProbeScene(1, "Quick"));
    Engine& e = Make();
    ASSERT_TRUE(e.LoadScene("Old").ok());
    auto slow = e.LoadSceneAsync("Slow");
    // Two frames build at most 2 * 30 = 60 of the 120 objects, so the slow load is sure to be
    // unfinished when the next one comes.
    Frame();
    Frame();
    auto quick = e.LoadSceneAsync("Quick");
    // The replaced load ends at once, before another frame runs. It counts as done and failed, so
    // code that waits for it does not wait forever.
    EXPECT_TRUE(slow->IsDone());
    EXPECT_TRUE(slow->Failed());
    for (int i = 0; i < 20 && !quick->IsDone(); ++i)
        Frame();
    EXPECT_FALSE(quick->Failed());
    EXPECT_EQ(e.scene().name(), "Quick");
    // Roots of the slow scene that were already built must be dropped and not end up in the scene
    // that won.
    EXPECT_EQ(e.scene().FindByPath("Slow0"), nullptr);
}

// Levels are looked up from Scene_0 upward until a number is missing: with Scene_0 and Scene_2 the
// search ends at 1, so one level counts. The loader is listed first but is not a level, so three
// names in the build mean two levels.
TEST_F(SceneLoadAsync, TheBuildIsTheLoaderAndTheLevelScenesUpToTheFirstGap) {
    struct Case {
        const char* what;
        std::vector<std::string> files;
        std::vector<std::string> build;
        int levels;
    };
    for (const Case& c : {
             Case{"loader and two levels",
                  {"Loading Scene", "Scene_0", "Scene_1", "Tiny"},
                  {"Loading Scene", "Scene_0", "Scene_1"},
                  2},
             Case{"loader and one level", {"Loading Scene", "Scene_0"}, {"Loading Scene", "Scene_0"}, 1},
             Case{"a gap ends the levels", {"Scene_0", "Scene_2"}, {"Scene_0"}, 1},
             Case{"no levels at all", {"Other"}, {}, 0},
         }) {
        SCOPED_TRACE(c.what);
        // A new folder for each row keeps the scenes of an earlier row from filling a gap in a
        // later one.
        TestTempDir content("build-scenes");
        for (const std::string& f : c.files)
            content.Write("scenes/" + f + ".json", R"({"objects": []})");
        EngineOptions o = TestEngineOptions();
        o.contentDir = content.path();
        Engine e(o);
        EXPECT_EQ(e.BuildScenes(), c.build);
        EXPECT_EQ(e.LevelScenesInBuild(), c.levels);
    }
}

} // namespace
} // namespace rh::test
