// Storages: room, reservations, upgrades paid from their own stock, and the unit models of the stock.
#include "../core/GameFixture.h"

#include "core/world/Main.h"
#include "economy/ContainerStorage.h"
#include "economy/SimpleStorage.h"
#include "economy/StuffStorage.h"
#include "economy/TrainResourceStorage.h"
#include "economy/UniqueResourceStorage.h"
#include "platform/reflect/TypeRegistry.h"

#include <string>
#include <vector>

namespace rh::test {
namespace {

constexpr ResourceType kWood = ResourceType::buildingMaterial;
constexpr ResourceType kParts = ResourceType::parts;
// Simple lists this type but has no models for it, while Unique does not accept it at all. The
// model tests use both situations.
constexpr ResourceType kGolden = ResourceType::goldenBuildingMaterial;

// A loot container as a storage sees it: opened or not, and what its source still holds.
class FakeLootContainer : public Component, public ILootContainer {
public:
    // Tests set these two fields directly to stage the container: closed or opened, and how much
    // wood its source still has.
    bool hacked = false;
    float remain = 0;
    bool IsHacked() const override { return hacked; }
    // Any type other than wood reads as 0, so a test can tell whether the storage passes on the
    // type it was asked about.
    float GetRemainResourceCount(ResourceType type) override { return type == kWood ? remain : 0; }

