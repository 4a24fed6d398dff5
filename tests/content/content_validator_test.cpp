// The content validator: the shipped content passes, and each kind of mistake is named by its file and
// JSON pointer, while the game itself refuses or steps round the same mistake without crashing.
#include "../TestTempDir.h"
#include "app/runner/Runner.h"
#include "app/tools/ContentValidator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace rh::test {
namespace {

namespace fs = std::filesystem;

// Runs the content validator over the shipped content, over a fixture with three deliberate
// mistakes, and over small levels written to a temporary folder, one for each SceneCase. A problem
// is a line of text, "file: pointer: message", so the tests match its start for the place and
// search the rest for the words. The last test starts the game itself on the fixture and expects a
// refusal. Every test calls RegisterEverything before any content is read, so each can also be run
// alone.
const fs::path kBroken = fs::path(RH_TEST_FIXTURES) / "validator" / "broken";

// Puts one problem on each line, for the failure messages: a failed expectation then shows
// everything the validator said.
std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines)
        out += l + "\n";
    return out;
}

// The one line that starts with `prefix` (a file and a pointer), or an empty text.
std::string LineStarting(const std::vector<std::string>& lines, const std::string& prefix) {
    // Searching backwards from position 0 can only match at the very start, so this is a "starts
    // with" test. If several lines match, the first is taken.
    auto it = std::find_if(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    return it == lines.end() ? std::string() : *it;
}

TEST(ContentValidator, ShippedContentHasNoProblems) {
    RegisterEverything();
    const auto problems = ValidateContent(RH_DEFAULT_CONTENT_DIR);
    // One problem is enough to fail, and the full list is printed with it.
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

TEST(ContentValidator, NamesFileAndPointerOfEachMistakeInTheFixture) {
    RegisterEverything();
    const auto problems = ValidateContent(kBroken);
    const std::string all = Joined(problems);
    // The reference of a template that leads nowhere, as the loader itself reports it.
    EXPECT_NE(LineStarting(problems, (kBroken / "templates" / "Panel.json").string() +
                                         ": /components/0/endGamePanel: "),
              "")
        << all;
    // The level lacks one service of the fourteen.
    const std::string service =
        LineStarting(problems, (kBroken / "scenes" / "Scene_0.json").string() + ": /objects: ");
    // If no line was found for the scene, the text is empty and this search fails too, so a
    // missing report and a wrong one are both caught.
    EXPECT_NE(service.find("GameEventsManager"), std::string::npos) << all;
    // A key one language has and the other lacks, at the place it would have in the lacking file.
    EXPECT_NE(LineStarting(problems, (kBroken / "localisation" / "ru.json").string() + ": /goodbye: "), "")
        << all;
    // The exact count also catches false alarms: a fourth line fails the test even when the three
    // expected ones are there.
    EXPECT_EQ(problems.size(), 3u) << all;
}

// Each check of the scenes on a small level of its own: the problem it must name.
struct SceneCase {
    // Becomes part of the test's name, so it must be unique in the list and hold only letters and
    // digits.
    const char* name;
    // Starts with a comma, because it is pasted straight after the last object of kServices.
    const char* objects;  // the scene's "objects" beside a full set of services, camera, spawn point, train
    // Relative to the temporary content folder. It may be an asset instead of the scene, when the
    // mistake lies in the asset.
    const char* file;     // where the problem is named
    // Split at the first ": ". The pointer before it must match exactly, while the text after it
    // may stand anywhere in the message.
    const char* expected; // "pointer: part of the message"
};

// Holds four top-level objects: the services' parent, the camera, the spawn point and the train,
// at indexes 0 to 3. A case's own objects therefore begin at /objects/4, and another object added
// here would shift the pointers the cases expect. The fourteen services are children of the first
// object and take no top-level index.
const char* const kServices =
    R"({"name": "Services", "children": [)"
    R"({"name": "A", "components": [{"type": "Main"}]}, {"name": "B", "components": [{"type": "ResourceManager"}]},)"
    R"({"name": "C", "components": [{"type": "UI"}]}, {"name": "D", "components": [{"type": "Tutorial"}]},)"
    R"({"name": "E", "components": [{"type": "ExpeditionTransportManager"}]},)"
    R"({"name": "F", "components": [{"type": "AdsHandler"}]}, {"name": "G", "components": [{"type": "Logger"}]},)"
    R"({"name": "H", "components": [{"type": "SharedObjects"}]},)"
    R"({"name": "I", "components": [{"type": "ClickablesContainersHandler"}]},)"
    R"({"name": "J", "components": [{"type": "ExpeditionHandler"}]}, {"name": "K", "components": [{"type": "SoundMusic"}]},)"
    R"({"name": "L", "components": [{"type": "GoldenDropHandler"}]},)"
    R"({"name": "M", "components": [{"type": "AnalyticsEventReporter"}]},)"
    R"({"name": "N", "components": [{"type": "GameEventsManager"}]}]},)"
    R"({"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},)"
    R"({"name": "PersSpawnPoint"}, {"name": "Train", "tag": "TruckTrain"})";

