#pragma once
// A real engine on a tiny camp: game types registered, content written to a temporary folder, fixed seed,
// simulated clock, captured log.
#include "../TestTempDir.h"
#include "CampChecks.h"
#include "core/world/GameTypes.h"
#include "platform/PlatformTypes.h"
#include "platform/engine/Engine.h"
#include "platform/io/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace rh::test {

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameTypes();
        content_ = temp_.path();
        std::filesystem::create_directories(content_ / "assets");
        std::filesystem::create_directories(content_ / "templates");
        std::filesystem::create_directories(content_ / "scenes");
    }
    void TearDown() override {
        FailOnInvariantBreaks(engine_.get(), expectInvariantBreaks_);
        engine_.reset();
    }

    void WriteContent(const std::string& relative, const std::string& text) { temp_.Write(relative, text); }

    // A file of the game's own content, so that fixtures use the shipped survivor and loot piles.
    static std::string ShippedContent(const std::string& relative) {
        std::ifstream in(std::filesystem::path(RH_DEFAULT_CONTENT_DIR) / relative);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // A folder of the game's own content, copied whole into the fixture's content.
    void CopyShippedFolder(const std::string& relative) {
        std::filesystem::copy(std::filesystem::path(RH_DEFAULT_CONTENT_DIR) / relative, content_ / relative,
                              std::filesystem::copy_options::recursive);
    }

    Engine& MakeEngine() {
        EngineOptions o;
        o.contentDir = content_;
        o.simulatedClock = true;
        o.seed = 1;
        engine_ = std::make_unique<Engine>(o);
        AddPlatformSystems(*engine_);
        AddCampInvariants(*engine_);
        return *engine_;
    }

    // Loads `sceneJson` (a scene document) and runs the first frame; fails the test on load errors.
    Engine& Load(const std::string& sceneJson) {
        Engine& e = engine_ ? *engine_ : MakeEngine();
        auto r = e.LoadSceneJson(nlohmann::json::parse(sceneJson), "test.json", "Test");
        for (auto& err : r.errors)
            ADD_FAILURE() << err;
        e.Frame(0.0);
        return e;
    }

    TestTempDir temp_{"game"};
    std::filesystem::path content_;
    std::unique_ptr<Engine> engine_;
    // Set by tests that put the camp in a broken state on purpose.
    bool expectInvariantBreaks_ = false;
    Log::Capture log_;
};

// The fourteen services as scene objects, for tests that need an initialised scene. `skip` leaves one out.
std::string ServiceObjects(const std::string& skip = "");

} // namespace rh::test
