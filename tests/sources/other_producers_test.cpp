// The other sources: run-time piles, field sources that grow back, sources used up for good, a storage
// that survivors take from, and the oil pump driven by its container.
#include "SourcesFixture.h"

#include "economy/SimpleStorage.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/navigation/Navigation.h"
#include "sources/NotRecoveryDestroyResource.h"
#include "sources/OilPump.h"
#include "sources/RecoverableResourceProducer.h"
#include "sources/SmallLootContainer.h"
#include "sources/SpawnedResourceProducer.h"
#include "sources/StorageResourceProducer.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace rh::test {
namespace {

constexpr ResourceType kFood = ResourceType::food;
constexpr ResourceType kParts = ResourceType::parts;

// Gives bare, comma-separated objects with no brackets, so the caller must set them inside a
// children array. Pieces(2, false) yields inactive P0 and P1; zero yields an empty string, which
// still leaves a valid empty array. The numbered names let a test look up one piece by its path.
std::string Pieces(int n, bool active) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += std::string(i ? "," : "") + R"({"name": "P)" + std::to_string(i) + R"(", "active": )" +
               (active ? "true" : "false") + "}";
    return out;
}

class OtherProducers : public SourcesFixture {
protected:
    // The assets have to exist before a test calls LoadCamp, because the scenes refer to them by
    // file name through SOData.
    void SetUp() override {
        SourcesFixture::SetUp();
        // Both types are listed so that the pile tests can tell the asset's list apart from the
        // pile's own contents, which decide what can be taken.
        WriteContent("assets/Goods.json", R"({"type": "ResourceProducerSO", "itemsList": [
            {"produceResourceType": "food", "produceCount": 1, "maxProduceCount": 1, "produceTime": 0.5},
            {"produceResourceType": "parts", "produceCount": 1, "maxProduceCount": 1, "produceTime": 0.5}]})");
        // A take of 3 does not divide the maximum of 4, so the last take is a short one: 3 then 1
        // at the base amount, or 3, 3 and 2 when level 2 doubles it to 8.
        WriteContent("assets/Field.json", R"({"type": "ResourceProducerSO", "recoveryTime": 30, "itemsList": [
            {"produceResourceType": "food", "produceCount": 3, "maxProduceCount": 4, "produceTime": 1}]})");
        // The 5 here is the cap on one trip in the storage test; how much there is to take comes
        // from the storage itself.
        WriteContent("assets/Shelf.json", R"({"type": "ResourceProducerSO", "itemsList": [
            {"produceResourceType": "parts", "produceCount": 5, "maxProduceCount": 100, "produceTime": 1}]})");
        WriteContent("assets/Crate.json", R"({"type": "ResourceProducerSO", "itemsList": [
            {"produceResourceType": "parts", "produceCount": 2, "maxProduceCount": 6, "produceTime": 2}],
            "additionalParamsList": [{"paramName": "OpenTime", "value": "1"}]})");
    }
    // Asks for 5 units each time and records every answer as given and remaining. The engine is
    // not advanced, so this suits sources that answer inside GetResource. One that answers after
    // its produce time would leave the list empty here and call back into a local that no longer
    // exists.
    static std::vector<std::pair<float, float>> TakeAll(AbstractResourceProducer& p, ResourceType type,
                                                        int takes) {
        std::vector<std::pair<float, float>> out;
        for (int i = 0; i < takes; ++i)
            p.GetResource(
                type, 5, [&](float given, float remain) { out.emplace_back(given, remain); }, nullptr);
        return out;
    }
};

using Takes = std::vector<std::pair<float, float>>;

