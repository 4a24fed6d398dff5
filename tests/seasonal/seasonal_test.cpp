/*
 * Checks seasonal content at three levels: the date window alone, a small scene with one replacer
 * and one decoration, and the shipped first level. The window decides whether a moment lies in the
 * season, and the events manager and the replacer turn that answer into shown objects and
 * exchanged templates. Time comes from the simulated clock or the runner's start date, so each
 * date needs a new engine or runner. The date must be set before that start, because the scene is
 * dressed as it loads.
 */
#include "../core/GameFixture.h"
#include "../ui/FirstLevelTest.h"
#include "platform/scene/Scene.h"
#include "seasonal/ContentReplacer.h"
#include "seasonal/EventWindow.h"
#include "seasonal/GameEventsManager.h"

#include <gtest/gtest.h>

namespace rh::test {
namespace {

// Dereferences the parsed result without a check, so the parts must form a real date.
DateTime Utc(int y, int m, int d, int h = 0, int min = 0, int s = 0) {
    return *DateTime::FromParts(y, m, d, h, min, s, 0, DateTimeKind::Utc);
}

TEST(EventWindow, AWindowIncludesItsEndDayAndAWindowEndingBeforeItStartsRunsOverTheNewYear) {
    struct Case {
        const char* start;
        const char* end;
        DateTime at;
        bool on;
    };
    // Each row is a window, a moment and the expected answer, chosen around the edges. The window
    // up to 10.01 still holds at 23:59:59 on that day and is over at midnight. Dates without a
    // year recur: 20.12 to 10.01 covers both 24 December 2026 and 5 January 2027, but not March.
    // The last row needs 29 February to be accepted although no year is given.
    const Case cases[] = {
        {"20.12.2023", "10.01.2024", Utc(2023, 12, 19, 23, 59, 59), false},
        {"20.12.2023", "10.01.2024", Utc(2023, 12, 20), true},
        {"20.12.2023", "10.01.2024", Utc(2024, 1, 10, 23, 59, 59), true},
        {"20.12.2023", "10.01.2024", Utc(2024, 1, 11), false},
        {"20.12.2023", "10.01.2023", Utc(2024, 1, 5), true}, // the end's year was meant as the next
        {"20.12", "10.01", Utc(2026, 12, 24, 12), true},
        {"20.12", "10.01", Utc(2027, 1, 5, 8), true},
        {"20.12", "10.01", Utc(2027, 1, 10, 23, 59, 59), true},
        {"20.12", "10.01", Utc(2027, 1, 11), false},
        {"20.12", "10.01", Utc(2027, 3, 1), false},
        {"20.12", "10.01", Utc(2027, 12, 19, 23), false},
        {"01.03", "31.03", Utc(2027, 3, 31, 22), true},
        {"01.03", "31.03", Utc(2027, 2, 28), false},
        {"29.02", "01.03", Utc(2028, 2, 29, 10), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " to " + c.end + " at " + c.at.ToIsoString());
        auto w = EventWindow::Parse(c.start, c.end);
        // Stops here if parsing failed, since the next line dereferences the window.
        ASSERT_TRUE(w);
        EXPECT_EQ(w->Contains(c.at), c.on);
    }
}

TEST(EventWindow, DatesThatDoNotParseAreRefusedWithTheReason) {
    // The rows break one rule each: the order and separators of a date, the range of day and
    // month, a year on one side only, empty text, and a day that its month does not have.
    const std::pair<const char*, const char*> bad[] = {
        {"2023-12-20", "10.01.2024"}, {"32.12", "10.01"}, {"20.13", "10.01"},
        {"20.12.2023", "10.01"},      {"", ""},           {"20/12", "10/01"},
        {"30.02.2023", "10.03.2023"}};
    for (const auto& [start, end] : bad) {
        SCOPED_TRACE(std::string(start) + " to " + end);
        // Declared inside the loop so that a reason left by an earlier row cannot satisfy the
        // check for this one.
        std::string problem;
        EXPECT_FALSE(EventWindow::Parse(start, end, &problem));
        EXPECT_FALSE(problem.empty());
    }
}

class SeasonalScene : public GameFixture {
protected:
    // Starts a new engine whose clock begins at `utc` and loads the scene into it. `preferences`
    // is pasted in as a JSON array, and `decorationActive` is the state in which Snow begins.
    void LoadAt(DateTime utc, const std::string& preferences, bool decorationActive = true) {
        EngineOptions o;
        o.contentDir = content_;
        o.simulatedClock = true;
        o.simulatedStartUtc = utc;
        engine_ = std::make_unique<Engine>(o);
        AddPlatformSystems(*engine_);
        WriteContent("templates/Crate.json", R"({"name": "Crate"})");
        WriteContent("templates/SnowCrate.json", R"({"name": "SnowCrate"})");
        Load(R"({"objects": [{"name": "Events", "components": [{"type": "GameEventsManager",
                   "gameEventPreferences": )" +
             preferences + R"(}]},
                 {"name": "Replacer", "components": [{"type": "ContentReplacer",
                   "templatesToReplaceList": [{"gameEventType": "NewYear_Christmas", "defaultTemplate": "Crate",
                                               "newTemplate": "SnowCrate"}],
                   "decorationsToShowList": [{"gameEventType": "NewYear_Christmas", "decoration": "Snow"}]}]},
                 {"name": "Snow", "active": )" +
             std::string(decorationActive ? "true" : "false") + R"(}]})");
    }
    bool SnowShown() { return engine_->scene().FindByPath("Snow")->activeSelf(); }
    // Asks the replacer what it would use in place of Crate. Outside the season the answer is
    // Crate itself, so the name tells the two cases apart.
    std::string CrateNow() {
        auto& r = *engine_->scene().FindObjectOfType<ContentReplacer>();
        std::string error;
        TemplateRef crate{engine_->assets().LoadTemplate("Crate", error)};
        return r.GetNewTemplate(crate)->name();
    }
};

TEST_F(SeasonalScene, DecorationsAndTemplatesFollowTheWindowOnTheGamesClock) {
    const std::string window =
        R"([{"gameEventType": "NewYear_Christmas", "startDate": "20.12", "endDate": "10.01"}])";
    struct Case {
        DateTime at;
        bool on;
    };
    for (const Case& c : {Case{Utc(2026, 12, 24, 9), true}, Case{Utc(2027, 1, 5, 9), true},
                          Case{Utc(2027, 3, 1, 9), false}}) {
        SCOPED_TRACE(c.at.ToIsoString());
        // The old engine is destroyed first; the assignment in LoadAt would build the new one
        // while the old still lived.
        engine_.reset();
        // Snow begins in the opposite of the expected state, so the replacer has to show it in
        // season and hide it in March. Begun in the expected state, it would pass with a replacer
        // that did nothing.
        LoadAt(c.at, window, !c.on);
        EXPECT_EQ(SnowShown(), c.on);
        EXPECT_EQ(CrateNow(), c.on ? "SnowCrate" : "Crate");
    }
}

// A table entry with a date that does not parse must neither stop the level nor switch its season on.
TEST_F(SeasonalScene, AnEntryWithABrokenDateIsLoggedWithItsPlaceAndSkipped) {
    // The clock stands at 24 December, when a season wrongly taken from the broken first entry
    // would show. Snow begins active, so it must also be switched off.
    LoadAt(Utc(2026, 12, 24, 9),
           R"([{"gameEventType": "NewYear_Christmas", "startDate": "2026-12-20", "endDate": "10.01"},
               {"gameEventType": "NewYear_Christmas", "startDate": "01.03", "endDate": "02.03"}])");
    // The log names the entry by its index, its event and the text that failed, which is enough to
    // find it in the table.
    EXPECT_NE(log_.Text().find("gameEventPreferences[0] (NewYear_Christmas): the start date \"2026-12-20\""),
              std::string::npos)
        << log_.Text();
    EXPECT_FALSE(SnowShown()) << "the next good entry (March) is the one that counts";
    EXPECT_EQ(CrateNow(), "Crate");
    const auto* events = engine_->scene().FindObjectOfType<GameEventsManager>();
    EXPECT_TRUE(events->IsEventOn(GameEventType::Always));
    EXPECT_FALSE(events->IsEventOn(GameEventType::none));
}

