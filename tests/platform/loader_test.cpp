/*
 * Loads small scenes written as JSON and checks both outcomes: a refusal with exact error lines
 * that leaves the running scene alone, or a built scene with its references, overrides and copies
 * in place. The types defined first give the reader fields of many kinds; scenes name the
 * components by the strings registered in the fixture's SetUp, which must run before such a scene
 * is loaded. Several tests lean on templates and assets in the fixtures' content folder, while the
 * budget tests write a folder of their own and start a new engine on it.
 */
#include "../TestTempDir.h"
#include "SceneTestKit.h"

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/ContentLimits.h"
#include "platform/reflect/Enum.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <span>

namespace rh {
namespace loadertest {

// The names a scene may use come from the EnumTraits table below, not from this declaration. The
// values are 0 and 1 and the underlying type is int, so 7 in a scene fits the type but has no
// name, while 4294967296 (2^32) does not fit at all; the two get different errors.
enum class TestMood { Calm, Angry };

// Written inline in a scene as a nested object and held through a shared_ptr. A copied component
// gets a record of its own, unlike the shared asset below.
struct TestRecord {
    float weight = 0;
    std::string note;
    template <class V> static void Fields(V& v) {
        v("weight", &TestRecord::weight);
        v("note", &TestRecord::note);
    }
};

// A scene gives a field of this type as an asset's name, such as "TestConfig". Components that
// name the same asset share one object.
class TestConfigAsset : public Asset {
public:
    int capacity = 0;
    template <class V> static void Fields(V& v) { v("capacity", &TestConfigAsset::capacity); }
};

} // namespace loadertest

// A specialization cannot be declared inside a namespace that does not enclose the primary
// template, so loadertest is closed before this one and opened again after it.
template <> struct EnumTraits<loadertest::TestMood> {
    // Appears in the error for a value without a name: "Furious" is not a TestMood.
    static constexpr std::string_view typeName = "TestMood";
    static std::span<const EnumEntry<loadertest::TestMood>> Entries() {
        // The array is static because the returned span only points at it; a plain local would be
        // gone once the function returns.
        static const EnumEntry<loadertest::TestMood> entries[] = {{loadertest::TestMood::Calm, "Calm"},
                                                                  {loadertest::TestMood::Angry, "Angry"}};
        return entries;
    }
};

namespace loadertest {

// Gathers one field of each kind the tests need: plain values, references to objects and
// components, a list of references, an enum, a record, an asset and a template. The defaults here
// are what remains when a scene leaves a field out.
class TestMover : public Component {
public:
    float speed = 1;
    int count = 0;
    std::string label;
    // Written as a path of object names from a root, such as "Camp/Tent". Inside a template the
    // path starts at the template's own root instead.
    Ref<GameObject> target;
    // Also written as the path of an object, but it resolves to the TestMover on that object; an
    // object without one is an error.
    Ref<TestMover> peer;
    std::vector<Ref<GameObject>> friends;
    TestMood mood = TestMood::Calm;
    std::shared_ptr<TestRecord> record;
    std::shared_ptr<TestConfigAsset> config;
    // Refers to the template itself, not to an object in the scene, so copying the owner leaves it
    // pointing at the same template.
    TemplateRef prefab;
    // Ties the JSON keys to member pointers. A member not listed here could not be set from a
    // scene: its key would be refused as an unknown field, as "sped" is below.
    template <class V> static void Fields(V& v) {
        v("speed", &TestMover::speed);
        v("count", &TestMover::count);
        v("label", &TestMover::label);
        v("target", &TestMover::target);
        v("peer", &TestMover::peer);
        v("friends", &TestMover::friends);
        v("mood", &TestMover::mood);
        v("record", &TestMover::record);
        v("config", &TestMover::config);
        v("prefab", &TestMover::prefab);
    }
};

class TestNeedy : public Component {
public:
    int level = 0;
    // kFieldRequired turns a missing "level" into an error at the component; without it the
    // default of 0 would stand silently.
    template <class V> static void Fields(V& v) { v("level", &TestNeedy::level, kFieldRequired); }
};

class Loader : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto& r = TypeRegistry::Instance();
        // The string is what a scene writes as "type" and what override keys use, so it has to
        // match the JSON in the tests and in the fixture files.
        r.RegisterComponent<TestMover>("TestMover");
        r.RegisterComponent<TestNeedy>("TestNeedy");
        r.RegisterAsset<TestConfigAsset>("TestConfigAsset");
    }
    TestMover* Mover(std::string_view path) { return Get<TestMover>(path); }
};

