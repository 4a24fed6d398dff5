// The panels of what a source still holds, of what the camp stores, of what to load into the train, and
// the tooltip's pop-in.
#include "PanelsFixture.h"

#include "../TestCaseNames.h"

#include "economy/ItemImprovement.h"
#include "economy/SimpleStorage.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "sources/AbstractResourceProducer.h"
#include "ui/HowToUploadPanelUI.h"
#include "ui/ResourcesPanelUI.h"
#include "ui/UI.h"

namespace rh::test {
namespace {

// Fixture for tests that first write their content, then load a camp around it and read the panels
// back by path. LoadHeap, or LoadPanels itself, has to run before the other helpers, since they
// look things up in the loaded scene.
class ResourcePanels : public PanelsFixture {
protected:
    // A source of `lines` (JSON entries of its asset's itemsList) at World/Heap.
    void LoadHeap(const std::string& lines, const std::string& canvas = "") {
        // The asset goes to disk before the scene loads, because the component below refers to it
        // by name through SOData.
        WriteContent("assets/Heap.json", R"({"type": "ResourceProducerSO", "itemsList": [)" + lines + "]}");
        LoadPanels(R"({"name": "Heap", "components": [{"type": "SimpleResourceProducer", "SOData": "Heap",
            "isEnable": true}]})",
                   true, 1, "", canvas);
    }
    // Dereferences the lookup unchecked, so it needs a scene that LoadHeap has loaded.
    AbstractResourceProducer& Heap() { return *At<AbstractResourceProducer>("World/Heap"); }
    // Requests the panel as the game would and runs a few hundredths of a second, so that the
    // slots are filled before a test reads them.
    void AskForPanel() {
        Handler().CreateResourcePanel(engine_->scene().FindByPath("World/Heap"));
        engine_->Advance(0.05);
    }
    // Reads one counter of the source's panel. The two marker strings keep failures apart: "<no
    // panel>" when the path finds nothing, "<hidden>" when the slot exists but its own active flag
    // is off. Otherwise it returns the text as shown, so tests compare strings and not numbers.
    std::string Slot(const std::string& name) {
        GameObject* slot = engine_->scene().FindByPath("Canvas/GamePanels/ResourcePanel(Clone)/" + name);
        if (!slot)
            return "<no panel>";
        if (!slot->activeSelf())
            return "<hidden>";
        return slot->FindByPath("Count")->GetComponent<Text>()->text;
    }
};

TEST_F(ResourcePanels, ASourceShowsWholeUnitsAndItsPanelGoesWhenItIsEmpty) {
    // The fractional maximum tests the rounding: 12.7 parts are shown as 12, not 13.
    LoadHeap(R"({"produceResourceType": "parts", "produceCount": 2, "maxProduceCount": 12.7})");
    AskForPanel();
    EXPECT_EQ(Slot("Parts"), "12");
    EXPECT_EQ(Slot("Food"), "<hidden>");
    // What is left is the maximum less what was given: 12.7 - 10.5 = 2.2, shown as 2.
    Heap().resourceGiven[ResourceType::parts] = 10.5f;
    engine_->Advance(0.05);
    EXPECT_EQ(Slot("Parts"), "2");
    // Giving the full 12.7 leaves nothing, and the next frames must remove the panel rather than
    // show a 0.
    Heap().resourceGiven[ResourceType::parts] = 12.7f;
    engine_->Advance(0.05);
    EXPECT_EQ(Count<ResourcesPanelUI>(), 0u);
}

TEST_F(ResourcePanels, GoldenUnitsCountIntoTheirBasicSlotAtTheirWorth) {
    LoadHeap(R"({"produceResourceType": "buildingMaterial", "produceCount": 1, "maxProduceCount": 4},
                {"produceResourceType": "goldenBuildingMaterial", "produceCount": 1, "maxProduceCount": 3})");
    AskForPanel();
    EXPECT_EQ(Slot("BuildingMaterial"), "19") << "4 and 3 golden worth 5 each";
    // One golden unit given takes 5 off the shared slot: 4 + 2 * 5 = 14.
    Heap().resourceGiven[ResourceType::goldenBuildingMaterial] = 1;
    engine_->Advance(0.05);
    EXPECT_EQ(Slot("BuildingMaterial"), "14");
}

