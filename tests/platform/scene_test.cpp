/*
 * Checks how objects and components in a scene are found, ordered, reparented and destroyed. All
 * tests but the last share one small hierarchy, loaded from JSON before each of them, so a test
 * may switch objects off or move them without disturbing the next. Lookups by name, tag or type
 * are compared with the object that a full path leads to, since paths also reach inactive objects.
 * The last test works with an object that belongs to no scene.
 */
#include "SceneTestKit.h"

#include "platform/io/Log.h"

#include <gtest/gtest.h>

namespace rh {
namespace scenetest {

// Not derived from Component, so to find it on an object a lookup has to cast across from the
// component to the interface.
class ITestDamageable {
public:
    virtual ~ITestDamageable() = default;
    virtual int Armour() const = 0;
};

class TestUnit : public Component {};
// The interface is the second base, so its part lies at an offset inside the soldier. The armour
// values 2 and 9 differ so that a sum shows which objects were found.
class TestSoldier : public TestUnit, public ITestDamageable {
public:
    int Armour() const override { return 2; }
};
class TestWall : public Component, public ITestDamageable {
public:
    int Armour() const override { return 9; }
};

class Scene_ : public test::EngineTest {};
class SceneLookups : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The JSON names these classes, so they have to be registered before it is loaded.
        auto& r = TypeRegistry::Instance();
        r.RegisterComponent<TestUnit>("TestUnit");
        r.RegisterComponent<TestSoldier>("TestSoldier");
        r.RegisterComponent<TestWall>("TestWall");
        // Active in the hierarchy are Base, Squad, the Alice under it, Gate and the Alice at the
        // root. Bob and Stash are switched off, and Coin is off only through its parent. The two
        // Alices have different tags, so a test can tell which one it got.
        Load(R"({"objects": [
            {"name": "Base", "tag": "Home", "components": [{"type": "TestWall"}], "children": [
                {"name": "Squad", "components": [{"type": "TestUnit"}], "children": [
                    {"name": "Alice", "tag": "Hero", "components": [{"type": "TestSoldier"}]},
                    {"name": "Bob", "active": false, "tag": "Hero", "components": [{"type": "TestSoldier"}]}
                ]},
                {"name": "Gate", "components": [{"type": "TestWall"}]}
            ]},
            {"name": "Alice", "tag": "Decoy"},
            {"name": "Stash", "active": false, "children": [{"name": "Coin", "components": [{"type": "TestUnit"}]}]}
        ]})");
    }
};

TEST_F(SceneLookups, FindByNameSeesActiveObjectsInHierarchyOrder) {
    // The order is depth first: the Alice inside Base comes before the one at the root, although
    // she lies deeper.
    EXPECT_EQ(scene().Find("Alice"), At("Base/Squad/Alice")) << "the first in hierarchy order";
    EXPECT_EQ(scene().Find("Bob"), nullptr) << "inactive";
    EXPECT_EQ(scene().Find("Coin"), nullptr) << "active itself, but under an inactive parent";
    EXPECT_EQ(scene().Find("Base/Squad/Bob"), nullptr);
    EXPECT_NE(scene().FindByPath("Base/Squad/Bob"), nullptr) << "paths find inactive objects";
    // A leading slash is accepted and changes nothing.
    EXPECT_EQ(scene().FindByPath("/Stash/Coin")->name(), "Coin");
    EXPECT_EQ(scene().FindByPath("Base/Nobody"), nullptr);
    EXPECT_EQ(At("Base")->FindByPath("Squad/Alice"), At("Base/Squad/Alice"));
    EXPECT_EQ(At("Base/Squad/Alice")->Path(), "Base/Squad/Alice");

    // Switching Base off hides everything below it, though Squad and Alice keep their own active
    // flag.
    At("Base")->SetActive(false);
    EXPECT_EQ(scene().Find("Alice"), At("Alice")) << "the root Alice is now the only active one";
}

TEST_F(SceneLookups, FindWithTagActiveOrAll) {
    EXPECT_EQ(scene().FindWithTag("Hero"), At("Base/Squad/Alice"));
    // Alice and Bob are both tagged Hero. Bob is inactive, so he counts only when inactive objects
    // are asked for.
    EXPECT_EQ(scene().FindGameObjectsWithTag("Hero").size(), 1u);
    EXPECT_EQ(scene().FindGameObjectsWithTag("Hero", true).size(), 2u);
    EXPECT_EQ(scene().FindWithTag("Nobody"), nullptr);
    EXPECT_TRUE(At("Base")->CompareTag("Home"));
}