// One refused scene. The text in expected needs to be only the start of the first error, which
// lets a case stop early where the rest of the message is of no interest.
struct BadCase {
    std::string what;
    std::string scene;
    std::string expected; // the error, from the file name on
    // The total number of error lines. It is 2 where a missing template or asset adds a line about
    // its own file, and where one component has two bad fields.
    size_t errors = 1;
};

// `levels` objects each the only child of the one before, the innermost holding `innermost`.
std::string NestedObjects(int levels, const std::string& innermost = R"({"name": "Leaf"})") {
    std::string open, close;
    // The opening and closing halves grow side by side, so no recursion is needed however deep the
    // nesting. The innermost object comes on top of the levels: NestedObjects(2) is 3 objects
    // deep.
    for (int i = 0; i < levels; ++i) {
        open += R"({"name": "L", "children": [)";
        close += "]}";
    }
    return open + innermost + close;
}

// The JSON pointer of the innermost object of NestedObjects(levels).
std::string NestedPointer(int levels) {
    // The outermost object already counts as depth 1, so NestedPointer(64) points at an object 65
    // deep.
    std::string p = "/objects/0";
    for (int i = 0; i < levels; ++i)
        p += "/children/0";
    return p;
}

// Runs each bad scene against an engine that already has a live scene, since a refused load must
// neither replace nor disturb what is running.
TEST_F(Loader, EveryProblemIsReportedWithFileAndPointerAndTheSceneStaysAsItWas) {
    Load(R"({"objects": [{"name": "Keeper", "components": [{"type": "TestProbe"}]}]})", "Keep");
    engine->Frame(test::kFrame);
    GameObject* keeper = At("Keeper");

    const BadCase cases[] = {
        {"syntax", "{\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}",
         "test.json: line 3, column 18: invalid JSON"},
        {"not a scene", "[]", "test.json: /objects: a scene is an object with an \"objects\" array"},
        {"unknown component type",
         R"({"objects": [{"name": "A", "components": [{"type": "TestNoSuchThing"}]}]})",
         "test.json: /objects/0/components/0/type: unknown component type \"TestNoSuchThing\""},
        {"wrong field type",
         R"({"objects": [{"name": "A", "components": [{"type": "TestMover", "speed": "fast"}]}]})",
         "test.json: /objects/0/components/0/speed: expected a number, got a string"},
        {"missing required field", R"({"objects": [{"name": "A", "components": [{"type": "TestNeedy"}]}]})",
         "test.json: /objects/0/components/0: missing required field \"level\""},
        {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "TestMover", "sped": 3}]}]})",
         "test.json: /objects/0/components/0: unknown field \"sped\""},
        {"unknown object key", R"({"objects": [{"name": "A", "colour": "red"}]})",
         "test.json: /objects/0/colour: unknown key \"colour\" in an object description"},
        {"reference to nothing",
         R"({"objects": [{"name": "A", "components": [{"type": "TestMover", "target": "Nowhere/Else"}]}]})",
         "test.json: /objects/0/components/0/target: reference to nothing: no object at \"Nowhere/Else\""},
        {"reference to nothing in a list",
         R"({"objects": [{"name": "A", "components": [{"type": "TestMover", "friends": ["A", "Ghost"]}]}]})",
         "test.json: /objects/0/components/0/friends/1: reference to nothing: no object at \"Ghost\""},
        {"component reference to an object without it",
         R"({"objects": [{"name": "A", "components": [{"type": "TestMover", "peer": "B"}]}, {"name": "B"}]})",
         "test.json: /objects/0/components/0/peer: object \"B\" has no component of the expected type"},
        {"unknown enum name",
         R"({"objects": [{"name": "A", "components": [{"type": "TestMover", "mood": "Furious"}]}]})",
         "test.json: /objects/0/components/0/mood: \"Furious\" is not a TestMood"},
        {"int out of range",
         R"({"objects": [{"name": "A", "components": [{"type": "TestMover", "count": 3000000000}]}]})",
         "test.json: /objects/0/components/0/count: integer 3000000000 is out of range"},
        {"int that would wrap to -1",
         R"({"objects": [{"name": "A", "components": [{"type": "TestMover", "count": 18446744073709551615}]}]})",
         "test.json: /objects/0/components/0/count: integer 18446744073709551615 is out of range"},
        {"int written as a huge float",
         R"({"objects": [{"name": "A", "components": [{"type": "TestMover", "count": 1e30}]}]})",
         "test.json: /objects/0/components/0/count: integer 1e+30 is out of range"},
        {"float out of range",
         R"({"objects": [{"name": "A", "components": [{"type": "TestMover", "speed": 1e300}]}]})",
         "test.json: /objects/0/components/0/speed: number 1e+300 is out of range"},
        {"record field",
         R"({"objects": [{"name": "A", "components": [{"type": "TestMover", "record": {"weight": "x"}}]}]})",
         "test.json: /objects/0/components/0/record/weight: expected a number, got a string"},
        {"deep in the children", R"({"objects": [{"name": "A", "children": [{"name": "B"},
            {"name": "C", "components": [{"type": "TestMover", "speed": true}]}]}]})",
         "test.json: /objects/0/children/1/components/0/speed: expected a number, got a boolean"},
        {"missing template", R"({"objects": [{"template": "TestNoSuchTemplate"}]})",
         "test.json: /objects/0/template: template \"TestNoSuchTemplate\" failed to load:", 2},
        {"override of a component the template lacks",
         R"({"objects": [{"template": "TestCrate", "overrides": {"TestNeedy": {"level": 1}}}]})",
         "test.json: /objects/0/overrides/TestNeedy: the template has no \"TestNeedy\" component to "
         "override"},
        {"one component overridden under two keys",
         R"({"objects": [{"template": "TestCrate", "overrides": {"TestMover": {"speed": 1}, ":TestMover": {"speed": 2}}}]})",
         "test.json: /objects/0/overrides/TestMover: this component is already overridden under another key"},
        {"missing asset",
         R"({"objects": [{"name": "A", "components": [{"type": "TestMover", "config": "TestNope"}]}]})",
         "test.json: /objects/0/components/0/config: asset \"TestNope\" failed to load:", 2},
        {"two problems, both reported", R"({"objects": [{"name": "A", "components": [
            {"type": "TestMover", "speed": "x", "target": "Ghost"}]}]})",
         "test.json: /objects/0/components/0/speed: expected a number", 2},
        {"a number past a double", R"({"objects": [{"name": "A", "position": [1e999, 0, 0]}]})",
         "test.json: /objects/0/position/0: number 1e999 is out of range"},
        {"one past a double in a field", R"({"objects": [{"name": "A", "components": [
            {"type": "TestMover", "speed": -2e308}]}]})",
         "test.json: /objects/0/components/0/speed: number -2e308 is out of range"},
        {"a float past a float in a vector", R"({"objects": [{"name": "A", "position": [0, 1e300, 0]}]})",
         "test.json: /objects/0/position/1: number 1e+300 is out of range"},
        {"in a vector written by name",
         R"({"objects": [{"name": "A", "scale": {"x": 1, "y": 1, "z": -1e39}}]})",
         "test.json: /objects/0/scale/z: number -1e+39 is out of range"},
        {"in a rotation", R"({"objects": [{"name": "A", "rotation": [0, 0, 3.5e38]}]})",
         "test.json: /objects/0/rotation/2: number 3.5e+38 is out of range"},
        {"an enum number past its type", R"({"objects": [{"name": "A", "components": [
            {"type": "TestMover", "mood": 4294967296}]}]})",
         "test.json: /objects/0/components/0/mood: integer 4294967296 is out of range"},
        {"an enum number without a name", R"({"objects": [{"name": "A", "components": [
            {"type": "TestMover", "mood": 7}]}]})",
         "test.json: /objects/0/components/0/mood: 7 is not a TestMood"},
        {"a key given twice", R"({"objects": [{"name": "A", "position": [0, 0, 0], "name": "B"}]})",
         "test.json: /objects/0/name: the key \"name\" is given twice in this object"},
        {"arrays nested past the limit",
         R"({"objects": [{"name": "A", "components": [{"type": "TestMover", "friends": )" +
             std::string(40000, '[') + std::string(40000, ']') + "}]}]}",
         "test.json: /objects/0/components/0/friends/0/0/0"},
        {"objects nested 40000 deep", R"({"objects": [)" + NestedObjects(40000) + "]}",
         "test.json: /objects/0/children/0/children/0/children/0"},
        {"objects nested one past the limit", R"({"objects": [)" + NestedObjects(64) + "]}",
         "test.json: " + NestedPointer(64) + ": objects nest more than 64 deep here"},
        {"a template copy that passes the limit",
         R"({"objects": [)" + NestedObjects(63, R"({"template": "TestCrate"})") + "]}",
         "test.json: " + NestedPointer(63) +
             "/template: objects nest more than 64 deep here (a copy of the "
             "template is 2 deep)"},
    };
    // One folder serves the whole loop; each case writes its scene over the last one's test.json.
    test::TestTempDir temp{"loader"};
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto path = temp.Write("test.json", c.scene);
        LoadResult r = engine->LoadSceneFile(path, "Bad");
        // Has to be an ASSERT: with no errors, front() below would be called on an empty vector.
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.errors.size(), c.errors);
        // Each problem a line of its own, beginning with its file: the scene, or a template or asset it
        // names.
        for (auto& e : r.errors) {
            // The second prefix is for cases where a named template or asset cannot be loaded: its
            // own line starts with the file in the fixtures' content folder, not with the scene.
            EXPECT_TRUE(e.rfind(path.string() + ": ", 0) == 0 ||
                        e.rfind(RH_TEST_FIXTURES "/content/", 0) == 0)
                << e;
            EXPECT_EQ(e.find('\n'), std::string::npos) << e;
        }
        // The scene's folder is put before the expected text because errors carry the full path.
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(r.errors.front().rfind(path.parent_path().string() + "/" + c.expected, 0), 0u)
            << r.errors.front();

        EXPECT_EQ(scene().name(), "Keep");
        // Compares pointers, so a scene torn down and rebuilt with an equal Keeper would still
        // fail here.
        EXPECT_EQ(At("Keeper"), keeper);
        EXPECT_EQ(scene().ObjectCount(), 1u);
    }
    // Checked once after the loop, so it covers the whole run of refused loads.
    EXPECT_EQ(journal().Count("OnDestroy Keeper"), 0);
}