TEST_F(ResourcePanels, ASourceGetsOnePanelHoweverOftenItIsAskedFor) {
    LoadHeap(R"({"produceResourceType": "parts", "produceCount": 2, "maxProduceCount": 4})");
    // This request and the next come with no frame between them, while the third finds a panel
    // that has already run. Both a brand-new and a settled panel must stop a second one.
    Handler().CreateResourcePanel(engine_->scene().FindByPath("World/Heap"));
    AskForPanel();
    AskForPanel();
    EXPECT_EQ(Count<ResourcesPanelUI>(), 1u);
    // Counting the folder's children as well catches a leftover object that carries no
    // ResourcesPanelUI.
    EXPECT_EQ(engine_->scene().FindByPath("Canvas/GamePanels")->Children().size(), 1u);
}

TEST_F(ResourcePanels, CountersShowTheStockAndCapacityOrThatThereIsNoStore) {
    // Builds one canvas entry as JSON. It starts with a comma because it is appended to a list
    // that already has entries, and countText points back at the entry's own node, where the Text
    // sits. The text starts as a dash, so a counter that was not filled in is noticed.
    auto counter = [](const std::string& name, const std::string& type) {
        return R"(,{"name": ")" + name + R"(", "components": [{"type": "RectTransform"},
            {"type": "ResourceCountPanelUI", "resourceType": ")" +
               type + R"(", "countText": "Canvas/)" + name + R"("}, {"type": "Text", "text": "-"}]})";
    };
    LoadHeap(R"({"produceResourceType": "parts", "produceCount": 2, "maxProduceCount": 4})",
             counter("Parts", "parts") + counter("Fuel", "fuel"));
    auto text = [&](const std::string& name) { return At<Text>("Canvas/" + name)->text; };
    EXPECT_EQ(text("Parts"), "0/100");
    // 7.6 parts are stored but whole units are shown, hence 7. No time is advanced before the
    // check, so the counter has to follow the store at once.
    At<SimpleStorage>("Craft/Store")->ReceiveResource(ResourceType::parts, 7.6f, false);
    EXPECT_EQ(text("Parts"), "7/100");
    EXPECT_EQ(text("Fuel"), "no store") << "no storage keeps fuel in this camp: said, not a dash";
}

// How much food can be loaded, from what is stored, what the train needs and what it has.
struct LoadCase {
    float stored;
    float loaded;
    float asked;
    // The smallest of what is asked, what is stored and what is still needed of the 20 food
    // required. With 50 stored, 15 loaded and 30 asked that is min(30, 50, 20 - 15) = 5.
    float expected; // the slider's value after asking
};

