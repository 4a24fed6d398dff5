// Supply drops on the shipped first level: the aircraft's flight, a tap that drops one crate, the crate
// falling and landing, the panel over it and the survivors emptying it.
#include "../core/CampChecks.h"
#include "../ui/FirstLevelTest.h"
#include "bonuses/AdsHandler.h"
#include "bonuses/AirdropResource.h"
#include "economy/AbstractStorage.h"
#include "economy/ItemImprovement.h"
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include <functional>

namespace rh::test {
namespace {

constexpr const char* kPanel = "Canvas/GamePanels/AirdropPanel(Clone)";

class AirdropRun : public FirstLevelTest {
protected:
    void SetUp() override {
        FirstLevelTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(Run("advance 1")) << err.str();
        ads = SharedService<AdsHandler>();
        ASSERT_NE(ads, nullptr);
    }
    GameObject* Plane() { return ads->airPlane.Get(); }
    bool AdvanceUntil(const std::function<bool()>& done, double limit, double step = 0.5) {
        for (double t = 0; t < limit; t += step) {
            if (done())
                return true;
            EXPECT_TRUE(Run("advance " + std::to_string(step))) << err.str();
        }
        return done();
    }
    // The aircraft called and flown over the camp, where the player sees it.
    void FlyOverCamp() {
        ASSERT_TRUE(Run("call-plane")) << err.str();
        ASSERT_TRUE(AdvanceUntil([&] { return Plane()->transform().position().x > -5; }, 120)) << "it flies";
        ASSERT_TRUE(ads->IsAirPlaneTappable());
    }
    bool TapPlane() {
        const Vector3 p =
            Camera::MainIn(runner->engine().scene())->WorldToScreenPoint(Plane()->transform().position());
        return Run("tap-screen " + std::to_string(static_cast<int>(p.x)) + " " +
                   std::to_string(static_cast<int>(p.y)));
    }
    AirdropResource* Crate() {
        const auto crates = ads->Airdrops();
        return crates.empty() ? nullptr : dynamic_cast<AirdropResource*>(crates.front());
    }
    AdsHandler* ads = nullptr;
};

TEST_F(AirdropRun, TheAircraftWaitsForTheToolsThenCrossesWhenCalled) {
    const Vector3 start = Plane()->transform().position();
    ASSERT_TRUE(Run("advance 20"));
    EXPECT_FALSE(ads->IsAirPlaneFlying()) << "no flight before the workbench stands";
    EXPECT_EQ(Plane()->transform().position(), start);
    ASSERT_TRUE(Run("call-plane")) << err.str();
    ASSERT_TRUE(Run("advance 10"));
    EXPECT_TRUE(ads->IsAirPlaneFlying());
    EXPECT_GT(Plane()->transform().position().x, start.x + 1);
    EXPECT_FLOAT_EQ(Plane()->transform().position().z, start.z) << "along its line";
    ASSERT_TRUE(AdvanceUntil([&] { return !ads->IsAirPlaneFlying(); }, 200, 2));
    EXPECT_LT(Vector3::Distance(Plane()->transform().position(), ads->dropResourceTargetPoint), 0.01f);
    EXPECT_FALSE(ads->IsAirPlaneTappable()) << "through untapped, it waits for its next flight";
}

TEST_F(AirdropRun, OneTapDropsOneCrateThatLandsAndIsEmptiedIntoTheStores) {
    FlyOverCamp();
    ASSERT_TRUE(TapPlane()) << err.str();
    ASSERT_EQ(ads->Airdrops().size(), 1u);
    EXPECT_FALSE(ads->IsAirPlaneTappable()) << "back at its start until the next flight";
    EXPECT_FALSE(ads->IsAirPlaneFlying());
    ASSERT_TRUE(Run("advance 0.5"));
    // Another tap, where it was or where it is now, drops nothing more.
    ads->OnClickAirdropBtn();
    TapPlane();
    EXPECT_EQ(ads->Airdrops().size(), 1u) << "one crate per flight";

    AirdropResource* crate = Crate();
    ASSERT_NE(crate, nullptr);
    const float bm = crate->GetRemainResourceCount(ResourceType::buildingMaterial);
    EXPECT_GE(bm, 3) << "30 of capacity × [0.2, 0.4] × 0.5, rounded up";
    EXPECT_LE(bm, 6);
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
    ASSERT_TRUE(AdvanceUntil([&] { return ads->Airdrops().empty(); }, 300, 2)) << "the survivors empty it";
    ASSERT_TRUE(Run("advance 1"));
    EXPECT_EQ(Obj(kPanel), nullptr) << "the last crate takes its panel with it";
}

TEST_F(AirdropRun, ACrateThatFellThroughTheGroundIsPutAtTheDropPoint) {
    FlyOverCamp();
    ASSERT_TRUE(TapPlane()) << err.str();
    AirdropResource* crate = Crate();
    ASSERT_NE(crate, nullptr);
    crate->transform().SetPosition({0, -20, -12});
    ASSERT_TRUE(AdvanceUntil([&] { return crate->isLanded; }, 5, 0.25));
    const Vector3 point = ads->airDropPoint->transform().position();
    EXPECT_LT(Vector3::Distance({crate->transform().position().x, 0, crate->transform().position().z},
                                {point.x, 0, point.z}),
              1.0f);
    EXPECT_GT(crate->transform().position().y, -1.0f);
    EXPECT_TRUE(crate->isEnable) << "its resources are within reach";
}

TEST_F(AirdropRun, TheBotTapsTheAircraftWhileItCanBeTapped) {
    FlyOverCamp();
    ASSERT_TRUE(Run("autoplay 6")) << err.str();
    EXPECT_NE(out.str().find("bot: tap the supply aircraft"), std::string::npos) << out.str();
    EXPECT_EQ(ads->Airdrops().size(), 1u);
}

} // namespace
} // namespace rh::test