class SeasonalLevel : public FirstLevelTest {
protected:
    // Runs while the runner is being set up. An empty `date` leaves the run without a chosen start
    // date, as in the first SetUp before the test body.
    void Configure(RunOptions& o) override { o.startDate = date; }
    inline static std::optional<DateTime> date;
};

TEST_F(SeasonalLevel, TheCampIsDressedForNewYearOnlyInsideItsWindow) {
    for (const char* day : {"2026-12-24", "2027-01-05", "2027-03-01"}) {
        SCOPED_TRACE(day);
        // The level is restarted by hand for each day: the old runner goes, `date` is set, and
        // SetUp builds a new runner that reads it. Setting the date after SetUp would have no
        // effect on that run.
        runner.reset();
        date = ParseIsoDate(day);
        SetUp();
        const bool season = std::string(day) != "2027-03-01";
        GameObject* dress = Obj("Seasonal/NewYearDress");
        ASSERT_NE(dress, nullptr);
        EXPECT_EQ(dress->activeSelf(), season);
        // The tree is found by path in March too, when its parent is inactive: the dress is
        // hidden, not removed.
        EXPECT_EQ(Obj("Seasonal/NewYearDress/DecoratedTree") != nullptr, true);
    }
    // The date is static and outlives this test, so it is cleared for the next one.
    date.reset();
}

TEST(RunOptions, TheDateOptionTakesOnlyARealDay) {
    EXPECT_EQ(ParseIsoDate("2026-12-24"), Utc(2026, 12, 24));
    // The form is strict: a month without its leading zero or a time after the day is refused, as
    // is a day that does not exist.
    for (const char* bad : {"2026-02-30", "24.12.2026", "2026-1-05", "", "2026-12-24T10:00"})
        EXPECT_FALSE(ParseIsoDate(bad)) << bad;
}

} // namespace
} // namespace rh::test
