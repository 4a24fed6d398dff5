// The headless runner started on a copy of the shipped content with one file broken: the run fails with the
// file and the place, never with an exception, a crash or a clean exit. A broken scene (or a template or
// asset it names) stops the start; a broken text table leaves the level playable with the default texts.
#include "HeadlessKit.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

namespace rh {
namespace {

namespace fs = std::filesystem;

class BrokenContent : public test::HeadlessTest {
protected:
    // A fresh copy of the shipped content (without the sounds).
    fs::path CopyContent() {
        const fs::path content = dir_ / "content";
        fs::remove_all(content);
        fs::create_directories(content);
        for (const char* folder : {"scenes", "templates", "assets", "localisation"})
            fs::copy(fs::path(RH_DEFAULT_CONTENT_DIR) / folder, content / folder,
                     fs::copy_options::recursive);
        return content;
    }
};

// Puts `raw` (JSON text, such as a number no parser can hold) at `pointer` of the JSON file `file`.
void Plant(const fs::path& file, const std::string& pointer, const std::string& raw) {
    nlohmann::json doc;
    std::ifstream(file) >> doc;
    doc[nlohmann::json::json_pointer(pointer)] = "@planted@";
    std::string text = doc.dump(1);
    text.replace(text.find("\"@planted@\""), 11, raw);
    std::ofstream(file) << text;
}

TEST_F(BrokenContent, ABrokenShippedFileFailsTheRunWithItsFileAndPlace) {
    struct Case {
        const char* what;
        const char* file;
        const char* pointer; // where the fault is planted
        const char* raw;
        const char* error;   // after "<content>/<file>: "
        const char* verdict; // the runner's word on it
    } cases[] = {
        {"a text number past a double", "localisation/en.json", "/CRAFT", "1e999",
         "/CRAFT: number 1e999 is out of range", "the level started with"},
        {"a text that is not a text", "localisation/en.json", "/CRAFT", "7", "/CRAFT: expected a string",
         "the level started with"},
        {"a text table that is not JSON", "localisation/en.json", "/CRAFT", "\"Build\",,", "line ",
         "the level started with"},
        {"an asset number past a double", "assets/FoodStorage.json", "/capacity", "-1e999",
         "/capacity: number -1e999 is out of range", "error: the scene \"Scene_0\" could not be loaded"},
        {"a scene number past a double", "scenes/Scene_0.json", "/objects/0/position", "[1e999, 0, 0]",
         "/objects/0/position/0: number 1e999 is out of range",
         "error: the scene \"Scene_0\" could not be loaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path content = CopyContent();
        Plant(content / c.file, c.pointer, c.raw);
        auto r = RunScript(
            "--content '" + content.string() + "' --data-dir '" + (dir_ / "data").string() + "'", "quit\n");
        const std::string& err = r.err;
        EXPECT_EQ(r.exitCode, 1) << err;
        EXPECT_NE(err.find((content / c.file).string() + ": " + c.error), std::string::npos) << err;
        EXPECT_NE(err.find(c.verdict), std::string::npos) << err;
        EXPECT_EQ(err.find("terminate"), std::string::npos) << err;
    }
}

} // namespace
} // namespace rh
