// The tools of the first level and what they open: a tool built by the survivors is kept in its storage
// and wakes the container that waited for it; the house, the heap and the dynamite's boulder open and
// yield as a player meets them.
#include "FirstLevelTest.h"

#include "core/world/Main.h"
#include "economy/AbstractStorage.h"
#include "economy/ContainerStorage.h"
#include "economy/ItemImprovement.h"
#include "sources/AbstractResourceProducer.h"
#include "sources/ClickablesContainersHandler.h"
#include "sources/HidePathBlock.h"
#include "sources/HouseLootContainer.h"

#include <functional>
#include <string>

namespace rh::test {
namespace {

constexpr const char* kShed = "Craft/Storages/ToolShed";
constexpr const char* kStoreRoom = "Craft/Storages/StoreRoom";

// Fixture for the tool tests. A test drives the level by text commands through Run, then looks up
// components by scene path and reads them. The usual path is OpenBlock to clear the way, Offered
// to see the refusal, Build for the workbench, the storage and the tool, Offered again, then an
// "open" command and a wait.
class LevelTools : public FirstLevelTest {
protected:
    ClickablesContainersHandler& Handler() { return *SharedService<ClickablesContainersHandler>(); }
    Main& World() { return *SharedService<Main>(); }
    AbstractStorage& Store(const char* path) { return *Comp<AbstractStorage>(path); }
    AbstractStorage& Wood() { return Store("Craft/Storages/BuildingMaterialStorage"); }
    std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

