/*
 * Builds a camp whose save survives the engine, so that one test can play several launches in a
 * row. SetUp writes the content once, and every Launch discards the running engine and loads the
 * same level on the same data folder. Records can also be written to or read from disk without the
 * game, through the codec the save uses. The accessors look objects up in the current engine on
 * each call, so references kept from before a Launch are no longer valid.
 */
#pragma once
// The survivors' camp with a data folder that outlives a launch: a test saves, launches the game again on
// the same folder and looks at what came back. The camp has a storage, a workbench, a pantry, the
// survivors' skill item, a disabled heap, a berry field, two crates and a box that takes loot piles.
#include "../survivors/SurvivorCamp.h"

#include "core/Logger.h"
#include "economy/SimpleStorage.h"
#include "persistence/SaveFile.h"
#include "persistence/SavingDataCodec.h"
#include "persistence/SavingManager.h"
#include "sources/AbstractResourceProducer.h"
#include "sources/SmallLootContainer.h"
#include "survivors/HumanCraft.h"
#include "tutorial/Tutorial.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace rh::test {

class SaveCamp : public SurvivorCamp {
protected:
    void SetUp() override {
        SurvivorCamp::SetUp();
        // Kept beside the content and apart from any engine, so a new launch finds what the last
        // one saved.
        data_ = content_ / "data";
        std::filesystem::create_directories(data_);
        // The loot prefabs named below come from these shipped folders, so they must be copied
        // before a camp is loaded.
        for (const char* folder : {"templates/loot", "assets/loot"})
            CopyShippedFolder(folder);
        // Gives the skill item ten levels as its maximum.
        WriteContent("assets/Skills.json", R"({"type": "RequiredResourcesSO", "craftItem": "human",
            "additionalParamsList": [{"paramName": "levelCount", "value": "10"}]})");
        // Each crate yields 2 parts at a time up to 6, and needs one survivor to open it.
        WriteContent("assets/Crate.json", R"({"type": "ResourceProducerSO", "itemsList": [
            {"produceResourceType": "parts", "produceCount": 2, "maxProduceCount": 6, "produceTime": 2}],
            "additionalParamsList": [{"paramName": "OpenTime", "value": "10"},
                                     {"paramName": "HackCollectorsCount", "value": "1"}]})");
        // Begins with a comma because it is appended to the fields of an existing JSON object.
        sharedObjectsFields = R"(, "lootPrefabsList": [
            {"resourceType": "buildingMaterial", "gameObject": "loot/BuildingMaterialLoot"},
            {"resourceType": "food", "gameObject": "loot/FoodLoot"}])";
    }

    // A bare list of objects without the enclosing brackets, to be placed inside an array. The
    // heap and the field start disabled, so a test decides when they come into play.
    static std::string World() {
        return R"({"name": "Heap", "position": [5, 0, 6], "components": [{"type": "SimpleResourceProducer",
                    "SOData": "Heap", "isEnable": false, "animationType": "PickUp", "id": "Heap"}]},
                  {"name": "Field", "position": [-5, 0, 6], "components": [{"type": "SimpleResourceProducer",
                    "SOData": "Field", "isEnable": false, "animationType": "PickUp", "id": "Field"}]},
                  {"name": "CrateA", "position": [10, 0, 10], "components": [{"type": "SmallLootContainer",
                    "SOData": "Crate", "id": "CrateA"}]},
                  {"name": "CrateB", "position": [-10, 0, 10], "components": [{"type": "SmallLootContainer",
                    "SOData": "Crate", "id": "CrateB"}]},
                  {"name": "Box", "tag": "ResourceProducerContainer", "position": [12, 0, -12],
                   "components": [{"type": "IDHelper", "id": "box7"}]})";
    }
    // The leading comma continues a list that already has entries, unlike World() above.
    static std::string ExtraCraft() {
        return R"(, {"name": "Pantry", "position": [-8, 0, 6], "components": [{"type": "SimpleStorage",
                    "id": "pantry", "level": 1, "SOData": "Pantry", "resourceTypeList": ["food"]}]},
                  {"name": "Skills", "position": [0, 0, 12], "components": [{"type": "HumanCraft",
                    "id": "skills", "level": 1, "SOData": "Skills"}]})";
    }

    // A launch of the game on the data folder, with `survivors` survivors placed in the level.
    Engine& Launch(int survivors = 2) {
        // The old engine goes first, so that two never use the data folder at once.
        engine_.reset();
        // The path has to be set before the camp loads, or the launch would not look for the save
        // in this folder.
        MakeEngine().SetPersistentDataPath(data_);
        return LoadCamp(survivors, World(), ExtraCraft());
    }

    // The result is dereferenced unchecked, so this needs a launched camp that has the service.
    SavingManager& Saver() { return *engine_->scene().FindObjectOfType<SavingManager>(); }
    SimpleStorage& Store() { return *At<SimpleStorage>("Craft/Store"); }
    SimpleStorage& Pantry() { return *At<SimpleStorage>("Craft/Pantry"); }
    ItemImprovement& Bench() { return *At<ItemImprovement>("Craft/Bench"); }
    HumanCraft& Skills() { return *At<HumanCraft>("Craft/Skills"); }
    AbstractResourceProducer& Heap() { return *At<AbstractResourceProducer>("World/Heap"); }
    SmallLootContainer& Crate(const std::string& name) { return *At<SmallLootContainer>("World/" + name); }
    Tutorial& TutorialService() { return *engine_->scene().FindObjectOfType<Tutorial>(); }

    std::filesystem::path SaveFilePath() const { return data_ / "SavedData"; }
    std::filesystem::path BackupPath() const { return data_ / "SavedData.bak"; }

    // Writes a record as the game would have, for launches that start from a given camp.
    void WriteSave(const SavingData& record) {
        // Filled by a failed write and shown in the test's message.
        std::string error;
        ASSERT_TRUE(SaveFile(SaveFilePath(), nullptr).Write(EncodeSavingData(record), &error)) << error;
    }
    // Takes the path as an argument, so the same code reads the main file and the backup.
    SavingData ReadSave(const std::filesystem::path& file) const {
        std::ifstream in(file, std::ios::binary);
        // The extra parentheses keep this from being parsed as a function declaration.
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
        return DecodeSavingData(bytes);
    }
    // Files named "SavedData.unreadable-..." in the data folder.
    std::vector<std::filesystem::path> KeptAside() const {
        std::vector<std::filesystem::path> out;
        for (auto& e : std::filesystem::directory_iterator(data_))
            if (e.path().filename().string().rfind("SavedData.unreadable-", 0) == 0)
                out.push_back(e.path());
        return out;
    }
    float Stock(AbstractStorage& s, ResourceType type) const { return s.GetStorageFillingSpace(type); }
    // Skips empty references and survivors not marked for saving, so the count can be compared
    // with the records in a save.
    int SavedSurvivors() {
        int n = 0;
        for (auto& r : SharedService<Main>()->resourceCollectorsList)
            if (r && r->isNeedSave)
                ++n;
        return n;
    }

    std::filesystem::path data_;
};

} // namespace rh::test
