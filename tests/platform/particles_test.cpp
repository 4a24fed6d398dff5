// Particles age only while their system plays or holds some, and the effects system walks only those:
// an idle system costs nothing per frame, and every way a system gets particles puts it back on the walk.
#include "SceneTestKit.h"
#include "platform/PlatformTypes.h"
#include "platform/effects/EffectsSystem.h"
#include "platform/effects/ParticleSystem.h"

namespace rh::test {
namespace {

class ParticlesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterPlatformComponents();
        AddPlatformSystems(*engine);
        Load(R"({"objects": [
            {"name": "Burst", "components": [{"type": "ParticleSystem", "emissionCount": 4, "duration": 0.5,
                                              "startLifetime": 0.25}]},
            {"name": "Quiet", "components": [{"type": "ParticleSystem", "playOnAwake": false,
                                              "startLifetime": 0.5}]}]})");
    }
    ParticleSystem& burst() { return *Get<ParticleSystem>("Burst"); }
    ParticleSystem& quiet() { return *Get<ParticleSystem>("Quiet"); }
    EffectsSystem& effects() { return *engine->GetSystem<EffectsSystem>(); }
};

TEST_F(ParticlesTest, APlayedBurstAgesOutAndLeavesTheWalk) {
    EXPECT_EQ(burst().particleCount(), 4);
    EXPECT_EQ(effects().awakeCount(), 1u) << "the system that does not play on awake sits idle";
    Frames(12, 0.05); // 0.25 s of lifetime, 0.5 s of play
    EXPECT_EQ(burst().particleCount(), 0);
    EXPECT_FALSE(burst().isPlaying());
    EXPECT_EQ(effects().awakeCount(), 0u);
}

TEST_F(ParticlesTest, EveryWayOfGettingParticlesAgesThem) {
    struct Case {
        const char* name;
        std::function<void(ParticleSystem&)> give;
    };
    const Case cases[] = {
        {"emit on a stopped system", [](ParticleSystem& p) { p.Emit(3); }},
        {"play again",
         [](ParticleSystem& p) {
             p.Play();
             p.Emit(3);
         }},
        {"emit while switched off, then on",
         [](ParticleSystem& p) {
             p.gameObject().SetActive(false);
             p.Emit(3);
             p.engine().Frame(kFrame); // dropped from the walk while off
             p.gameObject().SetActive(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        quiet().Clear();
        Frames(1);
        ASSERT_TRUE(quiet().IsIdle());
        c.give(quiet());
        ASSERT_GT(quiet().particleCount(), 0);
        Frames(40, 0.05); // twice the lifetime and more than a play's duration
        EXPECT_EQ(quiet().particleCount(), 0);
        EXPECT_TRUE(quiet().IsIdle());
    }
}

TEST_F(ParticlesTest, ASwitchedOffSystemKeepsNothingAndADestroyedOneDropsOff) {
    burst().gameObject().SetActive(false);
    Frames(1);
    EXPECT_EQ(burst().particleCount(), 0);
    EXPECT_EQ(effects().awakeCount(), 0u);
    quiet().Play();
    quiet().Emit(2);
    scene().Destroy(&quiet().gameObject());
    Frames(2);
    EXPECT_EQ(effects().awakeCount(), 0u);
}

} // namespace
} // namespace rh::test