TEST_F(Loader, ABrokenTemplateIsListedOnceAndAFileOfProblemsListsTheFirst200) {
    Json copies = Json::array();
    // The first copy gives two lines, its own and the template file's; the other four give one
    // each, pointing back to those. That makes the 6 lines expected below.
    for (int i = 0; i < 5; ++i)
        copies.push_back({{"template", "TestNoSuchTemplate"}});
    LoadResult r = engine->LoadSceneJson({{"objects", copies}}, "test.json", "Bad");
    ASSERT_EQ(r.errors.size(), 6u);
    EXPECT_EQ(r.errors[0], "test.json: /objects/0/template: template \"TestNoSuchTemplate\" failed to load:");
    EXPECT_EQ(r.errors[1],
              RH_TEST_FIXTURES "/content/templates/TestNoSuchTemplate.json: cannot open the file");
    EXPECT_EQ(
        r.errors[5],
        "test.json: /objects/4/template: template \"TestNoSuchTemplate\" failed to load; its problems are "
        "listed above");

    Json bad = Json::array();
    // One unknown key in each of 300 objects makes 300 problems, well past the 200 that are
    // listed.
    for (int i = 0; i < 300; ++i)
        bad.push_back({{"name", "A"}, {"colour", "red"}});
    r = engine->LoadSceneJson({{"objects", bad}}, "test.json", "Bad");
    // The extra line is the closing note that more problems follow. Index 199 is therefore the
    // last real problem, and it belongs to object 199.
    ASSERT_EQ(r.errors.size(), ReadContext::kMaxErrors + 1);
    EXPECT_EQ(r.errors[199],
              "test.json: /objects/199/colour: unknown key \"colour\" in an object description");
    EXPECT_EQ(r.errors.back(), "test.json: more problems follow; only the first 200 are listed");
}