class TrainLoading : public ResourcePanels, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(TrainLoading, TheSliderStopsAtTheStockAndAtWhatTheTrainStillNeeds) {
    const LoadCase& c = GetParam();
    // The item needs 20 food and nothing else, which is why the fuel slider has to stay hidden
    // below.
    WriteContent("assets/FoodFill.json", R"({"type": "RequiredResourcesSO", "craftItem": "trainFillFood",
        "itemsList": [{"collectablesItemCount": {"resourceType": "food", "count": 20}}]})");
    WriteContent("assets/Pantry.json",
                 R"({"type": "StorageSO", "craftItem": "foodStorage", "capacity": 100})");
    LoadPanels(
        "", true, 1,
        R"(,{"name": "FoodFill", "components": [{"type": "SimpleCraftItem", "SOData": "FoodFill", "level": 0}]},
                  {"name": "Pantry", "components": [{"type": "SimpleStorage", "SOData": "Pantry", "level": 1,
                   "resourceTypeList": ["food"]}]})",
        R"(,{"template": "ui/HowToUploadPanel", "name": "Loading"})");
    // The stock and the loaded amount are put in place before SetParameters, so that the panel
    // works out its limit from them.
    At<SimpleStorage>("Craft/Pantry")->ReceiveResource(ResourceType::food, c.stored, false);
    auto& fill = *At<ItemImprovement>("Craft/FoodFill");
    // With nothing loaded the list gets no entry, so the cases cover a missing entry as well as a
    // partly or wholly filled one.
    if (c.loaded > 0)
        fill.GetCollectedList().push_back(
            std::make_shared<CollectablesItemCount>(CollectablesItemCount{ResourceType::food, c.loaded}));
    auto& panel = *At<HowToUploadPanelUI>("Canvas/Loading");
    panel.SetParameters(&fill.gameObject(), nullptr);
    Slider& food = *panel.foodSlider;
    EXPECT_TRUE(food.gameObject().activeSelf());
    EXPECT_FALSE(panel.fuelSlider->gameObject().activeSelf());
    EXPECT_FALSE(panel.okBtn->interactable) << "nothing to load yet";
    // Asks for more than is allowed in some cases. The value is read back from the slider, which
    // has to hold the limited amount.
    food.SetValue(c.asked);
    EXPECT_EQ(food.value(), c.expected);
    EXPECT_EQ(panel.okBtn->interactable, c.expected > 0);
    if (c.expected > 0) {
        // Pressing the button passes the item on through the shared UI's craftItem and closes the
        // panel. The cases that end at 0 skip this, as their button stays disabled.
        EXPECT_TRUE(panel.okBtn->Press());
        EXPECT_EQ(SharedService<UI>()->craftItem.Get(), &fill) << "the loading is queued";
        EXPECT_FALSE(panel.gameObject().activeSelf());
    }
}

// In order: limited by the need, by the stock, by what is already loaded, by the request itself,
// then an empty store and a train that is already full.
INSTANTIATE_TEST_SUITE_P(Table, TrainLoading,
                         ::testing::Values(LoadCase{50, 0, 30, 20}, LoadCase{12, 0, 30, 12},
                                           LoadCase{50, 15, 30, 5}, LoadCase{50, 0, 7, 7},
                                           LoadCase{0, 0, 5, 0}, LoadCase{50, 20, 5, 0}),
                         [](const auto& info) {
                             // All four numbers go into the name, since gtest needs a distinct
                             // name for each case.
                             const LoadCase& c = info.param;
                             return "Stored" + CaseNumber(c.stored) + "Loaded" + CaseNumber(c.loaded) +
                                    "Asked" + CaseNumber(c.asked) + "Gets" + CaseNumber(c.expected);
                         });

TEST_F(ResourcePanels, ATooltipPopsInThenBobsEveryFewSeconds) {
    LoadHeap(R"({"produceResourceType": "parts", "produceCount": 2, "maxProduceCount": 4})",
             R"(,{"name": "Tip", "components": [{"type": "RectTransform", "anchoredPosition": [0, 50]},
                 {"type": "TooltipScaleUpAnimation"}]})");
    // The tip rests at y = 50 and rises by 10. One bounce takes a second: the pop-in ends at 0.4,
    // two bounces end at 2.4, the rest lasts until 6.4 and the next top is at 6.9. The checks at
    // the top allow a difference of 1 because a frame need not fall exactly on the peak; at rest
    // the position must be exact.
    GameObject& tip = *engine_->scene().FindByPath("Canvas/Tip");
    auto& rt = *tip.GetComponent<RectTransform>();
    // The scene has run half a second: the pop-in (0.4 s) is over and the first rise has begun.
    EXPECT_NEAR(tip.transform().localScale().x, 1.0f, 1e-4f);
    engine_->Advance(0.4); // t = 0.9: the first rise is at its top
    EXPECT_NEAR(rt.anchoredPosition.y, 60, 1);
    engine_->Advance(2.6); // t = 3.5: two bounces done, resting
    EXPECT_NEAR(rt.anchoredPosition.y, 50, 1e-3f);
    engine_->Advance(3.4); // t = 6.9: after the 4 s rest, at the top again
    EXPECT_NEAR(rt.anchoredPosition.y, 60, 1);
}

} // namespace
} // namespace rh::test
