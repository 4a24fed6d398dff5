/*
 * Exercises the services around the game: translation tables, the analytics file, the check and
 * opening of web addresses, and the locator that hands services out. The tests use real files in a
 * temporary folder and a real child process, so they also cover what reaches the disk and the
 * command line. Time comes from a simulated clock where stamps are compared. The locator is shared
 * by the whole process, so its test resets it at both ends.
 */
#include "../TestTempDir.h"
#include "platform/engine/Engine.h"
#include "platform/io/Log.h"
#include "platform/services/ServiceLocator.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>

namespace rh {
namespace {

namespace fs = std::filesystem;

using test::TestTempDir;

TEST(Localisation, TablesTranslateTheCurrentLanguageAndBadLanguagesChangeNothing) {
    TestTempDir dir{"services"};
    dir.Write("English.json", R"({"CRAFT": "CRAFT", "tutorial_3": "Tap the tree"})");
    // The number is a deliberate mistake in one entry. It must be reported without costing the
    // rest of the table, and the slash in its key appears as "~1" in the JSON pointer.
    dir.Write("Russian.json", R"({"CRAFT": "СОЗДАТЬ", "odd/key": 5})");
    TableLocalisation loc(dir.path());
    int localized = 0;
    // Counts the language changes that listeners hear of: one each for English and Russian, none
    // for the refused ones.
    loc.OnLocalize.Add([&] { ++localized; });

    EXPECT_FALSE(loc.Translate("CRAFT")) << "no language yet";
    ASSERT_TRUE(loc.SetLanguage("English"));
    EXPECT_EQ(loc.Translate("tutorial_3"), "Tap the tree");
    {
        Log::Capture log;
        ASSERT_TRUE(loc.SetLanguage("Russian"));
        EXPECT_TRUE(log.Contains("Russian.json: /odd~1key: expected a string"));
    }
    EXPECT_EQ(loc.Translate("CRAFT"), "СОЗДАТЬ");
    EXPECT_FALSE(loc.Translate("tutorial_3")) << "keys of the previous language are gone";
    EXPECT_EQ(localized, 2);

    // A language without a table, a path leading out of the folder, an empty name and a name with
    // the extension are each refused with one error, and Russian stays loaded.
    for (const char* bad : {"German", "../English", "", "English.json"}) {
        Log::Capture log;
        EXPECT_FALSE(loc.SetLanguage(bad)) << bad;
        EXPECT_EQ(log.ErrorCount(), 1) << bad;
    }
    EXPECT_EQ(loc.CurrentLanguage(), "Russian");
    EXPECT_EQ(loc.Translate("CRAFT"), "СОЗДАТЬ");
    EXPECT_EQ(localized, 2);
    EXPECT_EQ(loc.Languages(), (std::vector<std::string>{"English", "Russian"}));
    EXPECT_FALSE(loc.IsRightToLeft());
    EXPECT_TRUE(ILocalisation::IsRightToLeftLanguage("Arabic"));
}

TEST(Analytics, FileAnalyticsWritesJsonLinesAfterActivationInSessionsAndNeverTheKey) {
    TestTempDir dir{"services"};
    EngineOptions options;
    // With a simulated clock the stamps below are exact. The analytics object isn't handed this
    // engine, yet its times follow the engine's clock, so the engine is made first.
    options.simulatedClock = true;
    options.simulatedStartUtc = DateTime::FromParts(2026, 3, 1, 12, 0, 0, 0, DateTimeKind::Utc);
    Engine engine(options);

    FileAnalytics analytics(dir.path());
    // Reported before activation, so it is held back. It must come out later as the first line,
    // with the time of the report.
    analytics.Report("game_start", {});
    analytics.Flush();
    EXPECT_FALSE(fs::exists(analytics.file())) << "nothing is written before activation";

    const std::string key = "0f8b2c4e-1d2a-4c55-9e61-7a3b9c1d2e4f";
    analytics.Activate(key, 300);
    analytics.Report("level_start", {{"level", 3}, {"scene", std::string("Scene_3")}, {"first", true}});
    analytics.Flush();
    // 301 seconds is just over the timeout of 300, so the next event opens session 2, and 12:00:00
    // becomes 12:05:01.
    engine.Advance(301.0, 1.0); // longer than the session timeout
    analytics.Report("level_start", {{"level", 4}});
    analytics.Flush();

    std::string text = dir.Read("analytics.jsonl");
    EXPECT_EQ(text.find(key), std::string::npos);
    std::istringstream lines(text);
    std::vector<nlohmann::json> events;
    // Each line is parsed alone, so an event spread over two lines would throw and fail the test.
    for (std::string line; std::getline(lines, line);)
        events.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["name"], "game_start");
    EXPECT_EQ(events[0]["time"], "2026-03-01T12:00:00.000Z");
    EXPECT_EQ(events[1]["params"], nlohmann::json({{"level", 3}, {"scene", "Scene_3"}, {"first", true}}));
    EXPECT_EQ(events[1]["session"], 1);
    EXPECT_EQ(events[2]["session"], 2);
    EXPECT_EQ(events[2]["time"], "2026-03-01T12:05:01.000Z");
}

TEST(Browser, OnlyWebAddressesAreAccepted) {
    struct Case {
        const char* url;
        bool ok;
    };
    // The scheme may be in capitals, and shell signs in the query are fine. A host is required,
    // and a space or line break is refused wherever it stands.
    const Case cases[] = {
        {"https://example.com/privacy", true},
        {"HTTP://example.com", true},
        {"http://a.b/?q=1&r=$(x)", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path", false},
        {"http://a b", false},
        {"http://a\nb", false},
        {" https://example.com", false},
        {"mailto:a@b.c", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsWebUrl(c.url), c.ok) << c.url;
}

TEST(Browser, DesktopBrowserPassesTheAddressAsOneArgumentWithoutAShell) {
    TestTempDir dir{"services"};
    const fs::path script = dir.path() / "opener";
    const fs::path out = dir.path() / "args";
    {
        // The block closes the stream before the script is run: its text must be on disk, and
        // Linux can refuse to execute a file that is still open for writing.
        std::ofstream s(script);
        s << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out.string() << "'\n";
    }
    // A newly written file has no execute permission.
    fs::permissions(script, fs::perms::owner_all);

    // Shell syntax in the address must reach the handler untouched.
    const std::string url = "https://example.com/a?b=1;c=$(touch${IFS}pwned)&d=`id`|e";
    DesktopBrowser browser(script.string());
    auto pid = browser.Spawn(url);
    ASSERT_TRUE(pid);
    int status = 0;
    // Waiting reaps the child and also makes sure that it has finished writing before its output
    // is read.
    ASSERT_EQ(waitpid(*pid, &status, 0), *pid);
    EXPECT_EQ(dir.Read("args"), "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists(dir.path() / "pwned"));

    Log::Capture log;
    EXPECT_FALSE(browser.Spawn("file:///etc/passwd"));
    // The address is fine here but the program does not exist, so it is the start that fails. With
    // the refused address above, that makes two errors.
    EXPECT_FALSE(DesktopBrowser((dir.path() / "missing").string()).Open("https://example.com"));
    EXPECT_EQ(log.ErrorCount(), 2);
}

TEST(ServiceLocator, StartsWithNullObjectsAndResetPutsThemBack) {
    ServiceLocator& s = Services();
    s.Reset();
    EXPECT_FALSE(s.browser().Open("https://example.com"));
    EXPECT_FALSE(s.localisation().Translate("CRAFT"));
    int state = -1;
    // The default service answers during the call itself, which is why the result can be checked
    // on the next line.
    s.consent().RequestState([&](int st) { state = st; });
    EXPECT_EQ(state, ConsentState::Undetermined);

    auto recording = std::make_unique<RecordingAnalytics>();
    // The plain pointer is taken before ownership moves to the locator. It is good only until the
    // service is replaced, so it is not used after the Reset below.
    RecordingAnalytics* r = recording.get();
    s.SetAnalytics(std::move(recording));
    s.analytics().Report("new_survivor", {{"count", 2}});
    ASSERT_EQ(r->reports.size(), 1u);
    EXPECT_EQ(std::get<int>(r->reports[0].params.at("count")), 2);
    s.SetDevice({DeviceClass::handheld, true});
    EXPECT_TRUE(s.device().isHandheld());

    s.Reset();
    EXPECT_NE(dynamic_cast<NullAnalytics*>(&s.analytics()), nullptr);
    EXPECT_FALSE(s.device().isHandheld());
    EXPECT_FALSE(s.device().developerMode);
}

} // namespace
} // namespace rh
