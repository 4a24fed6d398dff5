// The rest of the world on the shipped first level, played through the runner as a player would: the
// checkpoint tapped and traded with while its stock refills, a guarded container tapped and opened
// while its zombies halt and attack, and the player character walked with the stick.
#include "../ui/FirstLevelTest.h"

#include "camera_input/LeftRightStick.h"
#include "core/world/Main.h"
#include "platform/animation/Animator.h"
#include "platform/render/Camera.h"
#include "platform/text/Numbers.h"
#include "sources/ClickablesContainersHandler.h"
#include "sources/KPPResourceProducer.h"
#include "sources/SpawnedResourceProducer.h"
#include "survivors/Zombie.h"
#include "ui/UI.h"

namespace rh::test {
namespace {

// Plays through runner commands and then looks at the engine's objects directly. Helpers find
// objects by scene path on every call, which matters once a test loads a save.
class WorldCommands : public FirstLevelTest {
protected:
    // Glides the camera over `path` and taps the screen where it shows.
    bool TapWorld(const std::string& path, Vector3 offset) {
        // The camera is aligned first and given three seconds to arrive; only then is the world
        // point turned into screen coordinates. Computed earlier, the point would belong to the
        // old view and the tap would land elsewhere. `offset` moves the aim from the object's
        // origin to a part of it that can be hit.
        Main* m = SharedService<Main>();
        const Vector3 at = Obj(path)->transform().position() + offset;
        m->AlignCameraOnTarget(at, false, false);
        EXPECT_TRUE(Run("advance 3"));
        const Vector3 screen = Camera::Main()->WorldToScreenPoint(at);
        return Run("tap-screen " + FormatGeneral(screen.x) + " " + FormatGeneral(screen.y));
    }
    KPPResourceProducer& Stock() { return *Comp<KPPResourceProducer>("Craft/Checkpoint/Stock"); }
};

TEST_F(WorldCommands, TheCheckpointIsTappedTradedWithAndRefills) {
    ASSERT_TRUE(TapWorld("Craft/Checkpoint", {-2.5f, 1.3f, 0})) << err.str(); // its hut
    ASSERT_TRUE(Obj("Canvas/CheckpointPanel")->activeSelf()) << "a tap on the checkpoint opens its market";
    // The slider text shows nothing chosen out of a stock of 30, the figure the later counts start
    // from.
    EXPECT_NE(DumpUi().find("0/30"), std::string::npos) << out.str();
    EXPECT_FALSE(Run("trade 1 0 food")) << "the camp starts with no food";
    EXPECT_NE(err.str().find("food"), std::string::npos) << err.str();

    ASSERT_TRUE(Run("stock Craft/Storages/FoodStorage food 40")) << err.str();
    // Eight goods for 12 food is 1.5 food each. The 40 food put in storage before it is what turns
    // the refused trade into an accepted one.
    ASSERT_TRUE(Run("trade 5 3 food")) << err.str();
    EXPECT_NE(out.str().find("bought 5 buildingMaterial and 3 parts for 12 food"), std::string::npos)
        << out.str();
    EXPECT_FLOAT_EQ(Stock().GetRemainResourceCount(ResourceType::buildingMaterial), 25);
    EXPECT_FALSE(Run("trade 26 0 food")) << "more than the stock holds";
    // Nineteen seconds are enough for one refill step but not for two, so the 25 left after the
    // sale become 26.
    ASSERT_TRUE(Run("advance 19"));
    EXPECT_FLOAT_EQ(Stock().GetRemainResourceCount(ResourceType::buildingMaterial), 26) << "one refill step";
    // Saving and loading in the middle of the refill must leave it running: another 19 seconds
    // bring 26 to 27. A refill that was restored but not restarted would stay at 26.
    ASSERT_TRUE(Run("save"));
    ASSERT_TRUE(Run("load")) << err.str();
    ASSERT_TRUE(Run("advance 19"));
    EXPECT_FLOAT_EQ(Stock().GetRemainResourceCount(ResourceType::buildingMaterial), 27)
        << "refilling after a load";
    // The survivors carry the building material home (the parts wait for a parts storage).
    ASSERT_TRUE(Run("advance 120"));
    // The piles are looked up after the load and the walk home, so no pointer from before the load
    // is used. The 5 building material are gone from the pile and the 3 parts still lie there.
    const auto piles = runner->engine().scene().FindObjectsOfType<CreatableResource>();
    ASSERT_FALSE(piles.empty());
    for (CreatableResource* pile : piles) {
        EXPECT_FLOAT_EQ(pile->GetRemainResourceCount(ResourceType::buildingMaterial), 0);
        EXPECT_FLOAT_EQ(pile->GetRemainResourceCount(ResourceType::parts), 3);
    }
}

TEST_F(WorldCommands, TheZombiesHaltAtTheirTappedContainerAndAttackItsOpeners) {
    // These pointers are kept for the whole test, which holds because nothing here loads a save or
    // restarts the level.
    auto zombies = runner->engine().scene().FindObjectsOfType<Zombie>();
    ASSERT_EQ(zombies.size(), 2u);
    ASSERT_TRUE(Run("advance 2"));
    // Moving more than half a unit in two seconds proves that the zombie walks before the tap.
    // Without this the later check that it stands still would pass for one that never moved.
    const Vector3 before = zombies[0]->transform().position();
    ASSERT_TRUE(Run("advance 2"));
    EXPECT_GT(Vector3::Distance(zombies[0]->transform().position(), before), 0.5f) << "it walks its round";
    ASSERT_TRUE(Run("tap \"World/Zombie Camp/Guarded Van\"")) << err.str();
    ASSERT_NE(SharedService<ClickablesContainersHandler>()->lootContainerPanel.Get(), nullptr);
    // The two seconds before the position is taken let the halt settle, so a last step after the
    // tap is not counted as walking.
    ASSERT_TRUE(Run("advance 2"));
    const Vector3 halted = zombies[0]->transform().position();
    ASSERT_TRUE(Run("advance 2"));
    EXPECT_LT(Vector3::Distance(zombies[0]->transform().position(), halted), 0.01f)
        << "still while the panel shows";
    ASSERT_TRUE(Run("stock Craft/Storages/BuildingMaterialStorage buildingMaterial 10")) << err.str();
    ASSERT_TRUE(Run("open \"World/Zombie Camp/Guarded Van\"")) << err.str();
    bool attacked = false;
    // The moment of the attack is not fixed, so the test looks once a second for up to 90 seconds
    // and stops at the first success. A zombie counts only when it is halted and has a target at
    // the same moment, since halting alone was already seen while the panel showed.
    for (int i = 0; i < 90 && !attacked; ++i) {
        ASSERT_TRUE(Run("advance 1"));
        for (Zombie* z : zombies)
            attacked = attacked || (z->IsHalted() && z->attackingTr.Get() != nullptr);
    }
    EXPECT_TRUE(attacked) << "the openers are attacked";
}

TEST_F(WorldCommands, TheStickWalksThePlayerCharacter) {
    // A full push to the right takes the figure from x 0 to almost 5 and turns it to 90 degrees,
    // while it started at z -8.
    ASSERT_TRUE(Run("stick 1 0 1")) << err.str();
    EXPECT_NE(out.str().find("player character 0 -8 -> 4.99"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("facing 90"), std::string::npos) << out.str();
    // Half a push runs the animation at half speed; let go, the figure stands at speed 1.
    auto* anim = Comp<Animator>("World/PlayerCharacter");
    ASSERT_NE(anim, nullptr);
    // The shared stick is set directly here. A push of length 0.5 must become an animator speed of
    // 0.5, and it stays in force until it is cleared below.
    LeftRightStick::Shared().remapedLeftTouchDiff = {0, 0.5f};
    ASSERT_TRUE(Run("advance 0.1"));
    EXPECT_TRUE(anim->GetBool("Run"));
    EXPECT_FLOAT_EQ(anim->speed, 0.5f);
    LeftRightStick::Shared().remapedLeftTouchDiff = {};
    ASSERT_TRUE(Run("advance 0.1"));
    EXPECT_FALSE(anim->GetBool("Run"));
    EXPECT_FLOAT_EQ(anim->speed, 1.0f);
    // A long push towards negative z would carry the figure far past the edge if nothing stopped
    // it; the bound is on z alone.
    ASSERT_TRUE(Run("stick 0 -1 30")) << err.str();
    const Vector3 at = Obj("World/PlayerCharacter")->transform().position();
    EXPECT_GT(at.z, -45.5f) << "it never walks off the ground";
}

} // namespace
} // namespace rh::test