TEST_F(OtherProducers, APileGivesOneUnitATakeAndGoesAFifthOfASecondLater) {
    LoadCamp(
        R"({"name": "Pile", "components": [{"type": "CreatableResource", "SOData": "Goods", "isEnable": true,
        "producerType": "expedition", "resourcesList": [{"resourceType": "food", "count": 3}]}]})");
    auto& pile = *At<CreatableResource>("World/Pile");
    EXPECT_TRUE(pile.CanProduce(kFood));
    EXPECT_FALSE(pile.CanProduce(kParts)) << "the asset lists parts, the pile holds none";
    EXPECT_FLOAT_EQ(pile.GetRemainResourceCount(kFood), 3);
    EXPECT_NE(pile.GetID(), pile.GetID()) << "told apart by kind, never by id";
    // Each request is for 5, yet one unit is handed over at a time, so 3 food count down through 2
    // and 1 to 0.
    EXPECT_EQ(TakeAll(pile, kFood, 3), (Takes{{1, 2}, {1, 1}, {1, 0}}));
    // The pile is disabled by the last take itself, while its object is still in the scene.
    EXPECT_FALSE(pile.isEnable);
    // Removal is deferred: the object must outlast this short step and be gone after the next one.
    engine_->Advance(0.05);
    EXPECT_NE(engine_->scene().FindByPath("World/Pile"), nullptr);
    engine_->Advance(0.1);
    EXPECT_EQ(engine_->scene().FindByPath("World/Pile"), nullptr);
}

// The scene gives this pile no resourcesList, so it starts out holding nothing, although its asset
// lists food and parts.
TEST_F(OtherProducers, APileTakesTheListItIsGiven) {
    LoadCamp(
        R"({"name": "Pile", "components": [{"type": "CreatableResource", "SOData": "Goods", "isEnable": true}]})");
    auto& pile = *At<CreatableResource>("World/Pile");
    EXPECT_FALSE(pile.CanProduce(kParts));
    pile.SetResourceList({std::make_shared<CollectablesItemCount>(CollectablesItemCount{kParts, 1.5f})});
    EXPECT_TRUE(pile.CanProduce(kParts));
    // A fraction is handed over as the final take: 1.5 gives 1 and leaves 0.5, then gives 0.5 and
    // leaves 0.
    EXPECT_EQ(TakeAll(pile, kParts, 2), (Takes{{1, 0.5f}, {0.5f, 0}}));
    // The callback still runs for a type that is not held, with zeros, so a caller is told that
    // there is nothing rather than left without an answer.
    EXPECT_EQ(TakeAll(pile, kFood, 1), (Takes{{0, 0}})) << "a type it does not hold";
}

TEST_F(OtherProducers, AThrownOutPileIsPickedUpOnceAndGone) {
    LoadCamp("");
    std::string error;
    auto tpl = engine_->assets().LoadTemplate("loot/FoodLoot", error);
    ASSERT_TRUE(tpl) << error;
    GameObject* obj = engine_->Instantiate(*tpl);
    // The new object gets one frame before its state is read.
    engine_->Frame(1.0 / 60);
    auto& pile = *obj->GetComponent<LootDestroyResource>();
    EXPECT_EQ(pile.GetProducerType(), ResourceProducerType::loot);
    ASSERT_EQ(pile.GetResourceList().size(), 1u);
    EXPECT_EQ(*pile.GetResourceList()[0], (CollectablesItemCount{kFood, 1}));
    pile.SetResourceList({});
    EXPECT_EQ(pile.GetResourceList().size(), 1u) << "its contents come from its asset";
    EXPECT_EQ(pile.animationType, CollectAnimationType::PickUp);
    EXPECT_EQ(obj->layer(), AbstractResourceProducer::kReservedLayer);
    // Becomes true only for exactly one unit given and none left, so a partial or empty answer
    // fails the test as well as no answer.
    bool taken = false;
    pile.GetResource(
        kFood, 1, [&](float given, float remain) { taken = given == 1 && remain == 0; }, nullptr);
    engine_->Advance(0.3);
    EXPECT_TRUE(taken);
    // The pile's object is destroyed by now, so the check counts components in the scene instead
    // of touching `pile` or `obj` again.
    EXPECT_EQ(Count<LootDestroyResource>(), 0u);
}