TEST_F(Loader, AFileLargerThanAContentFileMayBeIsRefusedUnread) {
    test::TestTempDir temp{"loader"};
    auto path = temp.Write("big.json", "{\"objects\": []}");
    // The limit is 64 MiB, 64 * 1024 * 1024 = 67108864 bytes, and this is one byte more. Growing
    // the file pads it with zero bytes, so a single error about size, and none about syntax, shows
    // that the size is judged first.
    std::filesystem::resize_file(path, kMaxContentFileBytes + 1); // sparse: nothing is written
    LoadResult r = engine->LoadSceneFile(path, "Big");
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0],
              path.string() +
                  ": the file has 67108865 bytes, more than the 67108864 a content file may have");
}

TEST_F(Loader, ObjectsNestUpToTheLimitTemplateCopiesIncluded) {
    // 63 levels and the leaf make exactly 64, the deepest nesting allowed; one more level is the
    // refused case in the table above.
    Load(R"({"objects": [)" + NestedObjects(63) + "]}");
    EXPECT_EQ(scene().ObjectCount(), 64u);
    // Here 62 levels put the crate at depth 63 and its lid at 64. The count is 64 again, not 128,
    // because this load replaces the scene before it.
    Load(R"({"objects": [)" + NestedObjects(62, R"({"template": "TestCrate", "name": "Crate"})") + "]}");
    EXPECT_EQ(scene().ObjectCount(), 64u);
    std::string lid;
    // Builds the path to the copy: "L/" for each of the 62 wrapping objects, ahead of "Crate/Lid".
    for (int i = 0; i < 62; ++i)
        lid += "L/";
    EXPECT_NE(Mover(lid + "Crate/Lid"), nullptr) << "the deepest object of the copy, 64 deep";
}

