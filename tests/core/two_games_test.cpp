// Two games in one process keep apart: played side by side on one thread, or at once on two threads, each
// ends exactly as it ends when played alone; its world, and every line it logged. What the economy report
// needs to play several seeds at once.
#include "core/world/GameTypes.h"
#include "platform/PlatformTypes.h"
#include "platform/assets/ObjectBuilder.h"
#include "platform/engine/Engine.h"
#include "platform/io/Log.h"
#include "platform/services/Localisation.h"
#include "platform/services/ServiceLocator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace rh::test {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kFrames = 30 * 60; // half a minute of the first level

// The first level on its own engine, as the headless game plays it (with no data folder, so nothing is
// saved), started at a fixed moment so that two runs read the same clock.
class Game {
public:
    explicit Game(std::uint64_t seed) {
        EngineOptions o;
        o.contentDir = RH_DEFAULT_CONTENT_DIR;
        o.simulatedClock = true;
        o.simulatedStartUtc = *DateTime::FromParts(2024, 3, 1, 8, 0, 0, 0, DateTimeKind::Utc);
        o.seed = seed;
        engine_ = std::make_unique<Engine>(o);
        log_ = std::make_unique<Log::Capture>();
        AddPlatformSystems(*engine_);
        engine_->services().SetLocalisation(
            TableLocalisation::Open(o.contentDir / "localisation", TableLocalisation::kDefaultLanguage));
        for (const std::string& e : engine_->LoadScene("Scene_0").errors)
            ADD_FAILURE() << e;
        engine_->Frame(0.0);
    }
    ~Game() {
        log_.reset();
        engine_.reset();
    }
    void Frame() { engine_->Frame(kFrame); }
    // The whole world as the runner's dump shows it, then what the game logged.
    std::string Result() {
        ContextScope scope(engine_->context());
        WriteContext w;
        Json objects = Json::array();
        for (GameObject* root : engine_->scene().Roots())
            objects.push_back(DumpObject(*root, w));
        return objects.dump(1) + "\n" + log_->Text();
    }

private:
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Log::Capture> log_; // on the engine's own route
};

std::string PlayAlone(std::uint64_t seed) {
    Game game(seed);
    for (int i = 0; i < kFrames; ++i)
        game.Frame();
    return game.Result();
}

TEST(TwoGames, EachEndsAsItDoesAloneSideBySideOnOneThreadAndAtOnceOnTwo) {
    RegisterGameTypes();
    const std::string alone1 = PlayAlone(1);
    const std::string alone2 = PlayAlone(2);
    ASSERT_NE(alone1, alone2) << "the seeds make different games";

    {
        // Frame by frame in turns: each frame makes its own engine current.
        Game one(1), two(2);
        for (int i = 0; i < kFrames; ++i) {
            one.Frame();
            two.Frame();
        }
        EXPECT_TRUE(one.Result() == alone1) << "seed 1 beside seed 2 on one thread";
        EXPECT_TRUE(two.Result() == alone2) << "seed 2 beside seed 1 on one thread";
    }

    std::string together1, together2;
    std::thread a([&] { together1 = PlayAlone(1); });
    std::thread b([&] { together2 = PlayAlone(2); });
    a.join();
    b.join();
    EXPECT_TRUE(together1 == alone1) << "seed 1 on a thread beside seed 2";
    EXPECT_TRUE(together2 == alone2) << "seed 2 on a thread beside seed 1";
}

} // namespace
} // namespace rh::test