TEST_F(OtherProducers, AThrownPileNoSurvivorCanReachIsPutDownWhereTheyCan) {
    // A pillar too narrow to walk on, and a pile thrown on top of it; another on open ground.
    LoadCamp(
        R"({"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [30, 1, 30]}]},
        {"name": "NavMesh", "components": [{"type": "NavMeshSurface"}]},
        {"name": "Lobby", "position": [0, 0, -8]},
        {"name": "Pillar", "position": [6, 1.5, 0], "components": [{"type": "BoxCollider", "size": [0.6, 3, 0.6]}]})");
    // Lobby stands on the same open ground as the second pile, away from the pillar, and has to be
    // set before the piles are thrown.
    SharedService<Main>()->lobbyPoint = engine_->scene().FindByPath("World/Lobby")->ref();
    engine_->Advance(0.5); // the first bake
    std::string error;
    auto tpl = engine_->assets().LoadTemplate("loot/FoodLoot", error);
    ASSERT_TRUE(tpl) << error;
    // The pillar is 3 high and centred at 1.5, so its top is at 3 and this pile starts just above
    // it. The ground box has its top at 0.
    GameObject* onTop = engine_->Instantiate(*tpl, {6, 3.2f, 0}, Quaternion::identity());
    GameObject* onGround = engine_->Instantiate(*tpl, {-4, 0.2f, 2}, Quaternion::identity());
    // Waits out the landing time with a second to spare, so that any move has been made before
    // positions are read.
    engine_->Advance(LootDestroyResource::kLandingSeconds + 1.0);
    const Vector3 moved = onTop->transform().position();
    EXPECT_LT(moved.y, 1.0f) << "down from the pillar";
    // Height is flattened to 0 to measure sideways distance alone. The pillar is 0.6 wide, so its
    // sides lie 0.3 from the centre, and the pile must end up farther out than that.
    EXPECT_GT(Vector3::Distance({moved.x, 0, moved.z}, {6, 0, 0}), 0.3f);
    EXPECT_LT(Vector3::Distance({moved.x, 0, moved.z}, {6, 0, 0}), 1.5f) << "beside it";
    auto spot = NavMesh::SamplePosition(moved, 0.5f);
    ASSERT_TRUE(spot) << "on the walkable ground";
    const Vector3 stays = onGround->transform().position();
    EXPECT_NEAR(stays.x, -4, 0.05f) << "a reachable pile is left where it lies";
    EXPECT_NEAR(stays.z, 2, 0.05f);
}

// A trip gives the smaller of the asset's 5 and the amount held: 8 held gives 5 and leaves 3,
// while 3 held gives 3 and leaves none.
TEST_F(OtherProducers, AStorageSourceGivesAtMostATripAndAtMostWhatItHolds) {
    struct Case {
        float held;
        float given;
        float left;
    };
    const Case cases[] = {{3, 3, 0}, {8, 5, 3}, {5, 5, 0}};
    LoadCamp(R"({"name": "Shelf", "components": [
        {"type": "SimpleStorage", "SOData": "Store", "level": 1, "resourceTypeList": ["parts"]},
        {"type": "StorageResourceProducer", "SOData": "Shelf", "isEnable": true}]})");
    auto& shelf = *At<StorageResourceProducer>("World/Shelf");
    auto& storage = *At<SimpleStorage>("World/Shelf");
    // The scene names no storage for the producer, so this link has to have been made to the
    // SimpleStorage on the same object.
    ASSERT_EQ(shelf.storage.Get(), &storage);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        // Emptied before each case, or the amounts would add up from one case to the next.
        storage.SetCollectedList({});
        storage.ReceiveResource(kParts, c.held, false);
        EXPECT_TRUE(shelf.CanProduce(kParts));
        // The second number reported is the amount held before the take, unlike a pile's: with 8
        // held the answer is 5 and 8, and the next line checks the 3 really left.
        EXPECT_EQ(TakeAll(shelf, kParts, 1), (Takes{{c.given, c.held}}));
        EXPECT_FLOAT_EQ(storage.GetStorageFillingSpace(kParts), c.left);
    }
    storage.SetCollectedList({});
    storage.ReceiveResource(kParts, 0.5f, false);
    EXPECT_FALSE(shelf.CanProduce(kParts)) << "less than one held";
    EXPECT_FALSE(shelf.CanProduce(kFood)) << "a type the storage does not keep";
}

