// Supply drops on the shipped first level: the aircraft's flight, a tap that drops one crate, the crate
// falling and landing, the panel over it and the survivors emptying it.
#include "../core/CampChecks.h"
#include "../ui/LevelRunTest.h"
#include "bonuses/AdsHandler.h"
#include "bonuses/AirdropResource.h"
#include "bonuses/GoldenAirdropResource.h"
#include "bonuses/GoldenDropHandler.h"
#include "economy/AbstractStorage.h"
#include "economy/ItemImprovement.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace rh::test {
namespace {

// The panel is made when a crate lands and removed with the last crate, so a lookup of this path
// tells whether it exists.
constexpr const char* kPanel = "Canvas/GamePanels/AirdropPanel(Clone)";

// Adds the aircraft, the crates and the golden offer to the level run. Helpers that use ASSERT
// return nothing, and a failure inside one ends only that helper.
class AirdropRun : public LevelRunTest {
protected:
    void SetUp() override {
        LevelRunTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone. Without this check
        // the lookup below would go on with a level that did not start.
        if (HasFatalFailure())
            return;
        ads = SharedService<AdsHandler>();
        ASSERT_NE(ads, nullptr);
    }
    GameObject* Plane() { return ads->airPlane.Get(); }
    // The aircraft called and flown over the camp, where the player sees it.
    void FlyOverCamp() {
        ASSERT_TRUE(Run("call-plane")) << err.str();
        // The flight runs towards larger x, so passing -5 means the aircraft has reached the camp.
        // The limit of 120 keeps a stuck flight from hanging the test.
        ASSERT_TRUE(AdvanceUntil([&] { return Plane()->transform().position().x > -5; }, 120)) << "it flies";
        ASSERT_TRUE(ads->IsAirPlaneTappable());
    }
    // Turns the aircraft's place in the world into whole screen pixels and taps there, as a player
    // would. The position is read anew at each call because the aircraft moves. The result says
    // whether the command was accepted.
    bool TapPlane() {
        const Vector3 p =
            Camera::MainIn(runner->engine().scene())->WorldToScreenPoint(Plane()->transform().position());
        return Run("tap-screen " + std::to_string(static_cast<int>(p.x)) + " " +
                   std::to_string(static_cast<int>(p.y)));
    }
    AirdropResource* Crate() {
        const auto crates = ads->Airdrops();
        // Looks at the first crate only. It gives null when there is none, and also when the first
        // one is of another kind, such as a golden crate.
        return crates.empty() ? nullptr : dynamic_cast<AirdropResource*>(crates.front());
    }
    // The analytics events sent since the last call, each as its JSON object.
    std::vector<nlohmann::json> Events(const std::string& name) {
        EXPECT_TRUE(Run("events")) << err.str();
        std::vector<nlohmann::json> found;
        std::istringstream lines(out.str());
        // Parsing without exceptions lets lines that are not JSON be passed over.
        for (std::string line; std::getline(lines, line);)
            if (auto e = nlohmann::json::parse(line, nullptr, false); !e.is_discarded() && e["name"] == name)
                found.push_back(e["params"]);
        return found;
    }
    // Asks each crate for its real type, so ordinary crates in the same list are left out.
    std::vector<GoldenAirdropResource*> GoldenCrates() {
        std::vector<GoldenAirdropResource*> found;
        for (IAirdropExtension* c : ads->Airdrops())
            if (auto* g = dynamic_cast<GoldenAirdropResource*>(c))
                found.push_back(g);
        return found;
    }
    // The workbench's first assembly completes, which offers the bonuses.
    void BuildWorkbench() {
        auto* w = Comp<ItemImprovement>("Craft/Workbench");
        // The level is set before the event is raised, so that whoever listens already sees a
        // finished workbench. The short advance lets the offers appear.
        w->level = 1;
        w->OnAssemblingComplete.Invoke();
        ASSERT_TRUE(Run("advance 0.1"));
    }
    // Points into the loaded scene, so it has to be fetched again after each load command.
    AdsHandler* ads = nullptr;
};

constexpr const char* kChooser = "Canvas/PopupFolder/Choose Airdrop Panel";

TEST_F(AirdropRun, TheAircraftWaitsForTheToolsThenCrossesWhenCalled) {
    const Vector3 start = Plane()->transform().position();
    ASSERT_TRUE(Run("advance 20"));
    EXPECT_FALSE(ads->IsAirPlaneFlying()) << "no flight before the workbench stands";
    EXPECT_EQ(Plane()->transform().position(), start);
    ASSERT_TRUE(Run("call-plane")) << err.str();
    ASSERT_TRUE(Run("advance 10"));
    EXPECT_TRUE(ads->IsAirPlaneFlying());
    // Only x may change: the flight goes along one axis, and an unchanged z shows that it does not
    // drift.
    EXPECT_GT(Plane()->transform().position().x, start.x + 1);
    EXPECT_FLOAT_EQ(Plane()->transform().position().z, start.z) << "along its line";
    ASSERT_TRUE(AdvanceUntil([&] { return !ads->IsAirPlaneFlying(); }, 200, 2));
    // An untapped flight ends at the target point, within a hundredth of a unit, and the aircraft
    // can no longer be tapped there.
    EXPECT_LT(Vector3::Distance(Plane()->transform().position(), ads->dropResourceTargetPoint), 0.01f);
    EXPECT_FALSE(ads->IsAirPlaneTappable()) << "through untapped, it waits for its next flight";
}

TEST_F(AirdropRun, OneTapDropsOneCrateThatLandsAndIsEmptiedIntoTheStores) {
    FlyOverCamp();
    ASSERT_TRUE(TapPlane()) << err.str();
    // The crate exists as soon as the tap returns, before any time passes.
    ASSERT_EQ(ads->Airdrops().size(), 1u);
    EXPECT_FALSE(ads->IsAirPlaneTappable()) << "back at its start until the next flight";
    EXPECT_FALSE(ads->IsAirPlaneFlying());
    ASSERT_TRUE(Run("advance 0.5"));
    // Another tap, where it was or where it is now, drops nothing more.
    ads->OnClickAirdropBtn();
    // The result is ignored because the tap may well hit nothing. What matters is the number of
    // crates afterwards.
    TapPlane();
    EXPECT_EQ(ads->Airdrops().size(), 1u) << "one crate per flight";

    AirdropResource* crate = Crate();
    ASSERT_NE(crate, nullptr);
    const float bm = crate->GetRemainResourceCount(ResourceType::buildingMaterial);
    // With a capacity of 30 the lowest draw gives 30 × 0.2 × 0.5 = 3 and the highest 30 × 0.4 ×
    // 0.5 = 6.
    EXPECT_GE(bm, 3) << "30 of capacity × [0.2, 0.4] × 0.5, rounded up";
    EXPECT_LE(bm, 6);
    // The smaller step checks the landing more often, so the test goes on soon after it happens.
    ASSERT_TRUE(AdvanceUntil([&] { return crate->isLanded; }, 15, 0.25)) << "it falls and lands";
    EXPECT_LT(crate->transform().position().y, 1.5f);
    EXPECT_TRUE(crate->isEnable);
    ASSERT_NE(Obj(kPanel), nullptr) << "the panel over the landed crate";
    const std::string ui = DumpUi();
    EXPECT_NE(ui.find("Title  text \"Supply crate\""), std::string::npos) << ui;

    // Canisters carry the fuel; the yard has room for the material.
    Comp<ItemImprovement>("Craft/Canister")->level = 1;
    AbstractStorage* yard = SharedService<Main>()->GetStorageWithThisResource(ResourceType::buildingMaterial);
    yard->SpendResource(ResourceType::buildingMaterial,
                        yard->GetStorageFillingSpace(ResourceType::buildingMaterial));
    // The crate leaves the list once everything in it has been carried off, so each resource it
    // holds needs a store that can take it.
    ASSERT_TRUE(AdvanceUntil([&] { return ads->Airdrops().empty(); }, 300, 2)) << "the survivors empty it";
    // Gives the panel time to go after its last crate.
    ASSERT_TRUE(Run("advance 1"));
    EXPECT_EQ(Obj(kPanel), nullptr) << "the last crate takes its panel with it";
}

TEST_F(AirdropRun, ACrateThatFellThroughTheGroundIsPutAtTheDropPoint) {
    FlyOverCamp();
    ASSERT_TRUE(TapPlane()) << err.str();
    AirdropResource* crate = Crate();
    ASSERT_NE(crate, nullptr);
    // Places the falling crate far below the ground, where it could never land by falling.
    crate->transform().SetPosition({0, -20, -12});
    ASSERT_TRUE(AdvanceUntil([&] { return crate->isLanded; }, 5, 0.25));
    const Vector3 point = ads->airDropPoint->transform().position();
    // Height is left out by setting y to 0 on both sides; how high the crate rests is checked
    // separately below.
    EXPECT_LT(Vector3::Distance({crate->transform().position().x, 0, crate->transform().position().z},
                                {point.x, 0, point.z}),
              1.0f);
    EXPECT_GT(crate->transform().position().y, -1.0f);
    EXPECT_TRUE(crate->isEnable) << "its resources are within reach";
}

TEST_F(AirdropRun, TheBotTapsTheAircraftWhileItCanBeTapped) {
    FlyOverCamp();
    ASSERT_TRUE(Run("autoplay 6")) << err.str();
    // The bot has to name its action in the output, and the crate count then proves that the tap
    // worked.
    EXPECT_NE(out.str().find("bot: tap the supply aircraft"), std::string::npos) << out.str();
    EXPECT_EQ(ads->Airdrops().size(), 1u);
}

TEST_F(AirdropRun, TheFlightTheTapAndTheDropAreReportedWithTheCrateCount) {
    // Clears earlier drop events, so exactly one, the appearance, is left after the flight begins.
    Events("air_drop");
    FlyOverCamp();
    const auto appeared = Events("air_drop");
    ASSERT_EQ(appeared.size(), 1u);
    EXPECT_EQ(appeared[0]["airdrop_type"], "plane");
    EXPECT_EQ(appeared[0]["action_type"], "appearance");
    // The crates are counted when the event is sent. At the appearance none has fallen yet, so the
    // count is 0.
    EXPECT_EQ(appeared[0]["boxes_count"], 0);
    ASSERT_TRUE(TapPlane()) << err.str();
    // Read as raw text because the tap and the bonus arrive in one batch, and reading it by name
    // would lose the other event. It also checks that the fields stand next to each other in this
    // order.
    ASSERT_TRUE(Run("events")) << err.str();
    const std::string sent = out.str();
    const float bm = Crate()->GetRemainResourceCount(ResourceType::buildingMaterial);
    char reward[96];
    // The amount is random, so the expected text is made from the crate itself. %g writes a whole
    // number without decimals: 4 gives buildingMaterial:4/food:0/parts:0/fuel:0.
    std::snprintf(reward, sizeof reward, "buildingMaterial:%g/food:0/parts:0/fuel:0", bm);
    EXPECT_NE(sent.find(R"("action_type":"tap","reward":")" + std::string(reward)), std::string::npos)
        << sent;
    EXPECT_NE(sent.find(R"("bonus_name":"airdrop","use_type":"ads","reward":")" + std::string(reward)),
              std::string::npos)
        << sent;
    EXPECT_NE(sent.find(R"("boxes_count":1)"), std::string::npos) << "the new crate is counted\n" << sent;
}

TEST_F(AirdropRun, TheGoldenChooserOffersWhatTheCampCanKeepAndDropsTheChosenCrate) {
    EXPECT_FALSE(Obj("Canvas/BonusButtons/GoldenDropButton")->activeSelf()) << "not before the workbench";
    BuildWorkbench();
    // The path is put in quotes, as are the chooser's paths below, where the names contain spaces.
    ASSERT_TRUE(Run("click \"Canvas/BonusButtons/GoldenDropButton\"")) << err.str();
    ASSERT_TRUE(Run("advance 0.1"));
    ASSERT_NE(Obj(kChooser), nullptr);
    const std::string ui = DumpUi();
    EXPECT_NE(ui.find("Value  text \"30\""), std::string::npos) << "the material crate's amount\n" << ui;
    // The choice stays visible but cannot be pressed, and its amount is hidden: a resource without
    // a store is not offered.
    EXPECT_FALSE(Comp<Button>(std::string(kChooser) + "/Window/Fuel")->IsInteractable())
        << "no fuel depot, no canisters";
    EXPECT_FALSE(Obj(std::string(kChooser) + "/Window/Fuel/Amount")->activeSelf());
    EXPECT_FALSE(Comp<Button>(std::string(kChooser) + "/Window/Food")->IsInteractable()) << "no food store";
    ASSERT_TRUE(Comp<Button>(std::string(kChooser) + "/Window/BuildingMaterial")->IsInteractable());
    // Drops earlier events, so the single one found after the click belongs to the call.
    Events("air_drop");

    ASSERT_TRUE(Run(std::string("click \"") + kChooser + "/Window/BuildingMaterial\"")) << err.str();
    ASSERT_TRUE(Run("advance 0.1"));
    EXPECT_EQ(Obj(kChooser), nullptr) << "the press closes the chooser";
    EXPECT_FALSE(Obj("Canvas/BonusButtons/GoldenDropButton")->activeSelf()) << "one call a cooldown";
    const auto called = Events("air_drop");
    ASSERT_EQ(called.size(), 1u);
    EXPECT_EQ(called[0]["airdrop_type"], "golden");
    EXPECT_EQ(called[0]["action_type"], "call");
    // All four resources are listed although a golden crate carries only one; the others are sent
    // as 0.
    EXPECT_EQ(called[0]["reward"], "buildingMaterial:30/food:0/parts:0/fuel:0");
    ASSERT_EQ(GoldenCrates().size(), 1u);
    GoldenAirdropResource* crate = GoldenCrates().front();
    ASSERT_TRUE(AdvanceUntil([&] { return crate->isLanded; }, 15, 0.25)) << "it falls and lands";
    EXPECT_TRUE(crate->isEnable);
    // The crate holds exactly the 30 that the chooser showed, without the random share of an
    // ordinary crate.
    EXPECT_FLOAT_EQ(crate->Count(), 30);
    ASSERT_NE(Obj(kPanel), nullptr);
    EXPECT_NE(DumpUi().find("Title  text \"Golden crate\""), std::string::npos);

    // One second past the cooldown of 300, so the button must be back.
    ASSERT_TRUE(Run("advance 301"));
    EXPECT_TRUE(Obj("Canvas/BonusButtons/GoldenDropButton")->activeSelf()) << "offered again after 300 s";
}

TEST_F(AirdropRun, AGoldenCrateLiesWhereItLayAfterASaveAndAReloadWithWhatIsLeft) {
    // Goes straight to the handler, without the workbench or the chooser.
    SharedService<GoldenDropHandler>()->CallGoldenAirdrop({ResourceType::parts, 15});
    ASSERT_TRUE(Run("advance 0.1"));
    ASSERT_EQ(GoldenCrates().size(), 1u);
    ASSERT_TRUE(AdvanceUntil([&] { return GoldenCrates().front()->isLanded; }, 15, 0.25));
    // The survivors have taken some of it (the food store that keeps parts is not built, so nobody takes
    // more meanwhile).
    GoldenCrates().front()->SetResourceCount(ResourceType::parts, 9);
    const Vector3 lay = GoldenCrates().front()->transform().position();
    FlyOverCamp();
    ASSERT_TRUE(TapPlane()) << err.str();
    // Both kinds lie in the camp when it is saved, which lets the reload show that only the golden
    // one is kept.
    ASSERT_EQ(ads->Airdrops().size(), 2u);

    ASSERT_TRUE(Run("save")) << err.str();
    ASSERT_TRUE(Run("load")) << err.str();
    ASSERT_TRUE(Run("advance 2"));
    // The load builds the scene again, so the handler and the crates are looked up afresh; earlier
    // pointers must not be used.
    ads = SharedService<AdsHandler>();
    ASSERT_EQ(ads->Airdrops().size(), 1u) << "the ordinary crate is not kept";
    ASSERT_EQ(GoldenCrates().size(), 1u);
    GoldenAirdropResource* crate = GoldenCrates().front();
    EXPECT_TRUE(crate->isLanded);
    EXPECT_FALSE(crate->isPlaySound) << "it lands again without the landing sound";
    EXPECT_FLOAT_EQ(crate->Count(), 9);
    // The crate settles again after loading, so a small difference from the saved place is
    // allowed.
    EXPECT_LT(Vector3::Distance(crate->transform().position(), lay), 0.2f);
    // A second round of save and load shows that a restored crate is neither lost nor doubled when
    // it is saved again.
    ASSERT_TRUE(Run("save")) << err.str();
    ASSERT_TRUE(Run("load")) << err.str();
    ASSERT_TRUE(Run("advance 2"));
    ads = SharedService<AdsHandler>();
    EXPECT_EQ(GoldenCrates().size(), 1u) << "saved again, it stays one crate";
}

TEST_F(AirdropRun, ASecondGoldenCallOfTheSameResourceFillsTheLyingCrate) {
    auto* handler = SharedService<GoldenDropHandler>();
    handler->CallGoldenAirdrop({ResourceType::parts, 15});
    ASSERT_TRUE(Run("advance 0.1"));
    // The first crate must be lying before the second call, since it is the one to be filled.
    ASSERT_TRUE(AdvanceUntil([&] { return GoldenCrates().front()->isLanded; }, 15, 0.25));
    handler->CallGoldenAirdrop({ResourceType::parts, 15});
    ASSERT_TRUE(AdvanceUntil([&] { return GoldenCrates().size() == 1; }, 15, 0.25)) << "the empty one goes";
    // The second crate's load is added to the first: 15 + 15 = 30, held by the one crate that
    // remains.
    EXPECT_FLOAT_EQ(GoldenCrates().front()->Count(), 30);
}

} // namespace
} // namespace rh::test