// A content folder of generated templates: Fan<k> has ten children, each a copy of Fan<k-1>, so a copy
// of Fan<k> is (10^(k+1) - 1) / 9 objects; Fan0 is one object with `components` probes.
class LoaderBudget : public Loader {
protected:
    // Writes Fan0 up to Fan<levels> into the test's folder, over files of the same name from an
    // earlier call. Components sit on Fan0 alone, so a copy of Fan<k> carries 10^k times that
    // number.
    void Fan(int levels, int components) {
        Json probes = Json::array();
        for (int i = 0; i < components; ++i)
            probes.push_back({{"type", "TestProbe"}});
        dir.Write("templates/Fan0.json", Json{{"components", probes}}.dump());
        for (int k = 1; k <= levels; ++k) {
            Json children = Json::array();
            // The names C0 to C9 keep the ten siblings apart.
            for (int i = 0; i < 10; ++i)
                children.push_back(
                    {{"template", "Fan" + std::to_string(k - 1)}, {"name", "C" + std::to_string(i)}});
            dir.Write("templates/Fan" + std::to_string(k) + ".json", Json{{"children", children}}.dump());
        }
    }
    // Writes a scene of the given number of copies and loads it by name from the test's folder.
    // The result's errors therefore start with that folder's path.
    LoadResult LoadCopies(const std::string& tpl, int copies) {
        Json objects = Json::array();
        for (int i = 0; i < copies; ++i)
            objects.push_back({{"template", tpl}, {"name", "Copy" + std::to_string(i)}});
        dir.Write("scenes/Copies.json", Json{{"objects", objects}}.dump());
        EngineOptions o = test::TestEngineOptions();
        o.contentDir = dir.path();
        // A loaded template is kept and shared by the engine's assets, so an engine left from the
        // last case could answer with an old Fan. A new one reads the files just written.
        engine = std::make_unique<Engine>(o);
        return engine->LoadScene("Copies");
    }
    // How many engine objects (objects and components) have been made so far.
    static std::int64_t ObjectsMade() { return GameObject().GetInstanceID(); }
    test::TestTempDir dir{"budget"};
};

