// The farm: its food source stays off until the farm is built, then follows the farm's level, and every
// take from it removes one piece of the crop.
#include "../core/GameFixture.h"

#include "core/world/Main.h"
#include "economy/AbstractStorage.h"
#include "platform/scene/Scene.h"
#include "sources/Farm.h"
#include "sources/RecoverableResourceProducer.h"
#include "sources/ResourcePieces.h"
#include "sources/SourceTypes.h"

#include <string>

namespace rh::test {
namespace {

// Checks a farm and its food source together in one scene. LoadFarm builds a camp with a shed, the
// farm and its field, and keeps farm_ and field_ as pointers into that scene, so it has to run
// before anything else and again after the engine is dropped. Tests then raise the farm with
// AssemblingComplete or call the field's hook, and read the effect through Shown, which counts the
// crop pieces on view in a folder.
class FarmTest : public GameFixture {
protected:
    // The source types are registered before a scene is loaded, because its JSON names components
    // such as Farm and RecoverableResourceProducer by type.
    void SetUp() override {
        GameFixture::SetUp();
        RegisterSourceTypes();
        WriteContent("assets/Farm.json", R"({"type": "RequiredResourcesSO", "craftItem": "farm"})");
        WriteContent("assets/Field.json", R"({"type": "ResourceProducerSO", "recoveryTime": 30, "itemsList": [
            {"produceResourceType": "food", "produceCount": 1, "maxProduceCount": 3, "produceTime": 1}]})");
        WriteContent("assets/Shed.json",
                     R"({"type": "StorageSO", "craftItem": "foodStorage", "capacity": 10})");
    }
    // A farm at `level` whose field has a folder of six hidden pieces per level, three levels.
    void LoadFarm(int level, bool stages = true) {
        // Pieces start hidden, so a visible one was switched on by the field. The conditional
        // commas keep the lists valid JSON: none before the first piece or folder.
        std::string folders;
        for (int f = 1; f <= 3; ++f) {
            std::string pieces;
            for (int p = 0; p < 6; ++p)
                pieces += std::string(p ? "," : "") + R"({"name": "Piece )" + std::to_string(p) +
                          R"(", "active": false})";
            folders += std::string(f > 1 ? "," : "") + R"({"name": "Crop )" + std::to_string(f) +
                       R"(", "children": [)" + pieces + "]}";
        }
        Load(R"({"objects": [
            {"name": "Main", "components": [{"type": "Main", "craftFolder": "Craft"}]},
            {"name": "Craft", "children": [
              {"name": "Shed", "components": [{"type": "SimpleStorage", "SOData": "Shed", "level": 1,
                  "resourceTypeList": ["food", "farm"]}]},
              {"name": "Farm", "components": [{"type": "Farm", "SOData": "Farm", "level": )" +
             std::to_string(level) + R"(, "isShowLevelStudies": )" + (stages ? "true" : "false") +
             R"(, "resourceProducer": "Craft/Farm/Field"}], "children": [
                {"name": "Level 0", "active": false, "children": [
                    {"name": "Plot", "tag": "DontHideOnStart"},
                    {"name": "CraftStage", "active": false}, {"name": "PreCraftStage", "active": false}]},
                {"name": "Level 1"}, {"name": "Level 2"}, {"name": "Level 3"},
                {"name": "Field", "components": [{"type": "RecoverableResourceProducer", "SOData": "Field",
                    "isMaxCountDependsOnLevel": true, "resourceFoldersList": [
                        "Craft/Farm/Field/Crop 1", "Craft/Farm/Field/Crop 2", "Craft/Farm/Field/Crop 3"]}],
                 "children": [)" +
             folders + R"(]}]}]}]})");
        farm_ = Node("Craft/Farm")->GetComponent<Farm>();
        field_ = Node("Craft/Farm/Field")->GetComponent<RecoverableResourceProducer>();
        ASSERT_TRUE(farm_ && field_);
    }
    GameObject* Node(const std::string& path) { return engine_->scene().FindByPath(path); }
    // -1 stands for a folder that is itself hidden, which keeps it distinct from 0, a visible
    // folder with no pieces left.
    int Shown(int folder) {
        GameObject* f = Node("Craft/Farm/Field/Crop " + std::to_string(folder));
        if (!f->activeSelf())
            return -1;
        int n = 0;
        for (GameObject* piece : f->Children())
            n += piece->activeSelf() ? 1 : 0;
        return n;
    }
    Farm* farm_ = nullptr;
    RecoverableResourceProducer* field_ = nullptr;
};

TEST_F(FarmTest, SourceFollowsTheFarmsLevel) {
    LoadFarm(0);
    EXPECT_FALSE(field_->isEnable) << "an unbuilt farm grows nothing";
    EXPECT_EQ(Shown(1), -1);
    struct Step {
        int level;
        int folder;
        int pieces; // 3 food a level
    };
    // Field gives 3 food and its maximum grows with the level: 3, 6, then 9. The folder holds 6
    // pieces, so level 3 shows 6. The steps share one farm and AssemblingComplete adds one level,
    // so their order matters.
    for (const Step s : {Step{1, 1, 3}, Step{2, 2, 6}, Step{3, 3, 6}}) {
        SCOPED_TRACE("level " + std::to_string(s.level));
        farm_->AssemblingComplete();
        EXPECT_EQ(farm_->level, s.level);
        EXPECT_TRUE(field_->isEnable);
        EXPECT_EQ(field_->level, s.level);
        EXPECT_EQ(field_->resourceItemsFolder.Get(),
                  Node("Craft/Farm/Field/Crop " + std::to_string(s.folder)));
        for (int f = 1; f <= 3; ++f)
            EXPECT_EQ(Shown(f), f == s.folder ? s.pieces : -1) << "folder " << f;
    }
}

TEST_F(FarmTest, ABuiltFarmSwitchesItsSourceOnAtStart) {
    // The level comes from the scene itself, with no assembling in this test; 2 levels of 3 food
    // show 6 pieces.
    LoadFarm(2);
    EXPECT_TRUE(field_->isEnable);
    EXPECT_EQ(field_->level, 2);
    EXPECT_EQ(Shown(2), 6);
}

TEST_F(FarmTest, EachTakeHidesOnePiece) {
    LoadFarm(1);
    ASSERT_EQ(Shown(1), 3);
    ASSERT_TRUE(field_->action) << "the farm hooks its source's takes";
    const ProduceResource take = field_->SOData->itemsList.front();
    // The hook is called without a trip. Four takes meet three pieces, and the last one checks
    // that the count rests at 0.
    for (int left : {2, 1, 0, 0}) {
        field_->action(take);
        EXPECT_EQ(Shown(1), left);
    }
}

TEST_F(FarmTest, ConstructionStagesOnlyWhenSwitchedOn) {
    for (bool stages : {true, false}) {
        SCOPED_TRACE(stages ? "stages on" : "stages off");
        LoadFarm(0, stages);
        farm_->ImproveLevelWithResource(ResourceType::none);
        EXPECT_TRUE(Node("Craft/Farm/Level 0")->activeSelf()) << "an unbuilt item shows its level 0";
        // With stages on, PreCraftStage replaces the plot; with stages off, the plot stays and the
        // stage object remains hidden.
        EXPECT_EQ(Node("Craft/Farm/Level 0/PreCraftStage")->activeSelf(), stages);
        // The farm hides every child of "Level 0" first, the plot too.
        EXPECT_EQ(Node("Craft/Farm/Level 0/Plot")->activeSelf(), !stages);
        engine_.reset();
    }
}

TEST_F(FarmTest, BuiltFarmIsAStoredUnit) {
    LoadFarm(0);
    // The shed lists farm among its resource types, which is why a built farm can be counted there
    // next to food. The second assembling takes the farm to level 2 and the count stays 1.
    auto* shed = Node("Craft/Shed")->GetComponent<AbstractStorage>();
    EXPECT_EQ(shed->GetAlreadyCollectedResource(ResourceType::farm), 0);
    farm_->AssemblingComplete();
    EXPECT_EQ(shed->GetAlreadyCollectedResource(ResourceType::farm), 1);
    farm_->AssemblingComplete();
    EXPECT_EQ(shed->GetAlreadyCollectedResource(ResourceType::farm), 1) << "one unit whatever the level";
}

} // namespace
} // namespace rh::test