    // The remaining overrides mostly do nothing or return fixed values. SetHackedState writes the
    // same flag that IsHacked reads, and the object getters answer from the real game object.
    void CreateOpenContainerTask() override {}
    void OnPlayerTapObject() override {}
    void SetHackedState(bool state) override { hacked = state; }
    bool IsContainerEnable() const override { return true; }
    void SetEnableState(bool, ILootContainer*) override {}
    std::vector<ProduceResource> GetLootItems() const override { return {}; }
    Transform& GetTransform() override { return transform(); }
    bool IsVisible() const override { return gameObject().activeSelf(); }
    void SetVisible(bool) override {}
    IScriptableObjectData* GetSOData() override { return nullptr; }
    CollectAnimationType GetOpenTypeAnim() const override { return CollectAnimationType::none; }
    Timer* GetUnlockTimer() override { return nullptr; }
    GameObject* GetOpenPoint() override { return &gameObject(); }
    void SetCraftFillerUI(ICraftFiller*) override {}
    bool IsNeedTap() const override { return false; }
    bool IsInHackProcess() const override { return false; }
    std::vector<SoundType> GetSoundTypes() const override { return {}; }
};

// One scene holds a storage of each kind, all using Store.json, so differences between the tests
// come from the kind, the level and the models and not from capacity or price.
class Storage : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The scene names this component by its string, so the type has to be registered before
        // Load.
        TypeRegistry::Instance().RegisterComponent<FakeLootContainer>("FakeLootContainer");
        // Capacity is 50 per level. Wood is needed for every upgrade from the first, and parts
        // only from level 3. Changing any number here shifts the expected values of the free
        // space, upgrade and model tests.
        WriteContent("assets/Store.json", R"({"type": "StorageSO", "craftItem": "buildingMaterialStorage",
            "capacity": 50, "craftParams": {"coef": 1.5},
            "needForCraftList": [{"collectablesItemCount": {"resourceType": "buildingMaterial", "count": 20}},
                                 {"collectablesItemCount": {"resourceType": "parts", "count": 10},
                                  "fromLevel": 3}]})");
        // Builds the JSON for n child objects, numbered from 0 and joined by commas. For example,
        // units("u", 2, true) yields objects named "u0" and "u1", both active. The caller supplies
        // the surrounding brackets.
        auto units = [](const std::string& prefix, int n, bool active) {
            std::string out;
            for (int i = 0; i < n; ++i)
                out += std::string(out.empty() ? "" : ",") + R"({"name": ")" + prefix + std::to_string(i) +
                       R"(", "active": )" + (active ? "true" : "false") + "}";
            return out;
        };
        // Simple has two model folders, one per level, with 3 and 6 units. Unique and Train name
        // their units by type and number, such as "parts 0". Unbuilt gives no level, Stuff has no
        // models, and Crate carries the fake container on the same object.
        Load(R"({"objects": [
            {"name": "Main", "components": [{"type": "Main", "craftFolder": "Craft"}]},
            {"name": "Craft", "children": [
                {"name": "Simple", "components": [{"type": "SimpleStorage", "SOData": "Store", "level": 1,
                    "resourceTypeList": ["buildingMaterial", "goldenBuildingMaterial"],
                    "resourceFoldersList": ["Craft/Simple/F1", "Craft/Simple/F2"]}],
                 "children": [{"name": "F1", "children": [)" +
             units("u", 3, true) + R"(]},
                              {"name": "F2", "children": [)" +
             units("u", 6, true) + R"(]}]},
                {"name": "Unique", "components": [{"type": "UniqueResourceStorage", "SOData": "Store",
                    "level": 1, "resourceTypeList": ["buildingMaterial", "parts"],
                    "resourceFoldersList": ["Craft/Unique/F1"]}],
                 "children": [{"name": "F1", "children": [)" +
             units("buildingMaterial ", 3, true) + "," + units("parts ", 3, true) + R"(]}]},
                {"name": "Train", "components": [{"type": "TrainResourceStorage", "SOData": "Store",
                    "level": 1, "resourceTypeList": ["buildingMaterial"],
                    "resourcesList": ["Craft/Train/buildingMaterial 0", "Craft/Train/buildingMaterial 1"]}],
                 "children": [)" +
             units("buildingMaterial ", 2, true) + R"(]},
                {"name": "Unbuilt", "components": [{"type": "SimpleStorage", "SOData": "Store",
                    "resourceTypeList": ["buildingMaterial"], "resourceFoldersList": ["Craft/Unbuilt/F1"]}],
                 "children": [{"name": "F1", "children": [)" +
             units("u", 3, true) + R"(]}]},
                {"name": "Crate", "components": [{"type": "ContainerStorage", "SOData": "Store", "level": 1,
                    "resourceTypeList": ["buildingMaterial"]}, {"type": "FakeLootContainer"}]},
                {"name": "Stuff", "components": [{"type": "StuffStorage", "SOData": "Store", "level": 1,
                    "resourceTypeList": ["buildingMaterial", "pickaxe"]}]}
            ]}
        ]})");
        main_ = engine_->scene().FindObjectOfType<Main>();
    }
    template <class T = AbstractStorage> T* At(const std::string& path) {
        return engine_->scene().FindByPath(path)->GetComponent<T>();
    }
    // Which children of `path` are shown, as "10110".
    std::string Shown(const std::string& path) {
        // Reads each child's own flag in child order, so the result does not depend on whether the
        // folder itself is hidden.
        std::string out;
        for (GameObject* c : engine_->scene().FindByPath(path)->Children())
            out += c->activeSelf() ? '1' : '0';
        return out;
    }
    Main* main_ = nullptr;
};

TEST_F(Storage, FreeSpaceFollowsTheLevel) {
    struct Case {
        int level;
        float wood;
        ResourceType asked;
        float expected;
    };
    // Free space is 50 × level less the stock of the type asked for: 100 - 30 = 70 for wood, but
    // 100 for parts at the same moment. Deliveries are not cut to the capacity, so 80 units at
    // level 1 give 50 - 80 = -30, and callers must expect a negative answer. At level 0 the parts
    // answer is 0.
    const Case cases[] = {
        {2, 30, kWood, 70}, {2, 30, kParts, 100}, {0, 30, kParts, 0}, {0, 0, kWood, 0}, {1, 80, kWood, -30},
    };
    auto* s = At("Craft/Simple");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + std::to_string(c.wood));
        s->level = c.level;
        s->SetCollectedList({});
        s->ReceiveResource(kWood, c.wood, false);
        EXPECT_EQ(s->GetStorageFreeSpace(c.asked), c.expected);
    }
}

TEST_F(Storage, ReservedAmountsAreNotCounted) {
    struct Case {
        const char* name;
        float stock, reserved, released, asked;
        bool expected;
    };
    // What can be taken is the stock less the reservation. With 12 in stock and 5 reserved, 7 are
    // left and a request for 10 fails. Releasing 3 leaves 2 reserved, so exactly 10 are free and
    // the request passes. In the last case more is released than was reserved, and 13 out of 12
    // must still be refused.
    const Case cases[] = {
        {"12 with 5 reserved", 12, 5, 0, 10, false},
        {"12, nothing reserved", 12, 0, 0, 10, true},
        {"9", 9, 0, 0, 10, false},
        {"12 with 5 reserved, 3 released", 12, 5, 3, 10, true},
        {"over-released counts the stock larger, never beyond it", 12, 2, 5, 13, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* s = At("Craft/Simple");
        s->SetCollectedList({});
        s->ReceiveResource(kWood, c.stock, false);
        // Reservations are kept apart from the stock, so emptying the list above is not enough.
        // Releasing the full reserved amount brings the tally back to 0 for the next case.
        s->ReleaseReservedResources(kWood, s->GetReservedResource(kWood));
        if (c.reserved > 0)
            s->ReserveResource(kWood, c.reserved);
        s->ReleaseReservedResources(kWood, c.released);
        EXPECT_EQ(s->HaveStorageResource(kWood, c.asked), c.expected);
    }
    auto* s = At("Craft/Simple");
    // Parts were never reserved, so releasing 4 must not create an entry of -4, which would later
    // make the stock look larger.
    s->ReleaseReservedResources(kParts, 4);
    EXPECT_EQ(s->GetReservedResource(kParts), 0) << "a missing reservation stays missing";
}

TEST_F(Storage, UpgradeIsPaidFromItsOwnStock) {
    // Wood costs 20 × 1.5 per level from the first; parts cost 10 × 1.5 per level, only from level 3.
    struct Case {
        int from;
        float expectedWood, expectedParts;
    };
    // The price is taken at the level before the upgrade. At level 3 the factor is 1.5³ = 3.375,
    // which gives 67.5 wood and 33.75 parts. Amounts are rounded up to whole units, so 68 and 34
    // leave the stock.
    const Case cases[] = {
        {1, 100 - 30, 100},      // the price at level 1
        {2, 100 - 45, 100},      // 20 × 1.5²
        {3, 100 - 68, 100 - 34}, // 67.5 and 33.75, rounded up
    };
    auto* s = At("Craft/Simple");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        s->level = c.from;
        s->SetCollectedList({});
        // 100 units exceed the capacity at level 1, which is fine here because deliveries are not
        // limited by it.
        s->ReceiveResource(kWood, 100, false);
        s->ReceiveResource(kParts, 100, false);
        std::vector<ItemImprovement*> crafted;
        auto id = main_->OnItemCrafted.Add([&](ItemImprovement* i) { crafted.push_back(i); });
        // 0.02 s is a single fixed tick, so with one worker the one FixedUpdate call below
        // completes the upgrade.
        s->StartAssembling(0.02f, 1);
        s->FixedUpdate();
        // The handler writes to a list that lives for this pass only, so it is removed before the
        // next case completes an upgrade.
        main_->OnItemCrafted.Remove(id);
        EXPECT_EQ(s->level, c.from + 1);
        EXPECT_EQ(s->GetAlreadyCollectedResource(kWood), c.expectedWood);
        EXPECT_EQ(s->GetAlreadyCollectedResource(kParts), c.expectedParts);
        // Exactly one announcement is expected even though two types may be paid for.
        EXPECT_EQ(crafted.size(), 1u);
    }
}

// A tool kept in a storage without models must outlast the storage's upgrade: only the price leaves.
TEST_F(Storage, StuffStorageUpgradeTakesOnlyItsPrice) {
    // Wood is what the upgrade costs and the pickaxe is merely stored. A completion that emptied
    // the stock, as it does for a plain craft item, would lose the tool.
    auto* s = At("Craft/Stuff");
    s->ReceiveResource(kWood, 40, false);
    s->ReceiveResource(ResourceType::pickaxe, 1, false);
    s->StartAssembling(0.02f, 1);
    s->FixedUpdate();
    EXPECT_EQ(s->level, 2);
    EXPECT_EQ(s->GetAlreadyCollectedResource(kWood), 40 - 30) << "the price at level 1 is 20 × 1.5";
    EXPECT_EQ(s->GetAlreadyCollectedResource(ResourceType::pickaxe), 1);
    // Checked through the storage query too, so the tool is not only listed but can still be
    // taken.
    EXPECT_TRUE(s->HaveStorageResource(ResourceType::pickaxe, 1));
}

TEST_F(Storage, SimpleStorageShowsOneModelPerUnitOfItsLevelFolder) {
    auto* s = At<SimpleStorage>("Craft/Simple");
    EXPECT_FALSE(engine_->scene().FindByPath("Craft/Simple/F2")->activeSelf()) << "only the level's folder";
    EXPECT_EQ(Shown("Craft/Simple/F1"), "000") << "an empty stock";
    // Only whole units get a model, so 2.7 shows two.
    s->ReceiveResource(kWood, 2.7f, false);
    EXPECT_EQ(Shown("Craft/Simple/F1"), "110");
    // The stock is now 7.7 but the folder has three models. The surplus stays in the stock without
    // being shown.
    s->ReceiveResource(kWood, 5, false);
    EXPECT_EQ(Shown("Craft/Simple/F1"), "111");
    // 7.7 - 6 leaves 1.7, so the models follow the stock down as well as up.
    s->TakeStorageResource(kWood, 6);
    EXPECT_EQ(Shown("Craft/Simple/F1"), "100");

    // The upgrade moves to the next folder; the golden stock, without models here, does not blank it.
    s->ReceiveResource(kWood, 33, false); // 34.7 - 30 for the upgrade
    // The level 1 price of 30 leaves 4.7, and the level 2 folder therefore shows four of its six
    // models. A storage that kept using the first folder would show three at most.
    s->AssemblingComplete();
    EXPECT_FALSE(engine_->scene().FindByPath("Craft/Simple/F1")->activeSelf());
    EXPECT_TRUE(engine_->scene().FindByPath("Craft/Simple/F2")->activeSelf());
    EXPECT_EQ(s->GetStorageItemsFolder(), engine_->scene().FindByPath("Craft/Simple/F2"));
    EXPECT_EQ(Shown("Craft/Simple/F2"), "111100");

    // Not built: deliveries go into the stock, no model shows.
    auto* unbuilt = At("Craft/Unbuilt");
    unbuilt->ReceiveResource(kWood, 2, false);
    EXPECT_EQ(unbuilt->GetAlreadyCollectedResource(kWood), 2);
    // The unit flags are not touched while the storage is unbuilt. Nothing is visible because the
    // folder above them is hidden.
    EXPECT_EQ(Shown("Craft/Unbuilt/F1"), "111") << "left as authored";
    EXPECT_FALSE(engine_->scene().FindByPath("Craft/Unbuilt/F1")->activeSelf());
}

TEST_F(Storage, PerTypeModels) {
    // Here both types share one folder and are told apart by the names of the units, so each type
    // must switch only its own three models.
    auto* unique = At("Craft/Unique");
    EXPECT_EQ(Shown("Craft/Unique/F1"), "000000");
    unique->ReceiveResource(kWood, 2.7f, false);
    unique->ReceiveResource(kParts, 1, false);
    // The first three digits are wood and the last three are parts: 2.7 gives "110" and 1 gives
    // "100".
    EXPECT_EQ(Shown("Craft/Unique/F1"), "110100");
    unique->ReceiveResource(kGolden, 9, false); // not accepted: no model changes
    EXPECT_EQ(Shown("Craft/Unique/F1"), "110100");

    // The train storage: an upgrade uses up its stock and its models go.
    auto* train = At("Craft/Train");
    EXPECT_EQ(Shown("Craft/Train"), "00");
    // Five units against two listed models show both, as with the simple storage.
    train->ReceiveResource(kWood, 5, false);
    EXPECT_EQ(Shown("Craft/Train"), "11");
    train->AssemblingComplete();
    // The list itself is empty, not left with a zero entry. The other storages tested here keep
    // whatever exceeds the price, so this kind must not be swapped for one of them without
    // checking its stock.
    EXPECT_TRUE(train->GetItemsList().empty());
    EXPECT_EQ(Shown("Craft/Train"), "00");
}

TEST_F(Storage, ContainerHoldsWhatItsOpenedSourceHolds) {
    auto* crate = At("Craft/Crate");
    auto* loot = engine_->scene().FindByPath("Craft/Crate")->GetComponent<FakeLootContainer>();
    loot->remain = 7;
    // The storage's own stock of 3 is there as a decoy. The answers below must be 0 while closed
    // and 7 once opened, never 3 or 10.
    crate->ReceiveResource(kWood, 3, false);
    EXPECT_EQ(crate->GetStorageFillingSpace(kWood), 0) << "closed";
    loot->hacked = true;
    EXPECT_EQ(crate->GetStorageFillingSpace(kWood), 7);
    // The requested type is passed on to the container, whose source holds no parts.
    EXPECT_EQ(crate->GetStorageFillingSpace(kParts), 0);
    // Simple has no container beside it and has received no parts, so its answer is its own empty
    // stock.
    EXPECT_EQ(At("Craft/Simple")->GetStorageFillingSpace(kParts), 0) << "others answer their stock";
}

} // namespace
} // namespace rh::test
