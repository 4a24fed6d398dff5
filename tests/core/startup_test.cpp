// The guaranteed start-up order of a game scene.
#include "GameFixture.h"

#include "core/MainRefs.h"
#include "core/world/Main.h"
#include "persistence/SavingManager.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/services/ServiceLocator.h"

#include <algorithm>

namespace rh::test {
namespace {

// Filled in call order by the probes and the saver, so an event's index is its place in time. It
// is global because the components are created by name from the scene and hold no link to the
// fixture.
std::vector<std::string> gEvents;

// Records the lifecycle calls it sees, and whether its references were all set by then.
class TestStartupProbe : public MainRefs {
public:
    void Awake() override { gEvents.push_back("awake:" + name()); }
    void SetRefsInit() override {
        MainRefs::SetRefsInit();
        // Judged after the base call, so the suffix tells what that pass left behind. An
        // incomplete pass logs ":missing", and a later complete one adds a separate ":all" entry.
        gEvents.push_back(std::string("refs:") + name() + (AllRefsSet() ? ":all" : ":missing"));
    }
    void OnInitializeFinished() override { gEvents.push_back("init:" + name()); }
    void Start() override {
        MainRefs::Start();
        gEvents.push_back("start:" + name());
    }
};

class TestRecordingSaver : public SavingManager {
public:
    void StartLoadData() override {
        // The event is logged once the base call has returned, so "load" marks the end of that
        // call, not its beginning.
        SavingManager::StartLoadData();
        gEvents.push_back("load");
    }
};

class StartupTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The names must match the "type" strings in Scene(), and registration must come before a
        // test loads it.
        TypeRegistry::Instance().RegisterComponent<TestStartupProbe>("TestStartupProbe");
        TypeRegistry::Instance().RegisterComponent<TestRecordingSaver>("TestRecordingSaver");
        gEvents.clear();
    }

    // Main is written last on purpose: the engine must still create it first.
    std::string Scene(const std::string& skipService = "") {
        return R"({"objects": [
            {"name": "ProbeA", "components": [{"type": "TestStartupProbe"}]},
            {"name": "Saver", "components": [{"type": "TestRecordingSaver"}]},
            )" +
               ServiceObjects(skipService) +
               R"(,
            {"name": "ProbeB", "components": [{"type": "TestStartupProbe"}]},
            {"name": "Main", "components": [{"type": "Main", "savingManager": "Saver"}]}
        ]})";
    }

    // Finds the first occurrence. The -1 for an absent event is smaller than every real index, so
    // a less-than check passes when its left event is missing; presence has to be proved
    // separately.
    long Index(const std::string& e) const {
        auto it = std::find(gEvents.begin(), gEvents.end(), e);
        return it == gEvents.end() ? -1 : it - gEvents.begin();
    }
};

TEST_F(StartupTest, CreationThenReferencesThenLoadThenStart) {
    Engine& e = Load(Scene());
    Main* main = e.scene().FindObjectOfType<Main>();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->IsInitialized());
    EXPECT_EQ(main->sharedObjectsReadyList.size(), static_cast<size_t>(MainRefs::kServiceCount));
    // Pins the number itself, since the comparison above holds for whatever count both sides
    // share.
    EXPECT_EQ(MainRefs::kServiceCount, 14);

    for (const char* probe : {"ProbeA", "ProbeB"}) {
        SCOPED_TRACE(probe);
        std::string p = probe;
        // Without this, an absent awake event would give -1 and satisfy the ordering check below.
        ASSERT_GE(Index("awake:" + p), 0);
        EXPECT_GE(Index("refs:" + p + ":all"), 0) << "references were incomplete in the first pass";
        // Every creation step before the first pass; both passes before the load; the load before starts.
        EXPECT_LT(Index("awake:" + p), Index("refs:ProbeA:all"));
        // Each probe is compared with both init events, so one probe cannot initialise while the
        // other still waits for its references.
        EXPECT_LT(Index("refs:" + p + ":all"), Index("init:ProbeA"));
        EXPECT_LT(Index("refs:" + p + ":all"), Index("init:ProbeB"));
        EXPECT_LT(Index("load"), Index("start:" + p));
        EXPECT_LT(Index("init:" + p), Index("start:ProbeA"));
    }
    EXPECT_LT(Index("init:ProbeB"), Index("start:ProbeA"));
    // Also proves that the load happened at all, which the less-than checks on "load" cannot.
    EXPECT_EQ(std::count(gEvents.begin(), gEvents.end(), "load"), 1);
    EXPECT_TRUE(Services().screenSleep().keepAwake()) << "Main keeps the screen awake once it starts";
    EXPECT_TRUE(e.scene().FindObjectOfType<TestRecordingSaver>()->isSavingDataLoadComplete);
}

TEST_F(StartupTest, FewerThanFourteenServicesNeverInitialise) {
    Engine& e = Load(Scene("GoldenDropHandler"));
    EXPECT_FALSE(e.scene().FindObjectOfType<Main>()->IsInitialized());
    // Here -1 is the wanted result: one absent service holds back the load and the init calls.
    EXPECT_EQ(Index("load"), -1);
    EXPECT_EQ(Index("init:ProbeA"), -1);
    EXPECT_EQ(Index("refs:ProbeA:all"), -1);
    // Components still start, with whatever references exist.
    EXPECT_GE(Index("start:ProbeA"), 0);
}

TEST_F(StartupTest, MainWithoutSavingManagerStillInitialisesAndSaysSo) {
    // The saver is optional for initialisation; its absence shows up in the log instead.
    Load(R"({"objects": [)" + ServiceObjects() + R"(, {"name": "Main", "components": [{"type": "Main"}]}]})");
    EXPECT_TRUE(engine_->scene().FindObjectOfType<Main>()->IsInitialized());
    EXPECT_TRUE(log_.Contains("no savingManager"));
}

} // namespace
} // namespace rh::test