TEST_F(LoaderBudget, ALoadPastItsBudgetIsRefusedBeforeAnythingIsBuilt) {
    // Limits are passed by the copy that crosses them. Fan3 is 1111 objects, so Fan4 reaches 1 + 9
    // * 1111 = 10000 after nine children, which is still allowed, and 11111 at index 9. With ten
    // probes per Fan0 a Fan3 holds 10000 components, so four copies fill the 40000 and the one at
    // index 4 goes over. In the scene, 225 copies make 249975 objects and the one at index 225
    // makes 251086.
    struct Case {
        const char* what;
        // Nine levels would mean 1,111,111,111 objects if built, so the counting has to come
        // before the building.
        int levels, components;
        const char* tpl;
        int copies;
        const char* error; // a line of the errors, from the content folder on
    } cases[] = {
        {"nine templates of ten children each", 9, 0, "Fan9", 1,
         "templates/Fan4.json: /children/9/template: here the template reaches 11111 objects, more than the "
         "10000 "
         "a template may make (copies of templates count in full)"},
        {"components fanned out", 4, 10, "Fan4", 1,
         "templates/Fan4.json: /children/4/template: here the template reaches 50000 components, more than "
         "the "
         "40000 a template may make"},
        {"a scene of many copies", 3, 0, "Fan3", 226,
         "scenes/Copies.json: /objects/225/template: here the scene reaches 251086 objects, more than the "
         "250000 "
         "a scene may make"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fan(c.levels, c.components);
        // Each reading makes one GameObject of its own, which is included in the difference taken
        // below. For the cases without components, Fan0 to Fan3 come to 1 + 11 + 111 + 1111 = 1234
        // objects, under the bound of 2222.
        const std::int64_t before = ObjectsMade();
        LoadResult r = LoadCopies(c.tpl, c.copies);
        ASSERT_FALSE(r.ok());
        std::string all;
        for (auto& e : r.errors)
            all += e + "\n";
        // Searches the joined lines because the limit is crossed in a file deep down, and its line
        // need not be the first one.
        EXPECT_NE(all.find((dir / c.error).string()), std::string::npos) << all;
        EXPECT_LT(all.size(), 20'000u) << "a failed template's problems are listed once, not once per copy";
        // Only the prototypes within the budget were built (Fan3 is 1111 objects); no copy was made.
        EXPECT_LT(ObjectsMade() - before, 2 * 1111 * (c.components + 1));
        EXPECT_EQ(scene().ObjectCount(), 0u);
    }
}

TEST_F(LoaderBudget, ALoadWithinItsBudgetIsBuiltInFull) {
    // Fan3 holds 1000 copies of Fan0 with one probe each, so a copy is 1111 objects and 1000
    // components.
    Fan(3, 1);
    LoadResult r = LoadCopies("Fan3", 3);
    ASSERT_TRUE(r.ok()) << r.errors.front();
    EXPECT_EQ(scene().ObjectCount(), 3u * 1111);
    EXPECT_EQ(scene().ComponentCount(), 3u * 1000);
    std::string error;
    auto fan = engine->assets().LoadTemplate("Fan3", error);
    ASSERT_TRUE(fan) << error;
    EXPECT_EQ(fan->census().objects, 1111u);
    EXPECT_EQ(fan->census().components, 1000u);
    // The root counts as depth 1: Fan3, Fan2, Fan1 and Fan0 make 4.
    EXPECT_EQ(fan->census().depth, 4);
}

TEST_F(Loader, ReferencesResolveAfterTheWholeFileIsRead) {
    // Scout points at Camp/Tent, which stands later in the file, so resolving a reference as soon
    // as it is read would find nothing.
    Load(R"({"objects": [
        {"name": "Scout", "components": [{"type": "TestMover", "target": "Camp/Tent", "peer": "Camp/Tent",
                                          "friends": ["Camp", "Scout", null], "mood": "Angry", "count": 2e3}]},
        {"name": "Camp", "children": [{"name": "Tent", "components": [{"type": "TestMover", "label": "tent"}]}]}
    ]})");
    TestMover* scout = Mover("Scout");
    ASSERT_NE(scout, nullptr);
    EXPECT_EQ(scout->target.Get(), At("Camp/Tent"));
    ASSERT_EQ(scout->peer.Get(), Mover("Camp/Tent"));
    EXPECT_EQ(scout->peer->label, "tent");
    ASSERT_EQ(scout->friends.size(), 3u);
    EXPECT_EQ(scout->friends[0].Get(), At("Camp"));
    EXPECT_EQ(scout->friends[1].Get(), At("Scout"));
    // A null in the list keeps its slot as an empty reference; it is neither dropped nor reported.
    EXPECT_FALSE(scout->friends[2]);
    EXPECT_EQ(scout->mood, TestMood::Angry);
    // An int field takes a number written in float form, 2e3, when its value is whole and in
    // range.
    EXPECT_EQ(scout->count, 2000);
}