// Level 2 picks the second folder and doubles the line's maximum of 4, so 8 of the 10 pieces in L2
// are shown and L1 is switched off.
TEST_F(OtherProducers, AFieldShowsItsLevelsPiecesAndGrowsThemBack) {
    LoadCamp(R"({"name": "Field", "components": [{"type": "RecoverableResourceProducer", "SOData": "Field",
        "isEnable": true, "isMaxCountDependsOnLevel": true, "level": 2,
        "resourceFoldersList": ["World/Field/L1", "World/Field/L2"]}],
        "children": [{"name": "L1", "children": [)" +
             Pieces(4, false) + R"(]}, {"name": "L2", "children": [)" + Pieces(10, false) + "]}]}");
    auto& field = *At<RecoverableResourceProducer>("World/Field");
    GameObject* l1 = engine_->scene().FindByPath("World/Field/L1");
    GameObject* l2 = engine_->scene().FindByPath("World/Field/L2");
    // Counts each piece's own active flag, so the result does not depend on whether the folder
    // itself is active.
    auto shownIn = [](GameObject* folder) {
        int n = 0;
        for (GameObject* p : folder->Children())
            n += p->activeSelf() ? 1 : 0;
        return n;
    };
    EXPECT_FALSE(l1->activeSelf());
    EXPECT_TRUE(l2->activeSelf());
    EXPECT_EQ(shownIn(l2), 8) << "level 2 of a 4-food line";
    float total = 0;
    for (int i = 0; i < 3; ++i) {
        field.GetResource(
            kFood, 3, [&](float given, float) { total += given; }, nullptr);
        // A field answers after its produce time of 1 second, so each take must finish before the
        // next is asked for.
        engine_->Advance(1.1);
    }
    EXPECT_FLOAT_EQ(total, 8);
    EXPECT_EQ(shownIn(l2), 0) << "3 + 3 + 2 taken, a piece per unit";
    EXPECT_FALSE(field.isEnable);
    EXPECT_TRUE(field.gameObject().activeSelf()) << "an empty field stays in the world";
    // Matches the asset's recoveryTime of 30; the field fills up whole again, with its pieces
    // shown and its count back at 8.
    engine_->Advance(30);
    EXPECT_TRUE(field.isEnable);
    EXPECT_EQ(shownIn(l2), 8);
    EXPECT_FLOAT_EQ(field.GetRemainResourceCount(kFood), 8);

    // Beyond the last folder the last one serves; the farm's own hook replaces the piece hiding.
    field.level = 5;
    // Changing the level does not by itself refresh the folder in this test, so the call follows
    // it. Level 5 asks for 4 x 5 = 20 pieces, but there are two folders and the last holds 10.
    field.SetResourceItemsFolder();
    EXPECT_EQ(field.resourceItemsFolder.Get(), l2);
    EXPECT_EQ(shownIn(l2), 10) << "never more than the folder holds";
    int hooked = 0;
    // With a hook set, the take calls it once and leaves the pieces alone, so all 10 stay shown
    // afterwards.
    field.action = [&](const ProduceResource&) { ++hooked; };
    field.GetResource(kFood, 1, nullptr, nullptr);
    engine_->Advance(1.1);
    EXPECT_EQ(hooked, 1);
    EXPECT_EQ(shownIn(l2), 10);
}

