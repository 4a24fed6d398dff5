// The survivor-upgrade buildings of the shipped first level and the runner's skill commands on them:
// a skill is bought through the skills panel's row as the player buys it, and kept by the save.
#include "FirstLevelTest.h"

#include "core/world/Main.h"
#include "economy/AbstractStorage.h"
#include "platform/scene/Scene.h"
#include "sources/Farm.h"
#include "sources/RecoverableResourceProducer.h"
#include "survivors/HumanCraft.h"

#include <string>

namespace rh::test {
namespace {

// Helpers for reaching the camp's skill item and food store. They search the scene on each call
// instead of keeping pointers, which lets the same test use them before and after a load.
class SkillsPanel : public FirstLevelTest {
protected:
    Main* World() { return runner->engine().scene().FindObjectOfType<Main>(); }
    // Gives null when the item is missing or is not a HumanCraft. Most tests dereference it
    // directly, relying on the shipped level to have one.
    HumanCraft* SkillItem() {
        return dynamic_cast<HumanCraft*>(World()->GetCraftItemImprovement(ResourceType::human));
    }
    // Enters the amount in the resource ledger as well as in the store, so that the two keep step.
    void Food(float count) {
        World()->resourceLedger.Made(ResourceType::food, count);
        World()
            ->GetStorageWithThisResource(ResourceType::food)
            ->ReceiveResource(ResourceType::food, count, false);
    }
    float FoodHeld() {
        return World()
            ->GetStorageWithThisResource(ResourceType::food)
            ->GetAlreadyCollectedResource(ResourceType::food);
    }
};

TEST_F(SkillsPanel, ShippedCampBuildingsAreCraftItemsWithTheirIds) {
    struct Case {
        ResourceType type;
        const char* path;
        const char* id;
    };
    const Case cases[] = {
        {ResourceType::bedroom, "Craft/Bedroom", "bedroom"},
        {ResourceType::farm, "Craft/Farm", "farm"},
        {ResourceType::human, "Craft/SurvivorSkills", "survivor-skills"},
        {ResourceType::medicalCenter, "Craft/MedicalCenter", "medical-center"},
    };
    for (const Case& c : cases) {
        ItemImprovement* item = World()->GetCraftItemImprovement(c.type);
        ASSERT_NE(item, nullptr) << c.path;
        // The lookup by type and the lookup by path must lead to the same object, not to two items
        // of one kind.
        EXPECT_EQ(item, Comp<ItemImprovement>(c.path));
        EXPECT_EQ(item->id, c.id);
        // Level 0 means not built yet, while the check below makes sure there is at least one
        // level to build.
        EXPECT_EQ(item->level, 0);
        EXPECT_GE(item->GetLevelsCount(), 1) << c.path << " has level models";
    }
    auto* farm = Comp<Farm>("Craft/Farm");
    ASSERT_TRUE(farm && farm->resourceProducer);
    EXPECT_FALSE(farm->resourceProducer->isEnable) << "the crop grows once the farm is built";
}

TEST_F(SkillsPanel, BedroomLevelBringsOneSurvivorByItsSpawnPoint) {
    GameObject* folder = Obj("Collectors");
    GameObject* point = runner->engine().scene().Find("PersSpawnPoint");
    ASSERT_TRUE(folder && point);
    const int before = folder->childCount();
    // Completes the building directly, without its cost or building time.
    Comp<ItemImprovement>("Craft/Bedroom")->AssemblingComplete();
    ASSERT_EQ(folder->childCount(), before + 1);
    // The count taken before is also the index of the newcomer, since a new child is added at the
    // end.
    const Vector3 at = folder->GetChild(before)->transform().position();
    // The survivor stands one unit along z from the spawn point, not on it. Height is left out of
    // the comparison.
    const Vector3 expected = point->transform().position() + Vector3(0, 0, 1);
    EXPECT_NEAR(at.x, expected.x, 1e-4f);
    EXPECT_NEAR(at.z, expected.z, 1e-4f);
}

// Each step removes the reason for the last refusal and so brings up the next: unknown skill,
// medical center too low, skill item not built, no food, highest level reached.
TEST_F(SkillsPanel, SkillCommandSaysWhyItCannotRaise) {
    EXPECT_FALSE(Run("skill PickUp"));
    EXPECT_NE(err.str().find("is not a skill"), std::string::npos) << err.str();
    EXPECT_FALSE(Run("skill Movement"));
    EXPECT_NE(err.str().find("medical center is too low"), std::string::npos) << err.str();
    Comp<ItemImprovement>("Craft/MedicalCenter")->level = 1;
    EXPECT_FALSE(Run("skill Movement"));
    EXPECT_NE(err.str().find("not built"), std::string::npos) << err.str();
    SkillItem()->level = 1;
    // Spends all the food held, so no price above zero can be paid.
    World()->GetStorageWithThisResource(ResourceType::food)->SpendResource(ResourceType::food, FoodHeld());
    EXPECT_FALSE(Run("skill Movement"));
    EXPECT_NE(err.str().find("not enough food"), std::string::npos) << err.str();
    SkillItem()->collectorCraftData.movementLevel = HumanCraft::kMaxSkillLevel;
    // Raises the medical center far enough that it is no longer the reason. The store is still
    // empty, so this also shows that the highest level is reported ahead of missing food.
    Comp<ItemImprovement>("Craft/MedicalCenter")->level = 11;
    EXPECT_FALSE(Run("skill Movement"));
    EXPECT_NE(err.str().find("highest level"), std::string::npos) << err.str();
    // A refused command must leave the skill as it was.
    EXPECT_EQ(SkillItem()->collectorCraftData.movementLevel, HumanCraft::kMaxSkillLevel);
}

TEST_F(SkillsPanel, BoughtSkillsSurviveASaveAndReload) {
    Comp<ItemImprovement>("Craft/MedicalCenter")->level = 1;
    SkillItem()->level = 1;
    Food(50);
    // Both the stock and the price are read before the purchase, which changes the stock and moves
    // the skill on to its next level. Index 0 is the Movement skill.
    const float held = FoodHeld();
    const float price = SkillItem()->GetSkillPrice(0);
    ASSERT_TRUE(Run("skill Movement")) << err.str();
    EXPECT_NE(out.str().find("Movement 0 -> 1"), std::string::npos) << out.str();
    EXPECT_FLOAT_EQ(FoodHeld(), held - price);
    if (!Run("skill Craft")) { // the first level's tutorial may hold every skill but walking
        EXPECT_NE(err.str().find("tutorial"), std::string::npos) << err.str();
    }
    // Copied after both attempts, so the comparison after loading covers Craft too if it was
    // bought.
    const CollectorCraftData bought = SkillItem()->collectorCraftData;
    ASSERT_TRUE(Run("save")) << err.str();
    ASSERT_TRUE(Run("load")) << err.str();
    // Loading may replace the scene's objects, so the item is looked up again rather than reused.
    ASSERT_NE(SkillItem(), nullptr);
    EXPECT_EQ(SkillItem()->collectorCraftData, bought);
    ASSERT_TRUE(Run("skills")) << err.str();
    EXPECT_NE(out.str().find("Movement 1, next"), std::string::npos) << out.str();
}

} // namespace
} // namespace rh::test