TEST_F(Loader, TemplateCopiesTakeOverridesAndKeepTheRest) {
    // An override key is a child path, a colon and a component type; the type alone means the
    // component on the template's root.
    Load(R"({"objects": [
        {"template": "TestCrate", "name": "Crate1", "position": [1, 2, 3],
         "overrides": {"TestMover": {"speed": 9}, "Lid:TestMover": {"label": "open lid"}}},
        {"template": "TestCrate", "name": "Crate2"}
    ]})");
    TestMover* c1 = Mover("Crate1");
    TestMover* c2 = Mover("Crate2");
    ASSERT_TRUE(c1 && c2);
    EXPECT_EQ(c1->speed, 9);
    // The second copy still has the template's speed of 2, so overrides act on one copy and not on
    // the prototype.
    EXPECT_EQ(c2->speed, 2);
    // The override named speed alone, so the label still comes from the template.
    EXPECT_EQ(c1->label, "crate");
    EXPECT_EQ(Mover("Crate1/Lid")->label, "open lid");
    EXPECT_EQ(Mover("Crate2/Lid")->label, "lid");
    EXPECT_TRUE(At("Crate1")->CompareTag("Loot"));
    EXPECT_EQ(At("Crate1")->transform().position(), Vector3(1, 2, 3));
    // References inside a template point into each copy.
    EXPECT_EQ(c1->target.Get(), At("Crate1/Lid"));
    EXPECT_EQ(c2->target.Get(), At("Crate2/Lid"));
    EXPECT_EQ(Mover("Crate1/Lid")->target.Get(), At("Crate1")) << "template paths start at its root";
    // Records are each copy's own; configuration assets are shared.
    ASSERT_TRUE(c1->record && c2->record);
    EXPECT_NE(c1->record, c2->record);
    EXPECT_EQ(c1->record->note, "heavy");
    ASSERT_TRUE(c1->config);
    EXPECT_EQ(c1->config, c2->config);
    EXPECT_EQ(c1->config->capacity, 12);
}

TEST_F(Loader, APrototypeIsReadableWithoutACopy) {
    std::string error;
    auto tpl = engine->assets().LoadTemplate("TestCrate", error);
    ASSERT_TRUE(tpl) << error;
    EXPECT_EQ(tpl->name(), "TestCrate");
    ASSERT_NE(tpl->GetComponent<TestMover>(), nullptr);
    EXPECT_EQ(tpl->GetComponent<TestMover>()->speed, 2);
    EXPECT_TRUE(tpl->CompareTag("Loot"));
    EXPECT_FALSE(tpl->GetComponent<TestMover>()->IsAwoken()) << "a prototype never lives";
    // The prototype belongs to no scene, which is also why the scene's object count stays 0 below.
    EXPECT_EQ(tpl->prototype()->scene(), nullptr);
    EXPECT_EQ(scene().ObjectCount(), 0u);
    EXPECT_EQ(engine->assets().LoadTemplate("TestCrate", error), tpl) << "loaded once, then shared";
}