TEST_F(SceneLookups, FindObjectsOfTypeByClassBaseAndInterface) {
    EXPECT_EQ(scene().FindObjectsOfType<TestSoldier>().size(), 1u);
    EXPECT_EQ(scene().FindObjectsOfType<TestSoldier>(true).size(), 2u);
    // TestUnit: Squad, Alice (a soldier is a unit); with inactive also Bob and Coin.
    EXPECT_EQ(scene().FindObjectsOfType<TestUnit>().size(), 2u);
    EXPECT_EQ(scene().FindObjectsOfType<TestUnit>(true).size(), 4u);
    auto damageable = scene().FindObjectsOfType<ITestDamageable>();
    ASSERT_EQ(damageable.size(), 3u); // Base and Gate walls, Alice
    int armour = 0;
    // Calling through each pointer proves more than the count: a pointer not adjusted to the
    // interface would not reach the right Armour.
    for (auto* d : damageable)
        armour += d->Armour();
    EXPECT_EQ(armour, 9 + 9 + 2);
    // Base and Gate both have a wall, and Base comes first in the hierarchy.
    EXPECT_EQ(scene().FindObjectOfType<TestWall>(), Get<TestWall>("Base"));
    EXPECT_EQ(At("Base/Squad/Alice")->GetComponent<ITestDamageable>()->Armour(), 2);
}

// Lookups by type keep each concrete class's answers; asked again and again, in any order, of classes
// where the asked-for type sits at an offset (the interface after the first base), they must still
// answer as dynamic_cast does.
TEST_F(SceneLookups, RepeatedLookupsByTypeAnswerAsDynamicCast) {
    const char* paths[] = {"Base",           "Base/Squad", "Base/Squad/Alice",
                           "Base/Squad/Bob", "Base/Gate",  "Stash/Coin"};
    // The first round may work an answer out, and the later ones have to repeat it, the null
    // answers included.
    for (int round = 0; round < 3; ++round)
        for (const char* path : paths) {
            GameObject* o = At(path);
            ASSERT_NE(o, nullptr) << path;
            // Each object listed has exactly one component, so a lookup must return this one or
            // null.
            Component* only = o->Components().front().get();
            EXPECT_EQ(o->GetComponent<ITestDamageable>(), dynamic_cast<ITestDamageable*>(only)) << path;
            EXPECT_EQ(o->GetComponent<TestUnit>(), dynamic_cast<TestUnit*>(only)) << path;
            EXPECT_EQ(o->GetComponent<TestSoldier>(), dynamic_cast<TestSoldier*>(only)) << path;
            // Asking for a const type has to find the same component as asking for the plain one.
            EXPECT_EQ(o->GetComponent<const TestWall>(), dynamic_cast<const TestWall*>(only)) << path;
        }
    ITestDamageable* armour = At("Base/Squad/Alice")->GetComponent<ITestDamageable>();
    // Compared as plain addresses, because comparing the typed pointers would convert one to the
    // other's type and hide the offset.
    EXPECT_NE(static_cast<void*>(armour), static_cast<void*>(Get<TestSoldier>("Base/Squad/Alice")))
        << "the interface sits after the first base here, which is the case worth testing";
    EXPECT_EQ(armour->Armour(), 2);
}

TEST_F(SceneLookups, ComponentsInParentsAndChildren) {
    GameObject* alice = At("Base/Squad/Alice");
    EXPECT_EQ(alice->GetComponentInParent<TestWall>(), Get<TestWall>("Base"));
    EXPECT_EQ(alice->GetComponentInParent<TestUnit>(), Get<TestUnit>("Base/Squad/Alice")) << "self first";
    // This lookup starts at the parent, so Alice's own component, which is a unit too, is passed
    // over.
    EXPECT_EQ(alice->GetComponentInAncestors<TestUnit>(), Get<TestUnit>("Base/Squad"));
    EXPECT_EQ(At("Base")->GetComponentInChildren<TestSoldier>(), Get<TestSoldier>("Base/Squad/Alice"));
    EXPECT_EQ(At("Stash")->GetComponentInChildren<TestUnit>(), nullptr);
    EXPECT_EQ(At("Stash")->GetComponentInChildren<TestUnit>(true), Get<TestUnit>("Stash/Coin"));

    // With Alice off as well, no active soldier is left, and only the search that includes
    // inactive objects finds one.
    At("Base/Squad/Alice")->SetActive(false);
    EXPECT_EQ(At("Base")->GetComponentInChildren<TestSoldier>(), nullptr);
    EXPECT_EQ(At("Base")->GetComponentInChildren<TestSoldier>(true), Get<TestSoldier>("Base/Squad/Alice"));
    // Bob himself is inactive, so the walk up from him is done with inactive objects included.
    EXPECT_EQ(At("Base/Squad/Bob")->GetComponentInParent<TestWall>(true), Get<TestWall>("Base"));
}

