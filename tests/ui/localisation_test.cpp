/*
 * Checks how texts are found by key in one JSON table per language: the fallbacks, a language
 * switch while texts are on screen, the reports on malformed tables, and the order of
 * right-to-left text. The fixture's tests write tables into a temporary folder, open them with
 * TableLocalisation and install them in Services(), from where UI::GetLocalizedString and the
 * LocalizedText components get their texts. The last two tests use no fixture: one calls a static
 * function, the other parses the shipped tables directly and compares their keys.
 */
#include "../TestTempDir.h"
#include "../platform/UiTestKit.h"

#include "platform/io/Log.h"
#include "platform/services/ServiceLocator.h"
#include "platform/ui/LocalizedText.h"
#include "ui/UI.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace rh::test {
namespace {

// A folder of tables per test; the tables go with the test's engine.
class LocalisationTest : public UiTest {
protected:
    // Installs the tables of `from` as the game's start-up does; false when none could be loaded. What is
    // wrong with them is added to `problems` when given.
    static bool Load(const std::filesystem::path& from, const std::string& language,
                     std::vector<std::string>* problems = nullptr) {
        // A null result is installed as well, so a failed load also drops the tables that were
        // there before. The bad-table test relies on this when CRAFT goes back to its default.
        auto tables = TableLocalisation::Open(from, language, problems);
        // Has to be read before the move below, which leaves `tables` null whatever was loaded.
        const bool loaded = tables != nullptr;
        Services().SetLocalisation(std::move(tables));
        return loaded;
    }
    static ILocalisation& Localisation() { return Services().localisation(); }
    void Table(const std::string& language, const std::string& text) {
        temp_.Write(language + ".json", text);
    }
    TestTempDir temp_{"loc"};
    // Must stay declared after temp_: members are initialised in the order of declaration, and
    // this one reads temp_.
    const std::filesystem::path& folder = temp_.path();
};

TEST_F(LocalisationTest, AMissingTranslationShowsTheDefaultAndAnEmptyOneIsShownAsItIs) {
    EXPECT_EQ(UI::GetLocalizedString("CRAFT", "CRAFT"), "CRAFT") << "no tables at all";
    Table("en", R"({"CRAFT": "Build", "Blank": ""})");
    ASSERT_TRUE(Load(folder, "en"));
    // UPGRADE has no entry, while Blank has an empty one. Blank's fallback differs from its entry
    // so that the two outcomes can be told apart.
    struct Case {
        const char* key;
        const char* fallback;
        const char* shown;
    } cases[] = {{"CRAFT", "CRAFT", "Build"}, {"UPGRADE", "UPGRADE", "UPGRADE"}, {"Blank", "default", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(UI::GetLocalizedString(c.key, c.fallback), c.shown) << c.key;
}

TEST_F(LocalisationTest, SwitchingTheLanguageRelocalisesEveryShownTextAtOnceAndHiddenOnesWhenShown) {
    Table("en", R"({"CRAFT": "CRAFT", "Open": "Open"})");
    Table("ru", R"({"CRAFT": "СОЗДАТЬ"})");
    ASSERT_TRUE(Load(folder, "en"));
    // Hidden starts inactive and its Text has no text of its own, so an empty string later on
    // proves that nothing has localised it yet.
    LoadCanvas(
        Element("A", "", R"({"type": "Text", "text": "CRAFT"}, {"type": "LocalizedText", "key": "CRAFT"})") +
        "," +
        Element("B", "", R"({"type": "Text", "text": "Open"}, {"type": "LocalizedText", "key": "Open"})") +
        "," +
        Element("Hidden", "", R"({"type": "Text"}, {"type": "LocalizedText", "key": "CRAFT",
                       "defaultText": "CRAFT"})",
                "", false));
    EXPECT_EQ(Get<Text>("Canvas/A")->text, "CRAFT");

    // No frame runs between the switch and the checks, so the shown texts have to change within
    // SetLanguage itself.
    ASSERT_TRUE(Localisation().SetLanguage("ru"));
    EXPECT_EQ(Get<Text>("Canvas/A")->text, "СОЗДАТЬ");
    EXPECT_EQ(Get<Text>("Canvas/B")->text, "Open") << "no Russian text: the authored default";
    EXPECT_EQ(Get<Text>("Canvas/Hidden")->text, "");
    // Activation alone must bring the text up to date, in the language chosen while the object was
    // hidden.
    At("Canvas/Hidden")->SetActive(true);
    EXPECT_EQ(Get<Text>("Canvas/Hidden")->text, "СОЗДАТЬ");

    // The reverse of the case above: a text that was already localised goes stale while hidden and
    // catches up when it is shown again.
    At("Canvas/A")->SetActive(false);
    ASSERT_TRUE(Localisation().SetLanguage("en"));
    EXPECT_EQ(Get<Text>("Canvas/Hidden")->text, "CRAFT");
    EXPECT_EQ(Get<Text>("Canvas/A")->text, "СОЗДАТЬ") << "hidden: not touched until shown";
    At("Canvas/A")->SetActive(true);
    EXPECT_EQ(Get<Text>("Canvas/A")->text, "CRAFT");
}

TEST_F(LocalisationTest, BadTablesAreReportedWithFileAndPlaceAndLeaveTheDefaults) {
    Table("en", R"({"CRAFT": "Build", "Count": 3, "Level": "Level"})");
    Table("ru", "{\"CRAFT\": \"СОЗДАТЬ\",\n \"Level\" \"Уровень\"}");
    Log::Capture log;
    std::vector<std::string> problems;
    // A value of the wrong type costs only its own entry: the load still succeeds, CRAFT is
    // translated, and Count gives the caller's fallback.
    ASSERT_TRUE(Load(folder, "en", &problems));
    EXPECT_EQ(problems,
              std::vector<std::string>{(folder / "en.json").string() + ": /Count: expected a string"});
    EXPECT_TRUE(log.Contains((folder / "en.json").string() + ": /Count: expected a string")) << log.Text();
    EXPECT_EQ(UI::GetLocalizedString("CRAFT", "CRAFT"), "Build") << "the good entries stay";
    EXPECT_EQ(UI::GetLocalizedString("Count", "3 left"), "3 left");

    log.Clear();
    // A failed switch must leave both the current language and its loaded texts in place.
    EXPECT_FALSE(Localisation().SetLanguage("ru"));
    EXPECT_TRUE(log.Contains((folder / "ru.json").string() + ": line 2, column")) << log.Text();
    EXPECT_EQ(Localisation().CurrentLanguage(), "en");
    EXPECT_EQ(UI::GetLocalizedString("CRAFT", "CRAFT"), "Build");

    // A language that cannot be read at start falls back to the default language; with no readable
    // table at all every text shows its default.
    log.Clear();
    EXPECT_TRUE(Load(folder, "ru"));
    EXPECT_EQ(Localisation().CurrentLanguage(), "en");
    // With en.json gone and ru.json still malformed, neither the requested language nor the
    // default one can be read.
    std::filesystem::remove(folder / "en.json");
    EXPECT_FALSE(Load(folder, "ru"));
    EXPECT_EQ(UI::GetLocalizedString("CRAFT", "CRAFT"), "CRAFT");
    EXPECT_FALSE(Load(folder / "nowhere", "en"));
    EXPECT_TRUE(log.Contains("nowhere")) << log.Text();
}

TEST_F(LocalisationTest, ATableTheGameCannotTakeIsAnErrorAtItsPlaceAndNeverAnException) {
    // The numbers are valid JSON but exceed the range of a double, about 1.8e308. In the nested
    // case each /0 is the first element of one more array; only the start of that long path is
    // given. For a table that is no object the place is empty, so the whole message reads
    // "en.json: : expected an object...".
    struct Case {
        const char* what;
        std::string table;
        const char* error; // after "<folder>/en.json: "
    } cases[] = {
        {"a number past a double", R"({"CRAFT": "Build", "Count": 1e999})",
         "/Count: number 1e999 is out of range"},
        {"a negative one", R"({"CRAFT": -1e400})", "/CRAFT: number -1e400 is out of range"},
        {"a key twice", R"({"CRAFT": "Build", "CRAFT": "Make"})",
         "/CRAFT: the key \"CRAFT\" is given twice in this object"},
        {"nesting past the limit", "{\"CRAFT\": " + std::string(300, '[') + std::string(300, ']') + "}",
         "/CRAFT/0/0/0"},
        {"not an object", "[\"Build\"]", ": expected an object of key-text pairs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Table("en", c.table);
        std::vector<std::string> problems;
        ASSERT_NO_THROW(Load(folder, "en", &problems));
        ASSERT_FALSE(problems.empty());
        // rfind with position 0 matches only at the very start, so this is a prefix test: the
        // message may go on after the expected part.
        EXPECT_EQ(problems.front().rfind((folder / "en.json").string() + ": " + c.error, 0), 0u)
            << problems.front();
    }
}

// Reversing every character would turn "abc 12 d" into "d 21 cba"; the digits have to keep their
// order while the run as a whole changes place. The point in 3.5 belongs to the number too.
TEST(LocalisationDisplay, RightToLeftTextRunsBackwardsButNumbersDoNot) {
    EXPECT_EQ(ILocalisation::ReverseKeepingNumbers("abc 12 d"), "d 12 cba");
    EXPECT_EQ(ILocalisation::ReverseKeepingNumbers("x3.5y"), "y3.5x");
    // Each of these letters takes two bytes in UTF-8. The letters swap places but their bytes stay
    // in order, as a bytewise reversal would give invalid text.
    EXPECT_EQ(ILocalisation::ReverseKeepingNumbers("\xD7\xA9\xD7\x9C 7"),
              "7 \xD7\x9C\xD7\xA9"); // two Hebrew letters
    EXPECT_EQ(ILocalisation::ReverseKeepingNumbers(""), "");
}

TEST(LocalisationContent, TheShippedTablesParseAndTranslateTheSameKeys) {
    const std::filesystem::path dir = std::filesystem::path(RH_DEFAULT_CONTENT_DIR) / "localisation";
    std::map<std::string, nlohmann::json> tables;
    for (const char* lang : {"en", "ru"}) {
        std::ifstream in(dir / (std::string(lang) + ".json"));
        ASSERT_TRUE(in) << lang;
        // Malformed JSON makes parse throw, which GoogleTest reports as a failure of this test.
        tables[lang] = nlohmann::json::parse(in);
        // An empty entry would be shown as it is instead of the default, so a shipped table must
        // not hold one.
        for (auto& [k, v] : tables[lang].items())
            EXPECT_TRUE(v.is_string() && !v.get<std::string>().empty()) << lang << " " << k;
    }
    // Both directions are needed: this loop finds keys missing from the Russian table, the next
    // one those missing from the English table.
    for (auto& [k, v] : tables["en"].items())
        EXPECT_TRUE(tables["ru"].contains(k)) << "ru lacks " << k;
    for (auto& [k, v] : tables["ru"].items())
        EXPECT_TRUE(tables["en"].contains(k)) << "en lacks " << k;
}

} // namespace
} // namespace rh::test