// Adds nothing to the base; it gives the cases a suite name of their own.
class ValidatorSceneCase : public ::testing::TestWithParam<SceneCase> {};

TEST_P(ValidatorSceneCase, IsNamedAtItsPlace) {
    RegisterEverything();
    TestTempDir temp{"validate"};
    // Has a Name tag but no Description, which is the mistake TagMissing looks for.
    // KeyOfTheCraftPanel relies on this asset as well.
    temp.Write("assets/Bench.json", R"({"type": "RequiredResourcesSO", "craftItem": "workbench",
        "additionalParamsList": [{"paramName": "Name", "value": "workbench"}]})");
    // Serves several cases at once: it yields fuel, which no storage in these levels keeps, and
    // its second tag, at index 1, has a word where a number belongs.
    temp.Write("assets/Heap.json", R"({"type": "ResourceProducerSO",
        "itemsList": [{"produceResourceType": "fuel", "produceCount": 1, "maxProduceCount": 5, "produceTime": 1}],
        "additionalParamsList": [{"paramName": "HackCollectorsCount", "value": "1"}, {"paramName": "OpenTime", "value": "soon"}]})");
    // Only its craft item matters here: a crowbar, for which the level has no storage.
    temp.Write("assets/Bar.json", R"({"type": "RequiredResourcesSO", "craftItem": "crowbar"})");
    // Its yield depends on one unit of dynamite, again something that no storage in the level
    // keeps.
    temp.Write("assets/Locker.json", R"({"type": "ResourceProducerSO",
        "itemsList": [{"produceResourceType": "fuel", "produceCount": 1, "maxProduceCount": 5, "produceTime": 1,
                       "needResource": {"collectablesItemCount": {"resourceType": "dynamite", "count": 1}}}]})");
    // Can carry food only, so a survivor with this asset has no capacity for the fuel that Heap
    // yields.
    temp.Write("assets/Carry.json", R"({"type": "CollectorSO",
        "levelCollectingList": [{"resourceType": "food", "capacity": 5}]})");
    temp.Write("assets/Pile.json", R"({"type": "StorageSO", "craftItem": "none"})");
    // Both languages have the same single key, so they agree with each other, and
    // workbenchDescription is absent from both for KeyOfTheCraftPanel to find.
    temp.Write("localisation/en.json", R"({"workbenchName": "Workbench"})");
    temp.Write("localisation/ru.json", R"({"workbenchName": "Верстак"})");
    temp.Write("scenes/Scene_0.json",
               std::string(R"({"name": "Scene_0", "objects": [)") + kServices + GetParam().objects + "]}");
    const auto problems = ValidateContent(temp.path());
    const std::string expected = GetParam().expected;
    // For SecondService this gives the path of scenes/Scene_0.json in the temporary folder, then
    // ": /objects/4: ". The closing colon keeps /objects/4 from also matching a longer pointer
    // such as /objects/40.
    const std::string start =
        (temp / GetParam().file).string() + ": " + expected.substr(0, expected.find(": ")) + ": ";
    // The 2 skips the colon and the space, leaving "a second Logger service" in the same example.
    const std::string words = expected.substr(expected.find(": ") + 2);
    // One matching line is enough. The shared assets have several mistakes on purpose, so a level
    // may well report others beside the one its case is about.
    EXPECT_TRUE(std::any_of(
        problems.begin(), problems.end(),
        [&](const std::string& p) { return p.rfind(start, 0) == 0 && p.find(words) != std::string::npos; }))
        << "expected " << start << "... " << words << "\ngot:\n"
        << Joined(problems);
}

