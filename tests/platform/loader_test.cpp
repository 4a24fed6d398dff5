#include "../TestTempDir.h"
#include "SceneTestKit.h"

#include "platform/assets/AssetDatabase.h"
#include "platform/reflect/Enum.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <span>

namespace rh {
namespace loadertest {

enum class TestMood { Calm, Angry };

struct TestRecord {
    float weight = 0;
    std::string note;
    template <class V> static void Fields(V& v) {
        v("weight", &TestRecord::weight);
        v("note", &TestRecord::note);
    }
};

class TestConfigAsset : public Asset {
public:
    int capacity = 0;
    template <class V> static void Fields(V& v) { v("capacity", &TestConfigAsset::capacity); }
};

} // namespace loadertest

template <> struct EnumTraits<loadertest::TestMood> {
    static constexpr std::string_view typeName = "TestMood";
    static std::span<const EnumEntry<loadertest::TestMood>> Entries() {
        static const EnumEntry<loadertest::TestMood> entries[] = {{loadertest::TestMood::Calm, "Calm"},
                                                                  {loadertest::TestMood::Angry, "Angry"}};
        return entries;
    }
};

namespace loadertest {

class TestMover : public Component {
public:
    float speed = 1;
    int count = 0;
    std::string label;
    Ref<GameObject> target;
    Ref<TestMover> peer;
    std::vector<Ref<GameObject>> friends;
    TestMood mood = TestMood::Calm;
    std::shared_ptr<TestRecord> record;
    std::shared_ptr<TestConfigAsset> config;
    TemplateRef prefab;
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
    template <class V> static void Fields(V& v) { v("level", &TestNeedy::level, kFieldRequired); }
};

class Loader : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto& r = TypeRegistry::Instance();
        r.RegisterComponent<TestMover>("TestMover");
        r.RegisterComponent<TestNeedy>("TestNeedy");
        r.RegisterAsset<TestConfigAsset>("TestConfigAsset");
    }
    TestMover* Mover(std::string_view path) { return Get<TestMover>(path); }
};

struct BadCase {
    const char* what;
    const char* scene;
    const char* expected; // the error, from the file name on
    size_t errors = 1;
};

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
         "test.json: /objects/0/template: template \"TestNoSuchTemplate\" failed to load"},
        {"override of a component the template lacks",
         R"({"objects": [{"template": "TestCrate", "overrides": {"TestNeedy": {"level": 1}}}]})",
         "test.json: /objects/0/overrides/TestNeedy: the template has no \"TestNeedy\" component to "
         "override"},
        {"one component overridden under two keys",
         R"({"objects": [{"template": "TestCrate", "overrides": {"TestMover": {"speed": 1}, ":TestMover": {"speed": 2}}}]})",
         "test.json: /objects/0/overrides/TestMover: this component is already overridden under another key"},
        {"missing asset",
         R"({"objects": [{"name": "A", "components": [{"type": "TestMover", "config": "TestNope"}]}]})",
         "test.json: /objects/0/components/0/config: "},
        {"two problems, both reported", R"({"objects": [{"name": "A", "components": [
            {"type": "TestMover", "speed": "x", "target": "Ghost"}]}]})",
         "test.json: /objects/0/components/0/speed: expected a number", 2},
    };
    test::TestTempDir temp{"loader"};
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto path = temp.Write("test.json", c.scene);
        LoadResult r = engine->LoadSceneFile(path, "Bad");
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.errors.size(), c.errors);
        for (auto& e : r.errors)
            EXPECT_EQ(e.rfind(path.string() + ": ", 0), 0u) << e;
        EXPECT_EQ(r.errors.front().rfind(path.parent_path().string() + "/" + c.expected, 0), 0u)
            << r.errors.front();

        EXPECT_EQ(scene().name(), "Keep");
        EXPECT_EQ(At("Keeper"), keeper);
        EXPECT_EQ(scene().ObjectCount(), 1u);
    }
    EXPECT_EQ(journal().Count("OnDestroy Keeper"), 0);
}

TEST_F(Loader, ReferencesResolveAfterTheWholeFileIsRead) {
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
    EXPECT_FALSE(scout->friends[2]);
    EXPECT_EQ(scout->mood, TestMood::Angry);
    EXPECT_EQ(scout->count, 2000);
}

TEST_F(Loader, TemplateCopiesTakeOverridesAndKeepTheRest) {
    Load(R"({"objects": [
        {"template": "TestCrate", "name": "Crate1", "position": [1, 2, 3],
         "overrides": {"TestMover": {"speed": 9}, "Lid:TestMover": {"label": "open lid"}}},
        {"template": "TestCrate", "name": "Crate2"}
    ]})");
    TestMover* c1 = Mover("Crate1");
    TestMover* c2 = Mover("Crate2");
    ASSERT_TRUE(c1 && c2);
    EXPECT_EQ(c1->speed, 9);
    EXPECT_EQ(c2->speed, 2);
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
    EXPECT_EQ(tpl->prototype()->scene(), nullptr);
    EXPECT_EQ(scene().ObjectCount(), 0u);
    EXPECT_EQ(engine->assets().LoadTemplate("TestCrate", error), tpl) << "loaded once, then shared";
}

TEST_F(Loader, ATemplateMayNameItself) {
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
    EXPECT_EQ(child->GetComponent<TestMover>()->prefab.get(), tpl.get());
    EXPECT_EQ(child->GetComponent<TestMover>()->label, "survivor");
}

TEST_F(Loader, InstantiateRedirectsInnerReferencesAndKeepsOuterOnes) {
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
    EXPECT_TRUE(copy->FindChild("Minion")->GetComponent<test::TestProbe>()->IsAwoken());
    auto* m = copy->GetComponent<TestMover>();
    EXPECT_EQ(m->target.Get(), copy->FindChild("Minion"));
    EXPECT_EQ(m->peer.Get(), Mover("Outsider"));
    EXPECT_EQ(m->friends[0].Get(), copy);
    EXPECT_EQ(m->friends[1].Get(), At("Outsider"));
    ASSERT_TRUE(m->record);
    EXPECT_NE(m->record, boss->record);
    m->record->weight = 7;
    EXPECT_EQ(boss->record->weight, 2);
    EXPECT_EQ(m->config, boss->config);

    std::string error;
    auto tpl = engine->assets().LoadTemplate("TestCrate", error);
    ASSERT_TRUE(tpl) << error;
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