    // The player taps the container: whether its panel offers the opening.
    bool Offered(const std::string& path) {
        // The tap leaves its result in the handler, so a test that reads lootRequirement right
        // after Offered sees what this container asked for, even when the answer was false.
        EXPECT_TRUE(Run("tap " + Quoted(path))) << err.str();
        auto* c = Comp<ILootContainer>(path);
        // The panel must be open, belong to this container and not to one tapped earlier, and have
        // its requirement met. False can come from any of the three, which is why callers check
        // the requirement's resource type next.
        return Handler().lootContainerPanel.IsAlive() && Handler().lootContainer.Raw() == c &&
               Handler().lootRequirement.met;
    }
    void AdvanceUntil(const std::function<bool()>& done, int tens, const std::string& what) {
        // The condition is tested before each step, so one that already holds costs no game time.
        // The limit counts steps of ten seconds: 12 allows at most 120 s.
        for (int i = 0; i < tens && !done(); ++i)
            ASSERT_TRUE(Run("advance 10")) << err.str();
        ASSERT_TRUE(done()) << what << " after " << tens * 10 << " s";
    }
    // The item's price handed to it and its assembly started, as the craft panel and the survivors do.
    void Build(const std::string& path, ResourceType type) {
        ItemImprovement& item = *Comp<ItemImprovement>(path);
        // Empty price lines and lines that start at a higher level are skipped: at level 0 a line
        // with fromLevel 1 is not paid. The amount comes from GetCraftPrice, not from the line's
        // own count.
        for (const auto& line : item.GetSOData()->GetNeedResourceList())
            if (line && item.level >= line->fromLevel)
                GiveStock(item, line->collectablesItemCount->resourceType,
                          World().GetCraftPrice(line->collectablesItemCount->resourceType, item.GetSOData(),
                                                item.level, &item));
        ASSERT_TRUE(Run("craft " + std::string(EnumName(type)))) << err.str();
        // Finished means the level has risen above 0, so this waits properly only for an item that
        // starts unbuilt.
        AdvanceUntil([&] { return item.level > 0; }, 12, path + " built");
    }
    void OpenBlock(const std::string& path) {
        auto* block = Comp<ILootContainer>(path);
        // Tops the wood up to 30 instead of adding 30: with 12 in store, 18 are given. Several
        // blocks can therefore be opened in a row without piling up stock.
        GiveStock(Wood(), ResourceType::buildingMaterial,
                  30 - Wood().GetStorageFillingSpace(ResourceType::buildingMaterial));
        ASSERT_TRUE(Run("open-block " + Quoted(path))) << err.str();
        AdvanceUntil([&] { return block->IsHacked(); }, 12, path + " open");
        ASSERT_TRUE(Run("advance 3"));
    }
};

// Taps the same crate before and after the crowbar exists. Nothing but the three builds lies
// between the two taps, so the changed answer comes from them.
TEST_F(LevelTools, ABuiltCrowbarIsKeptInTheShedAndOpensTheCrateThatWaitedForIt) {
    OpenBlock("World/North Yard/Yard Gate");
    const std::string crate = "World/North Yard/Tool Crate";
    EXPECT_FALSE(Offered(crate)) << "no crowbar yet";
    EXPECT_EQ(Handler().lootRequirement.resourceType, ResourceType::crowbar);
    EXPECT_EQ(Handler().lootRequirement.needResourceLevel, 1);

    Build("Craft/Workbench", ResourceType::workbench);
    // The shed is built before the crowbar, because the finished tool is looked for there a few
    // lines on.
    Build(kShed, ResourceType::uniqueResourceStorage);
    Build("Craft/ToolRack/Crowbar", ResourceType::crowbar);
    EXPECT_TRUE(Store(kShed).HaveStorageResource(ResourceType::crowbar, 1));
    EXPECT_TRUE(Obj(std::string(kShed) + "/Units/crowbar")->activeInHierarchy()) << "the shed shows it";

    ASSERT_TRUE(Offered(crate));
    ASSERT_TRUE(Run("open " + Quoted(crate))) << err.str();
    auto* source = Comp<AbstractResourceProducer>(crate);
    AdvanceUntil([&] { return Comp<ILootContainer>(crate)->IsHacked(); }, 9, "the crate open");
    EXPECT_TRUE(source->CanProduce(ResourceType::parts));
}

// The heavy tools are kept in the store room, the jackhammer once the generator runs.
TEST_F(LevelTools, TheStoreRoomKeepsTheHeavyTools) {
    // No yard is opened here, since everything is built in the camp. The generator comes before
    // the jackhammer, which depends on it.
    Build("Craft/Workbench", ResourceType::workbench);
    Build(kStoreRoom, ResourceType::partsStorage);
    Build("Craft/Generator", ResourceType::generator);
    Build("Craft/ToolRack/Pickaxe", ResourceType::pickaxe);
    Build("Craft/ToolRack/Jackhammer", ResourceType::jackhammer);
    // Both tools are checked after both are built, so this also shows that the jackhammer's
    // arrival did not push the pickaxe out.
    for (ResourceType tool : {ResourceType::pickaxe, ResourceType::jackhammer})
        EXPECT_TRUE(Store(kStoreRoom).HaveStorageResource(tool, 1)) << EnumName(tool);
}

TEST_F(LevelTools, APicklockOpensTheHouseAndItsPantryKeepsWhatItHolds) {
    OpenBlock("World/North Yard/Yard Gate");
    const std::string house = "World/North Yard/House";
    EXPECT_FALSE(Offered(house));
    EXPECT_EQ(Handler().lootRequirement.resourceType, ResourceType::picklock);
    // The same storage is read before and after the opening: its food goes from 0 to 8 without the
    // test giving it any.
    auto& pantryStore = *Comp<ContainerStorage>(house + "/Pantry");
    EXPECT_EQ(pantryStore.GetStorageFillingSpace(ResourceType::food), 0) << "closed, it keeps nothing";

    Build("Craft/Workbench", ResourceType::workbench);
    Build(kShed, ResourceType::uniqueResourceStorage);
    Build("Craft/ToolRack/Picklock", ResourceType::picklock);
    ASSERT_TRUE(Offered(house));
    ASSERT_TRUE(Run("open " + Quoted(house))) << err.str();
    AdvanceUntil([&] { return Comp<ILootContainer>(house)->IsHacked(); }, 9, "the house open");
    EXPECT_FALSE(Obj(house + "/Roof")->activeSelf());
    EXPECT_FALSE(Obj(house + "/Door")->activeSelf());
    // Only the house gets an "open" command. The pantry and the shelf must come out opened and
    // enabled along with it.
    for (const char* inside : {"/Pantry", "/Shelf"}) {
        SCOPED_TRACE(inside);
        auto* c = Comp<ILootContainer>(house + inside);
        EXPECT_TRUE(c->IsHacked());
        EXPECT_TRUE(c->IsContainerEnable());
    }
    EXPECT_EQ(pantryStore.GetStorageFillingSpace(ResourceType::food), 8);
    auto* pantry = Comp<AbstractResourceProducer>(house + "/Pantry");
    EXPECT_TRUE(pantry->CanProduce(ResourceType::food));
}

TEST_F(LevelTools, AShovelOpensTheBuriedCacheWhichThrowsItAllOutAndGoes) {
    OpenBlock("World/South Yard/Yard Rubble");
    const std::string cache = "World/South Yard/Buried Cache";
    EXPECT_FALSE(Offered(cache));
    Build("Craft/Workbench", ResourceType::workbench);
    Build(kShed, ResourceType::uniqueResourceStorage);
    Build("Craft/ToolRack/Shovel", ResourceType::shovel);
    ASSERT_TRUE(Offered(cache));
    ASSERT_TRUE(Run("open " + Quoted(cache))) << err.str();
    GameObject* heap = Obj(cache);
    // Waits for the heap to be switched off, not just opened, because it goes only after throwing
    // out its contents. The component can still be read on the inactive object afterwards.
    AdvanceUntil([&] { return !heap->activeSelf(); }, 9, "the cache emptied and gone");
    EXPECT_TRUE(Comp<ILootContainer>(cache)->IsHacked());
}

TEST_F(LevelTools, OneStickOfDynamiteBlowsTheBoulderAndOpensTheQuarry) {
    OpenBlock("World/South Yard/Yard Rubble");
    const std::string boulder = "World/Quarry/Boulder", slab = "World/Quarry/Cracked Slab";
    // Passes if the tap command is refused or if it runs but leaves no panel open. Either way the
    // slab cannot be reached yet.
    EXPECT_FALSE(Run("tap " + Quoted(slab)) && Handler().lootContainerPanel.IsAlive())
        << "the quarry takes no tap while the boulder stands";
    // No workbench is needed, as the dynamite is given and not crafted. The shed is there to hold
    // it.
    Build(kShed, ResourceType::uniqueResourceStorage);
    EXPECT_FALSE(Run("open-block " + Quoted(boulder))) << "no dynamite";
    // Two sticks and not one: a count of 1 afterwards tells one stick spent from a store that was
    // simply emptied.
    GiveStock(Store(kShed), ResourceType::dynamite, 2);
    ASSERT_TRUE(Run("open-block " + Quoted(boulder))) << err.str();
    AdvanceUntil([&] { return Comp<ILootContainer>(boulder)->IsHacked(); }, 6, "the boulder blown");
    EXPECT_EQ(Store(kShed).GetStorageFillingSpace(ResourceType::dynamite), 1) << "one stick spent";
    // Looked for before any more time is played, while the blast object is still in the scene.
    EXPECT_NE(runner->engine().scene().FindByPath("Explosion(Clone)"), nullptr) << "the blast is seen";
    ASSERT_TRUE(Run("advance 3"));
    EXPECT_FALSE(Offered(slab)) << "the slab still needs a jackhammer";
    EXPECT_EQ(Handler().lootRequirement.resourceType, ResourceType::jackhammer);
}

// Between the camp and the fence: a bag that hides once empty, a tank and a patch that fill again.
TEST_F(LevelTools, TheContainersOutsideTheFenceOpenWithoutATool) {
    struct Case {
        const char* path;
        ResourceType gives;
    };
    // The three cases run one after another in the same level, with no tool built and no block
    // opened first.
    for (const Case& c :
         {Case{"World/Duffel Bag", ResourceType::parts}, Case{"World/Leaky Tank", ResourceType::fuel},
          Case{"World/Vegetable Patch", ResourceType::food}}) {
        SCOPED_TRACE(c.path);
        ASSERT_TRUE(Offered(c.path));
        ASSERT_TRUE(Run("open " + Quoted(c.path))) << err.str();
        AdvanceUntil([&] { return Comp<ILootContainer>(c.path)->IsHacked(); }, 9, "open");
        // The wait ends at the first ten-second step that finds the container open, so something
        // must still be left inside at that moment.
        EXPECT_GT(Comp<AbstractResourceProducer>(c.path)->GetRemainResourceCount(c.gives), 0);
    }
}

} // namespace
} // namespace rh::test
