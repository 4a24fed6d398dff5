// The autoplay bot's list of policies: asked in order each round, the first that moves ends the round,
// and later policies are not asked.
#include "../ui/FirstLevelTest.h"
#include "app/runner/AutoplayBot.h"
#include "app/runner/BotQueries.h"
#include "core/world/Main.h"
#include "economy/ItemImprovement.h"
#include "survivors/CollectResourceTask.h"
#include "survivors/ResourceManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace rh::test {
namespace {

// Answers a fixed move and counts how often it was asked.
class ScriptedPolicy final : public AutoplayPolicy {
public:
    ScriptedPolicy(std::string name, std::string move, int& asked)
        : name_(std::move(name)), move_(std::move(move)), asked_(asked) {}
    std::string Step(Runner&) override {
        ++asked_;
        return move_;
    }
    std::string Name() const override { return name_; }

private:
    std::string name_, move_;
    int& asked_;
};

using AutoplayPolicies = FirstLevelTest;

TEST_F(AutoplayPolicies, TheFirstPolicyThatMovesEndsTheRound) {
    struct Case {
        const char* name;
        std::vector<std::string> moves; // per policy, in order
        std::string line;               // what the round reports
        std::vector<int> asked;         // how often each policy was asked
    };
    const Case cases[] = {
        {"the first moves", {"a", "b", "c"}, "bot: a", {1, 0, 0}},
        {"a later one moves", {"", "b", "c"}, "bot: b", {1, 1, 0}},
        {"nobody moves", {"", "", ""}, "", {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> asked(c.moves.size(), 0);
        std::vector<std::unique_ptr<AutoplayPolicy>> list;
        for (std::size_t i = 0; i < c.moves.size(); ++i)
            list.push_back(std::make_unique<ScriptedPolicy>("p" + std::to_string(i), c.moves[i], asked[i]));
        AutoplayBot bot(std::move(list));
        EXPECT_EQ(bot.Step(*runner), c.line);
        EXPECT_EQ(asked, c.asked);
    }
}

// A filling saved while it was being loaded comes back marked as under way, but nobody works on it until
// the loading panel is used again (as a player finds it after reopening the game): the bot must not wait
// for it as for a craft, or it never loads the train again.
TEST_F(AutoplayPolicies, ARestoredFillingWaitsForTheLoadingPanelNotForTheCamp) {
    Main& m = *SharedService<Main>();
    ItemImprovement* fill = m.GetCraftItemImprovement(ResourceType::trainFillFuel);
    ASSERT_NE(fill, nullptr);
    ASSERT_FALSE(bot::AnyCraftRunning(m));
    fill->isInImproveProgress = true; // as the save restores it
    EXPECT_FALSE(bot::AnyCraftRunning(m)) << "no job is loading it";
    auto job = std::make_shared<CollectResourceTask>();
    job->itemImprovement = fill->RefAs<ItemImprovement>();
    SharedService<ResourceManager>()->uncomplectedTasksList.push_back(job);
    EXPECT_TRUE(bot::AnyCraftRunning(m)) << "a load under way is a craft the bot waits for";
    SharedService<ResourceManager>()->uncomplectedTasksList.pop_back();
    fill->isInImproveProgress = false;
}

} // namespace
} // namespace rh::test