// The index in a pointer follows from the order of the case's objects. In SharedId both benches
// have the id "bench", and the problem is named at the second one, /objects/5, with a mention of
// the first at /objects/4. In YieldNobodyCarries the survivor comes first, which puts the drums at
// 5.
INSTANTIATE_TEST_SUITE_P(
    Checks, ValidatorSceneCase,
    ::testing::Values(
        SceneCase{"SecondService", R"(, {"name": "Extra", "components": [{"type": "Logger"}]})",
                  "scenes/Scene_0.json", "/objects/4: a second Logger service"},
        SceneCase{
            "SharedId",
            R"(, {"name": "Bench 1", "components": [{"type": "SimpleCraftItem", "id": "bench", "SOData": "Bench"}]},
                     {"name": "Bench 2", "components": [{"type": "SimpleCraftItem", "id": "bench", "SOData": "Bench"}]})",
            "scenes/Scene_0.json", "/objects/5: SimpleCraftItem has the id \"bench\", which /objects/4"},
        SceneCase{
            "TagMissing",
            R"(, {"name": "Bench", "components": [{"type": "SimpleCraftItem", "id": "b", "SOData": "Bench"}]})",
            "assets/Bench.json",
            "/additionalParamsList: no tag \"Description\", which the craft panel reads"},
        SceneCase{"TagNotANumber",
                  R"(, {"name": "Crate", "components": [{"type": "HeapLootContainer", "SOData": "Heap"}]})",
                  "assets/Heap.json",
                  "/additionalParamsList/1/value: the tag \"OpenTime\" has the value \"soon\""},
        SceneCase{
            "YieldNoStorageKeeps",
            R"(, {"name": "Drums", "components": [{"type": "SimpleResourceProducer", "SOData": "Heap"}]})",
            "scenes/Scene_0.json", "/objects/4: it yields fuel, which no storage of the level keeps"},
        SceneCase{
            "ToolNoStorageKeeps",
            R"(, {"name": "Bar", "components": [{"type": "StorageCraftItem", "id": "b", "SOData": "Bar"}]})",
            "scenes/Scene_0.json",
            "/objects/4: once built it is stored as one unit of crowbar, which no storage of the level "
            "keeps"},
        SceneCase{
            "RequirementNoStorageKeeps",
            R"(, {"name": "Locker", "components": [{"type": "SimpleResourceProducer", "SOData": "Locker"}]})",
            "scenes/Scene_0.json",
            "/objects/4: it gives nothing until a storage holds dynamite, which no storage of the level "
            "keeps"},
        SceneCase{"YieldNobodyCarries",
                  R"(, {"name": "Survivor", "components": [{"type": "HumanCollector", "SOData": "Carry"}]},
                     {"name": "Drums", "components": [{"type": "SimpleResourceProducer", "SOData": "Heap"}]})",
                  "scenes/Scene_0.json",
                  "/objects/5: it yields fuel, which the survivors have no carrying capacity for"},
        SceneCase{"UntappedContainerOutsideAHouse",
                  R"(, {"name": "Shelf", "components": [{"type": "OutlineNotSpawnResourceContainer",
                       "SOData": "Heap", "isNeedTap": false}]})",
                  "scenes/Scene_0.json", "/objects/4: its container takes no tap and no house encloses it"},
        SceneCase{"ContainerStorageWithoutItsContainer",
                  R"(, {"name": "Pile", "components": [{"type": "ContainerStorage", "SOData": "Pile",
                       "resourceTypeList": ["fuel"]}]})",
                  "scenes/Scene_0.json",
                  "/objects/4: its ContainerStorage has no loot container on the same object"},
        SceneCase{
            "KeyOfTheCraftPanel",
            R"(, {"name": "Bench", "components": [{"type": "SimpleCraftItem", "id": "b", "SOData": "Bench"}]})",
            "scenes/Scene_0.json", "/objects/4: localisation key \"workbenchDescription\""}),
    [](const ::testing::TestParamInfo<SceneCase>& info) { return std::string(info.param.name); });

// What the validator finds must not bring the game down: the level without a service is refused with
// the problem, and the run ends with an exit code, not a crash.
TEST(ContentValidator, GameRefusesTheFixtureLevelWithoutCrashing) {
    RegisterEverything();
    TestTempDir temp{"validate-run"};
    RunOptions o;
    o.contentDir = kBroken;
    // The run gets a data folder of its own in the temporary directory, apart from the fixture's
    // content.
    o.dataDir = temp / "data";
    o.scene = "Scene_0";
    Runner runner(o);
    std::ostringstream err;
    // Start must report the failure by its return value; a crash would end the whole test program
    // here.
    EXPECT_FALSE(runner.Start(err));
    // The same service that the validator misses in this level, so the game's refusal and the
    // validator's report point to one cause.
    EXPECT_NE(err.str().find("GameEventsManager"), std::string::npos) << err.str();
}

} // namespace
} // namespace rh::test