// Both sources hold 4 food, so the first trip takes 3 and the second takes the last 1 and empties
// them. The heap's object is then destroyed, while the bush is merely deactivated and can still be
// found by path.
TEST_F(OtherProducers, SourcesUsedUpForGoodGoAwayWhenEmpty) {
    LoadCamp(R"({"name": "Heap", "components": [{"type": "NotRecoveryDestroyResource", "SOData": "Field",
                 "isEnable": true, "resourceFolder": "World/Heap/Pieces"}],
                 "children": [{"name": "Pieces", "children": [)" +
             Pieces(3, true) + R"(]}]},
             {"name": "Bush", "components": [{"type": "NotRecoveryHideResource", "SOData": "Field",
                 "isEnable": true, "producerType": "expedition"}]})");
    auto& heap = *At<NotRecoveryDestroyResource>("World/Heap");
    auto& bush = *At<NotRecoveryHideResource>("World/Bush");
    ASSERT_EQ(bush.GetResourceList().size(), 1u);
    // The list reports the full 4 the bush holds, not the 3 of a single take.
    EXPECT_EQ(*bush.GetResourceList()[0], (CollectablesItemCount{kFood, 4}));
    // The id stays the same between calls, unlike that of a run-time pile.
    EXPECT_EQ(bush.GetID(), bush.GetID());
    heap.GetResource(kFood, 3, nullptr, nullptr);
    bush.GetResource(kFood, 3, nullptr, nullptr);
    engine_->Advance(1.1);
    // Three units were taken but one piece is hidden, so pieces here follow trips, not units as in
    // a field.
    EXPECT_FALSE(engine_->scene().FindByPath("World/Heap/Pieces/P0")->activeSelf()) << "one piece a trip";
    EXPECT_TRUE(engine_->scene().FindByPath("World/Heap/Pieces/P1")->activeSelf());
    heap.GetResource(kFood, 3, nullptr, nullptr);
    bush.GetResource(kFood, 3, nullptr, nullptr);
    engine_->Advance(1.1);
    EXPECT_EQ(engine_->scene().FindByPath("World/Heap"), nullptr);
    GameObject* hidden = engine_->scene().FindByPath("World/Bush");
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->activeSelf());
}

// Three idle seconds come first, to show that time alone does not start the pump; opening the
// crate does.
TEST_F(OtherProducers, TheOilPumpStaysStillUntilItsContainerIsOpenedThenRocksForGood) {
    LoadCamp(R"({"name": "Crate", "components": [{"type": "SmallLootContainer", "SOData": "Crate"},
                                                   {"type": "Outline"}]},
             {"name": "Pump", "components": [{"type": "OilPump", "openContainer": "World/Crate",
                 "pumpTr": "World/Pump/Beam", "pumpWheelTr": "World/Pump/Wheel", "moveDuration": 2,
                 "wheelSpeed": 90}],
              "children": [{"name": "Beam"}, {"name": "Wheel"}]})");
    auto& pump = *At<OilPump>("World/Pump");
    Transform& beam = engine_->scene().FindByPath("World/Pump/Beam")->transform();
    Transform& wheel = engine_->scene().FindByPath("World/Pump/Wheel")->transform();
    engine_->Advance(3);
    EXPECT_FALSE(pump.isWorking);
    EXPECT_EQ(beam.localRotation(), Quaternion::identity());
    EXPECT_EQ(wheel.localRotation(), Quaternion::identity());

    // Opens the container directly, with no survivors or timer involved.
    At<SmallLootContainer>("World/Crate")->SetHackedState(true);
    // One stroke lasts moveDuration, 2 seconds, and the extra 0.05 leaves room for the pump to
    // notice the opening. The beam then reaches -25 degrees at about 2 seconds, 25 at about 4 and
    // -25 again at about 6.
    engine_->Advance(2.05);
    EXPECT_TRUE(pump.isWorking);
    EXPECT_NEAR(Quaternion::Angle(beam.localRotation(), Quaternion::Euler(-25, 0, 0)), 0, 1.0f) << "down";
    // At 90 degrees a second the wheel has turned about 180 by now, so the bound of 90 leaves a
    // wide margin.
    EXPECT_GT(Quaternion::Angle(wheel.localRotation(), Quaternion::identity()), 90);
    engine_->Advance(2);
    EXPECT_NEAR(Quaternion::Angle(beam.localRotation(), Quaternion::Euler(25, 0, 0)), 0, 1.0f) << "up";
    engine_->Advance(2);
    EXPECT_NEAR(Quaternion::Angle(beam.localRotation(), Quaternion::Euler(-25, 0, 0)), 0, 1.0f)
        << "down again";
}

} // namespace
} // namespace rh::test
