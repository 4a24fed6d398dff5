// The shipped levels as a player meets them: each loads and plays a minute without an error, and what the
// end of the first level carries (the levels its table lists, the train's wheels) finds its items in the
// second: the save matches craft items by id.
#include "../TestTempDir.h"
#include "app/runner/Runner.h"
#include "core/config/IScriptableObjectData.h"
#include "core/world/CraftItemsLevelToNewSceneTranslation.h"
#include "core/world/Main.h"
#include "economy/AbstractStorage.h"
#include "economy/ItemImprovement.h"
#include "platform/engine/EngineContext.h"
#include "platform/io/Log.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace rh::test {
namespace {

struct Level {
    std::unique_ptr<Runner> runner;
    std::string startErrors;
};

Level Start(const std::string& scene, const std::filesystem::path& data) {
    RunOptions o;
    o.contentDir = RH_DEFAULT_CONTENT_DIR;
    o.dataDir = data;
    o.scene = scene;
    Level level{std::make_unique<Runner>(o), {}};
    std::ostringstream err;
    if (!level.runner->Start(err))
        level.startErrors = err.str().empty() ? "the level did not start" : err.str();
    return level;
}

// Each craft type of the level's camp with the id its save record is matched by.
std::map<ResourceType, std::string> CampIds(const Main& m) {
    std::map<ResourceType, std::string> ids;
    for (const auto& ref : m.craftObjectsList)
        if (ItemImprovement* item = ref.Get())
            if (IScriptableObjectData* so = item->GetSOData())
                ids[so->GetCraftItem()] = item->GetID();
    return ids;
}

class ShippedLevel : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedLevel, LoadsAndPlaysAMinuteWithoutAnError) {
    TestTempDir temp{"shipped"};
    Level level = Start(GetParam(), temp / "data");
    ASSERT_TRUE(level.startErrors.empty()) << level.startErrors;
    ContextScope scope(level.runner->engine().context());
    EXPECT_EQ(level.runner->startupErrors(), 0);
    std::ostringstream out, err;
    ASSERT_TRUE(level.runner->Execute("advance 60", out, err)) << err.str();
    EXPECT_EQ(Log::ErrorsWritten(), 0) << "see " << (temp / "data" / "railhaven.log").string();
    Main* m = Main::shared.Get();
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->craftObjectsList.empty());
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevel, ::testing::Values("Scene_0", "Scene_1", "Scene_2"));

// What a level's end hands on, read off that level: the carried level of each listed type, the ids of
// its craft items, the id of the storage that keeps the train's parts.
struct Carry {
    std::map<ResourceType, int> levels;
    std::map<ResourceType, std::string> ids;
    std::string trainStorage;
    ResourceType trainStorageType = ResourceType::none;
};

Carry ReadCarry(const std::string& scene, const std::filesystem::path& data) {
    Carry carry;
    Level level = Start(scene, data);
    EXPECT_TRUE(level.startErrors.empty()) << scene << ": " << level.startErrors;
    if (!level.startErrors.empty())
        return carry;
    ContextScope scope(level.runner->engine().context());
    const Main* m = Main::shared.Get();
    EXPECT_NE(m, nullptr) << scene;
    if (!m)
        return carry;
    carry.ids = CampIds(*m);
    if (const auto* table = m->craftItemsLevelToNewSceneTranslation.Get())
        for (const DebugData& entry : table->craftItemsLevels)
            carry.levels.emplace(entry.type, entry.level);
    if (AbstractStorage* train = m->GetStorageWithThisResource(ResourceType::trainFuelTank)) {
        carry.trainStorage = train->GetID();
        if (IScriptableObjectData* so = train->GetSOData())
            carry.trainStorageType = so->GetCraftItem();
    }
    return carry;
}

class ShippedLevelPair : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

// Every carried level must find its item by id in the next level, or the level is lost on the way.
TEST_P(ShippedLevelPair, EveryCarriedItemAndTheTrainStorageHaveTheirIdsInTheNextLevel) {
    const auto [from, to] = GetParam();
    TestTempDir temp{"carry"};
    const Carry first = ReadCarry(from, temp / from);
    const Carry second = ReadCarry(to, temp / to);
    ASSERT_FALSE(HasFailure());
    int carried = 0;
    for (const auto& [type, level] : first.levels) {
        if (level <= 0)
            continue;
        ++carried;
        SCOPED_TRACE(EnumName(type));
        ASSERT_TRUE(first.ids.count(type)) << from << " lists a type it has no item of";
        ASSERT_TRUE(second.ids.count(type)) << to << " has no item to carry the level to";
        EXPECT_EQ(second.ids.at(type), first.ids.at(type)) << "the carried level would be lost";
    }
    EXPECT_GE(carried, 4) << from << "'s table carries its camp";
    if (!first.trainStorage.empty()) {
        EXPECT_EQ(second.trainStorage, first.trainStorage) << "the train storage would start afresh";
        // Into the second level the end of the first builds it; later levels keep it by the table.
        if (std::string(to) != "Scene_1") {
            const auto listed = first.levels.find(first.trainStorageType);
            EXPECT_TRUE(listed != first.levels.end() && listed->second >= 1)
                << from << "'s table leaves the train storage unbuilt in " << to;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevelPair,
                         ::testing::Values(std::pair{"Scene_0", "Scene_1"}, std::pair{"Scene_1", "Scene_2"}),
                         [](const auto& info) {
                             return std::string(info.param.first) + "To" + info.param.second;
                         });

} // namespace
} // namespace rh::test