TEST_F(Loader, ATemplateMayNameItself) {
    // TestSurvivor's prefab field names TestSurvivor. Loading it has to end with a reference to
    // the very template being read, not start another load of the same file.
    Load(R"({"objects": [{"template": "TestSurvivor", "name": "Ann"}]})");
    std::string error;
    auto tpl = engine->assets().LoadTemplate("TestSurvivor", error);
    ASSERT_TRUE(tpl) << error;
    TestMover* ann = Mover("Ann");
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(ann->prefab.get(), tpl.get());
    ASSERT_TRUE(ann->prefab);
    GameObject* child = engine->Instantiate(*ann->prefab.get());
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->name(), "TestSurvivor(Clone)");
    // The clone's prefab is still the template, not the clone, so further copies could be made
    // from it in the same way.
    EXPECT_EQ(child->GetComponent<TestMover>()->prefab.get(), tpl.get());
    EXPECT_EQ(child->GetComponent<TestMover>()->label, "survivor");
}

TEST_F(Loader, InstantiateRedirectsInnerReferencesAndKeepsOuterOnes) {
    // Boss refers both into its own subtree (Minion, itself) and out of it (Outsider), so one copy
    // shows both rules. Pivot is moved, turned and scaled for the second half of the test.
    Load(R"({"objects": [
        {"name": "Boss", "components": [{"type": "TestMover", "target": "Boss/Minion", "peer": "Outsider",
                                         "record": {"weight": 2, "note": "boss"}, "config": "TestConfig",
                                         "friends": ["Boss", "Outsider"]}],
         "children": [{"name": "Minion", "components": [{"type": "TestProbe"}]}]},
        {"name": "Outsider", "components": [{"type": "TestMover"}]},
        {"name": "Pivot", "position": [10, 0, 0], "rotation": [0, 90, 0], "scale": [2, 2, 2]}
    ]})");
    engine->Frame(test::kFrame);
    TestMover* boss = Mover("Boss");
    GameObject* copy = engine->Instantiate(*At("Boss"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Boss(Clone)");
    EXPECT_EQ(copy->FindChild("Minion")->name(), "Minion") << "only the copied root is renamed";
    // No frame runs between Instantiate and this check, so the copy's children are awake by the
    // time the call returns.
    EXPECT_TRUE(copy->FindChild("Minion")->GetComponent<test::TestProbe>()->IsAwoken());
    auto* m = copy->GetComponent<TestMover>();
    EXPECT_EQ(m->target.Get(), copy->FindChild("Minion"));
    EXPECT_EQ(m->peer.Get(), Mover("Outsider"));
    EXPECT_EQ(m->friends[0].Get(), copy);
    EXPECT_EQ(m->friends[1].Get(), At("Outsider"));
    ASSERT_TRUE(m->record);
    EXPECT_NE(m->record, boss->record);
    // Writing through the copy and reading the original back shows that the records share no
    // storage.
    m->record->weight = 7;
    EXPECT_EQ(boss->record->weight, 2);
    EXPECT_EQ(m->config, boss->config);

    std::string error;
    auto tpl = engine->assets().LoadTemplate("TestCrate", error);
    ASSERT_TRUE(tpl) << error;
    // Position and rotation are in world space even with a parent. Taken as local to Pivot, (1, 2,
    // 3) would be doubled, turned by 90 degrees and shifted to (16, 4, -2), and the yaw would be
    // 135 instead of 45.
    GameObject* crate = engine->Instantiate(*tpl, {1, 2, 3}, Quaternion::Euler(0, 45, 0), At("Pivot"));
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->name(), "TestCrate(Clone)");
    EXPECT_EQ(crate->parent(), At("Pivot"));
    Vector3 p = crate->transform().position();
    EXPECT_NEAR(p.x, 1, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    EXPECT_NEAR(p.z, 3, 1e-4);
    EXPECT_NEAR(crate->transform().eulerAngles().y, 45, 1e-3);
    EXPECT_EQ(crate->GetComponent<TestMover>()->target.Get(), crate->FindChild("Lid"));
    EXPECT_EQ(tpl->prototype()->name(), "TestCrate") << "the prototype is untouched";
}

} // namespace loadertest
} // namespace rh
