// The runner through the loader: `scene` tells where the run is, and a run started in the loader goes on
// in the level the preference names.
#include "../platform/HeadlessKit.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

namespace rh {
namespace {

class SceneCommand : public test::HeadlessTest {
protected:
    std::vector<nlohmann::json> Lines(const std::string& out) {
        std::vector<nlohmann::json> lines;
        std::istringstream in(out);
        for (std::string l; std::getline(in, l);)
            lines.push_back(nlohmann::json::parse(l, nullptr, false));
        return lines;
    }
};

TEST_F(SceneCommand, ARunStartedInTheLoaderGoesOnInTheLevelThePreferenceNames) {
    struct Case {
        const char* what;
        const char* preference; // the preference file's text, or null for none
        const char* level;
        bool logged;
    };
    for (const Case& c : {Case{"a first launch", nullptr, "Scene_0", false},
                          Case{"a preference past the levels", "sceneIndex=int:7\n", "Scene_0", true}}) {
        SCOPED_TRACE(c.what);
        test::TestTempDir data("scene-data");
        if (c.preference)
            data.Write("preferences.txt", c.preference);
        test::ProcessResult r = RunScript("--scene 'Loading Scene' --data-dir '" + data.path().string() + "'",
                                          "scene\nadvance 2\nscene\n");
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto lines = Lines(r.out);
        ASSERT_EQ(lines.size(), 2u) << r.out;
        EXPECT_EQ(lines[0]["scene"], "Loading Scene");
        EXPECT_TRUE(lines[0]["finishedSceneIndex"].is_null());
        EXPECT_EQ(lines[1]["scene"], c.level);
        EXPECT_EQ(lines[1]["sceneIndex"], 0);
        EXPECT_EQ(lines[1]["finishedSceneIndex"], 0);
        EXPECT_TRUE(lines[1]["loading"].is_null());
        const std::string log = data.Read("railhaven.log");
        EXPECT_EQ(log.find("but the game has levels 0 to") != std::string::npos, c.logged) << log;
    }
}

} // namespace
} // namespace rh
