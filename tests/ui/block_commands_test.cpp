// The east yard of the first level through the runner's block commands: a gate opened as the player
// opens it, the reasons a second try fails, and the yard's containers that wake once the way is open.
#include "FirstLevelTest.h"

#include "economy/AbstractStorage.h"
#include "sources/ClickablesContainersHandler.h"
#include "sources/GatePathBlock.h"

#include <nlohmann/json.hpp>

namespace rh::test {
namespace {

// The inner quotes are part of the command line and keep the path, which has spaces, together as
// one argument. Lookups such as Comp take the same path without them.
constexpr const char* kGate = "\"World/North Yard/Yard Gate\"";

class BlockCommands : public FirstLevelTest {
protected:
    ClickablesContainersHandler& Handler() { return *SharedService<ClickablesContainersHandler>(); }
    AbstractStorage& Wood() { return *Comp<AbstractStorage>("Craft/Storages/BuildingMaterialStorage"); }
    // Lists the blocks anew on each call, which also overwrites `out` and `err`, so earlier output
    // must be checked first. An unknown path records a failure and returns a null value; the
    // caller's comparisons then fail without stopping the test.
    nlohmann::json Block(const std::string& path) {
        EXPECT_TRUE(Run("blocks")) << err.str();
        for (auto& b : nlohmann::json::parse(out.str()))
            if (b["path"] == path)
                return b;
        ADD_FAILURE() << "no block " << path << " in " << out.str();
        return {};
    }
};

TEST_F(BlockCommands, AGateIsOpenedAsThePlayerOpensItAndEachRefusalSaysWhy) {
    auto& gate = *Comp<GatePathBlock>("World/North Yard/Yard Gate");
    const float stock = Wood().GetStorageFillingSpace(ResourceType::buildingMaterial);
    // The gate costs 20, so a stock of 20 or more is emptied to make the first try fail. A smaller
    // stock is already too little and is left as it is.
    if (stock >= 20)
        Wood().TakeStorageResource(ResourceType::buildingMaterial, stock);
    EXPECT_FALSE(Run(std::string("open-block ") + kGate));
    EXPECT_NE(err.str().find("cannot pay"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("20 buildingMaterial"), std::string::npos) << err.str();
    EXPECT_FALSE(gate.IsInHackProcess());

    // The tap command itself succeeds even when nothing takes the tap, so the proof is that no
    // panel was opened.
    ASSERT_TRUE(Run("tap \"World/North Yard/Yard Van\""));
    EXPECT_FALSE(Handler().lootContainerPanel.IsAlive()) << "the van behind the closed gate takes no tap";

    // Tops the stock up to 25 whatever is left: 15 in store gets 10 more. That covers the price
    // with 5 to spare.
    GiveStock(Wood(), ResourceType::buildingMaterial,
              25 - Wood().GetStorageFillingSpace(ResourceType::buildingMaterial));
    ASSERT_TRUE(Run(std::string("open-block ") + kGate)) << err.str();
    EXPECT_TRUE(gate.IsInHackProcess());
    // Starting the job sets the price aside, and the reservation must be back at 0 once the gate
    // is open.
    EXPECT_FLOAT_EQ(Wood().GetReservedResource(ResourceType::buildingMaterial), 20);
    nlohmann::json listed = Block("World/North Yard/Yard Gate");
    EXPECT_EQ(listed["state"], "waiting for survivors");
    EXPECT_EQ(listed["price"], nlohmann::json::parse(R"([{"type": "buildingMaterial", "count": 20.0}])"));
    EXPECT_EQ(listed["survivors"], 2);

    // Just 5 of the 25 are unreserved now, yet the refusal has to name the running job and not the
    // price.
    EXPECT_FALSE(Run(std::string("open-block ") + kGate));
    EXPECT_NE(err.str().find("job running"), std::string::npos) << err.str();

    // Waits at most 120 seconds of game time in steps of 10 and stops early once the gate is open.
    // The assertion after the loop catches a job that did not end in that time.
    for (int i = 0; i < 12 && !gate.IsHacked(); ++i)
        ASSERT_TRUE(Run("advance 10"));
    ASSERT_TRUE(gate.IsHacked());
    EXPECT_EQ(Block("World/North Yard/Yard Gate")["state"], "open");
    EXPECT_FLOAT_EQ(Wood().GetReservedResource(ResourceType::buildingMaterial), 0);
    EXPECT_FALSE(Run(std::string("open-block ") + kGate));
    EXPECT_NE(err.str().find("open already"), std::string::npos) << err.str();

    ASSERT_TRUE(Run("advance 3"));
    ASSERT_TRUE(Run("tap \"World/North Yard/Yard Van\""));
    EXPECT_EQ(Handler().lootContainer.Raw(), Comp<ILootContainer>("World/North Yard/Yard Van"))
        << "the yard's van now takes a tap";
    EXPECT_NE(DumpUi().find("Wrecked car"), std::string::npos);
}

// Nobody can walk into the yard while its gate is closed, so the bot leaves its van alone, as taps do.
TEST_F(BlockCommands, TheBotOpensNothingInAYardWhoseGateIsClosed) {
    auto& gate = *Comp<GatePathBlock>("World/North Yard/Yard Gate");
    auto* van = Comp<ILootContainer>("World/North Yard/Yard Van");
    ASSERT_NE(van, nullptr);
    ASSERT_TRUE(Run("autoplay 45")) << err.str();
    // Shows that the bot was opening containers during the run; otherwise an untouched van would
    // prove nothing. The gate is checked next for the same reason, since an open one would make
    // the van fair game.
    EXPECT_NE(out.str().find("bot: open Wrecked Car"), std::string::npos) << out.str();
    ASSERT_FALSE(gate.IsHacked());
    EXPECT_FALSE(van->IsInHackProcess() || van->IsHacked()) << out.str();
}

// Covers two different refusals: an object that exists but is no block, and a path that finds no
// object.
TEST_F(BlockCommands, OpenBlockRefusesWhatIsNotABlock) {
    EXPECT_FALSE(Run("open-block \"World/Wrecked Car\""));
    EXPECT_NE(err.str().find("is not a gate or a hide block"), std::string::npos) << err.str();
    EXPECT_FALSE(Run("open-block \"World/Nowhere\""));
    EXPECT_NE(err.str().find("no object"), std::string::npos) << err.str();
}

} // namespace
} // namespace rh::test