TEST_F(SceneLookups, ComponentsInChildrenFollowHierarchyOrderNotCreationOrder) {
    GameObject* base = At("Base");
    // Late is created last but moved to the front, so creation order would give Base, Gate, Late
    // and not the order expected below.
    GameObject* late = scene().CreateGameObject("Late", base);
    late->AddComponent<TestWall>();
    late->SetAsFirstSibling();
    std::vector<std::string> names;
    for (auto* w : base->GetComponentsInChildren<TestWall>())
        names.push_back(w->gameObject().name());
    EXPECT_EQ(names, (std::vector<std::string>{"Base", "Late", "Gate"}));

    names.clear();
    for (auto* u : base->GetComponentsInChildren<TestUnit>(true))
        names.push_back(u->gameObject().name());
    // The search stays below Base, so Coin's unit is not in the list even with inactive objects
    // included.
    EXPECT_EQ(names, (std::vector<std::string>{"Squad", "Alice", "Bob"}));
}

TEST_F(SceneLookups, SiblingOrderCanChange) {
    GameObject* squad = At("Base/Squad");
    GameObject* gate = At("Base/Gate");
    EXPECT_EQ(squad->GetSiblingIndex(), 0);
    // Moving Gate to the front pushes Squad from 0 to 1; no two siblings share an index.
    gate->SetSiblingIndex(0);
    EXPECT_EQ(gate->GetSiblingIndex(), 0);
    EXPECT_EQ(squad->GetSiblingIndex(), 1);
    EXPECT_EQ(At("Base")->GetChild(0), gate);
    gate->SetAsLastSibling();
    EXPECT_EQ(At("Base")->GetChild(1), gate);
    // Base has two children, so index 2 is one past the end and gives null.
    EXPECT_EQ(At("Base")->GetChild(2), nullptr);

    At("Alice")->SetAsFirstSibling(); // the root decoy moves before Base
    EXPECT_EQ(scene().Roots().front(), At("Alice"));
    EXPECT_EQ(scene().Find("Alice"), At("Alice")) << "find follows the new order";
}

TEST_F(SceneLookups, ReparentingRefusesCycles) {
    GameObject* base = At("Base");
    GameObject* alice = At("Base/Squad/Alice");
    // Alice is below Base, so this would close a loop that no root leads to. The call leaves the
    // tree as it was, and Base stays a root.
    base->SetParent(alice);
    EXPECT_EQ(base->parent(), nullptr);
    // A null parent makes the object a root, placed after the existing ones, so it now follows
    // Stash.
    alice->SetParent(nullptr);
    EXPECT_EQ(alice->parent(), nullptr);
    EXPECT_EQ(scene().Roots().back(), alice);
    EXPECT_TRUE(alice->activeInHierarchy());
    alice->SetParent(At("Stash"));
    EXPECT_FALSE(alice->activeInHierarchy()) << "moved under an inactive parent";
    EXPECT_TRUE(alice->IsChildOf(*At("Stash")));
}

TEST_F(Scene_, DestroyOfAnObjectFromElsewhereIsRefused) {
    // This object lives on the stack and the scene does not own it, so a scene that deleted it
    // would free memory it never allocated.
    GameObject loose("Loose");
    Log::Capture log;
    scene().Destroy(&loose);
    // A frame is run so that a destroy put off until later would also show up.
    engine->Frame(test::kFrame);
    EXPECT_FALSE(loose.IsDestroyRequested());
    EXPECT_EQ(log.ErrorCount(), 1);
}

} // namespace scenetest
} // namespace rh
