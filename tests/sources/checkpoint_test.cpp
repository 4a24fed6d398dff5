// The checkpoint's market: prices by exchange rate, sales booked whole and never past the stock, a panel
// whose sliders follow the stock, and the refill that goes on at its pace across a save and a reload.
#include "SourcesFixture.h"

#include "app/runner/TradePolicy.h"

#include "core/SharedObjects.h"
#include "economy/SimpleStorage.h"
#include "persistence/SavingManager.h"
#include "platform/assets/AssetDatabase.h"
#include "sources/KPP.h"
#include "sources/KPPHelpIconUI.h"
#include "sources/KPPResourceProducer.h"
#include "sources/KPPUI.h"
#include "sources/SpawnedResourceProducer.h"

#include <cmath>
#include <string>

namespace rh::test {
namespace {

constexpr ResourceType kBm = ResourceType::buildingMaterial;
constexpr ResourceType kParts = ResourceType::parts;
constexpr ResourceType kFood = ResourceType::food;
constexpr ResourceType kFuel = ResourceType::fuel;

// Builds the asset of the goods pile, which is where the market's prices come from. The rates are
// passed as text because the asset stores its additional parameters as strings.
std::string Rates(const std::string& food, const std::string& fuel) {
    return R"({"type": "ResourceProducerSO", "itemsList": [
        {"produceResourceType": "buildingMaterial", "produceCount": 1, "maxProduceCount": 100},
        {"produceResourceType": "parts", "produceCount": 1, "maxProduceCount": 100}],
        "additionalParamsList": [{"paramName": "foodExchangeRate", "value": ")" +
           food + R"("}, {"paramName": "fuelExchangeRate", "value": ")" + fuel + R"("}]})";
}

// A slider with the panel's binding, and a text under `name`.
std::string SliderObject(const std::string& name) {
    // The slider reports to "World/Panel" by a fixed path, so it works only inside a panel that
    // sits there. The children Count and Refill are reached by path from the panel's fields, so
    // their names must match those in Launch.
    return R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform"},
        {"type": "Slider", "wholeNumbers": true, "onValueChanged": [{"target": "World/Panel", "method": "OnSliderChanged"}]}],
        "children": [{"name": "Count", "components": [{"type": "Text"}]},
                     {"name": "Refill", "components": [{"type": "Text"}]}]})";
}

// A camp with one checkpoint, its stock, its panel and its help icon. SetUp only writes the
// assets; a test calls Launch to get a running camp, and may change an asset first. Accessors look
// their objects up on each call and so stay right over a second Launch, whereas a reference kept
// by a test does not.
class Checkpoint : public SourcesFixture {
protected:
    void SetUp() override {
        SourcesFixture::SetUp();
        WriteContent("assets/Kpp.json", R"({"type": "RequiredResourcesSO", "craftItem": "kpp",
            "additionalParamsList": [{"paramName": "Name", "value": "kpp"}]})");
        // 10 building material and 5 parts a level; a 20 s refill step, a tenth shorter a level.
        WriteContent("assets/Stock.json", R"({"type": "ResourceProducerSO", "recoveryTime": 20, "itemsList": [
            {"produceResourceType": "buildingMaterial", "produceCount": 1, "maxProduceCount": 10, "produceTime": 1},
            {"produceResourceType": "parts", "produceCount": 1, "maxProduceCount": 5, "produceTime": 1}],
            "additionalParamsList": [{"paramName": "recoveryTimeDecrement", "value": "0.1"}]})");
        WriteContent("assets/Goods.json", Rates("1.5", "1"));
        // The bench costs 4 parts and nothing else, the shortage that the bot is to buy against.
        WriteContent("assets/Bench.json", R"({"type": "RequiredResourcesSO", "craftItem": "workbench",
            "itemsList": [{"collectablesItemCount": {"resourceType": "parts", "count": 4}}]})");
        // The pile a sale puts on the ground is made from this template, and its SOData ties it to
        // the exchange rates above.
        WriteContent("templates/Goods.json",
                     R"({"components": [{"type": "CreatableResource", "SOData": "Goods",
            "producerType": "kpp"}]})");
    }

    // A fresh camp, or with `utc` the camp saved before, reloaded at that time.
    void Launch(int level = 2, std::optional<DateTime> utc = std::nullopt) {
        // The running engine is destroyed before the data folder is touched, so it cannot use the
        // files while they are removed or read again.
        engine_.reset();
        // Without a time the saved data is deleted and the camp starts new. With one the folder is
        // left alone, and the load below picks up what the last SaveData wrote.
        if (!utc)
            std::filesystem::remove_all(temp_.path() / "data");
        std::filesystem::create_directories(temp_.path() / "data");
        EngineOptions o;
        o.contentDir = content_;
        o.simulatedClock = true;
        o.simulatedStartUtc = utc ? utc : DateTime::FromParts(2026, 6, 1, 12, 0, 0, 0, DateTimeKind::Utc);
        // A fixed seed makes the engine's random choices repeat from one run to the next.
        o.seed = 1;
        engine_ = std::make_unique<Engine>(o);
        AddPlatformSystems(*engine_);
        AddCampInvariants(*engine_);
        // Set before LoadCamp, because a save is restored as part of the load and has to be found
        // by then.
        engine_->SetPersistentDataPath(temp_.path() / "data");
        const std::string panel = R"({"name": "Panel", "components": [{"type": "KPPUI",
            "bmSlider": "World/Panel/Bm", "pSlider": "World/Panel/P", "bmSliderText": "World/Panel/Bm/Count",
            "pSliderText": "World/Panel/P/Count", "recoveryTimeText": "World/Panel/Bm/Refill",
            "recoveryTimeText1": "World/Panel/P/Refill", "foodPriceText": "World/Panel/FoodPrice",
            "fuelPriceText": "World/Panel/FuelPrice", "titleText": "World/Panel/Title",
            "foodBuyBtn": "World/Panel/FoodBuy", "fuelBuyBtn": "World/Panel/FuelBuy"}], "children": [)" +
                                  SliderObject("Bm") + "," + SliderObject("P") + R"(,
            {"name": "FoodPrice", "components": [{"type": "Text"}]}, {"name": "FuelPrice", "components": [{"type": "Text"}]},
            {"name": "Title", "components": [{"type": "Text"}]},
            {"name": "FoodBuy", "components": [{"type": "Button", "onClick": [{"target": "World/Panel", "method": "OnClickFoodBuyBtn"}]}]},
            {"name": "FuelBuy", "components": [{"type": "Button"}]}]},
            {"name": "Icon", "components": [{"type": "KPPHelpIconUI", "kppResourceProducer": "Craft/Checkpoint/Stock",
                "bmBar": "World/Icon/Bar", "bmCountText": "World/Icon/Count"}], "children": [
                {"name": "Bar", "components": [{"type": "Image", "filled": true}]},
                {"name": "Count", "components": [{"type": "Text"}]}]})";
        // Pantry is added because the fixture's own store accepts neither food nor fuel, and a
        // sale needs somewhere to take its payment from. The level is put into the checkpoint
        // only; its stock takes its maximum from there, so level 2 gives 20 building material and
        // 10 parts.
        LoadCamp(
            panel, "{}", 1,
            R"(,{"name": "Pantry", "components": [{"type": "SimpleStorage", "SOData": "Store", "level": 1,
                    "resourceTypeList": ["food", "fuel"]}]},
                 {"name": "Checkpoint", "components": [{"type": "KPP", "id": "kpp", "level": )" +
                std::to_string(level) + R"(, "SOData": "Kpp", "kppResourceProducer": "Craft/Checkpoint/Stock",
                    "spawnPoint": "Craft/Checkpoint/Spawn", "salesman": "Craft/Checkpoint/Salesman"}],
                  "children": [{"name": "Stock", "components": [{"type": "KPPResourceProducer", "id": "kpp-stock",
                      "SOData": "Stock", "isEnable": true}]}, {"name": "Spawn"}, {"name": "Salesman"}]},
                 {"name": "Bench", "components": [{"type": "SimpleCraftItem", "id": "bench", "level": 0,
                    "SOData": "Bench"}]})");
        std::string error;
        // The pile's template is handed to the shared objects after the load, as the fixture's
        // scene does not name one. It must be in place before the first sale.
        SharedService<SharedObjects>()->kppProducerPrefab.tpl =
            engine_->assets().LoadTemplate("Goods", error);
        ASSERT_TRUE(SharedService<SharedObjects>()->kppProducerPrefab) << error;
        // The panel was already active during the load, so it is opened again to read prices and
        // stock from the finished scene.
        Reopen();
    }
    KPP& Kpp() { return *At<KPP>("Craft/Checkpoint"); }
    KPPResourceProducer& Stock() { return *At<KPPResourceProducer>("Craft/Checkpoint/Stock"); }
    SimpleStorage& Pantry() { return *At<SimpleStorage>("Craft/Pantry"); }
    KPPUI& Panel() { return *At<KPPUI>("World/Panel"); }
    std::string TextAt(const std::string& path) { return At<Text>(path)->text; }
    float Held(ResourceType type) { return Pantry().GetStorageFillingSpace(type); }
    // The player opens the panel again.
    void Reopen() {
        // Switched off first because activating an object that is already active changes nothing,
        // and the panel would not refresh.
        Panel().gameObject().SetActive(false);
        Panel().gameObject().SetActive(true);
    }
    // What was sold and has not been refilled yet. A type that was never sold has no entry and
    // counts as zero. The stock that remains is the maximum less this amount: 20 less 3 owed
    // leaves 17.
    float Owed(ResourceType type) {
        auto it = Stock().resourceGiven.find(type);
        return it == Stock().resourceGiven.end() ? 0.0f : it->second;
    }
    std::vector<CreatableResource*> Piles() {
        return engine_->scene().FindObjectsOfType<CreatableResource>();
    }
};

TEST_F(Checkpoint, PricesFollowTheExchangeRateRoundedUp) {
    struct Case {
        const char* food;
        const char* fuel;
        float goods;
        float foodPrice;
        float fuelPrice;
    };
    // Prices round up to whole units, but only for a real fraction. 0.1 has no exact binary form,
    // so its product with 30 can come out a hair above 3, and a bare ceiling would then charge 4.
    const Case cases[] = {
        {"1.5", "1", 5, 8, 5},    // 7.5 rounds up
        {"2", "0.5", 5, 10, 3},   // 2.5 rounds up
        {"0.1", "0.3", 30, 3, 9}, // 0.1 x 30 is 3, not 4
        {"1.5", "1", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.food);
        // Written before Launch, since the rates are read by the new engine when it loads the
        // asset.
        WriteContent("assets/Goods.json", Rates(c.food, c.fuel));
        Launch();
        EXPECT_FLOAT_EQ(Kpp().Price(c.goods, kFood), c.foodPrice);
        EXPECT_FLOAT_EQ(Kpp().Price(c.goods, kFuel), c.fuelPrice);
    }
}

TEST_F(Checkpoint, TheSlidersPriceAndButtonsFollowTheStockAndTheStorages) {
    Launch();
    // Seven is one short of the price of 8 reached below, so the food button sits just on the
    // wrong side of the limit.
    Pantry().ReceiveResource(kFood, 7, false);
    EXPECT_EQ(TextAt("World/Panel/Title"), "kpp") << "the asset's name, untranslated without a table";
    KPPUI& panel = Panel();
    EXPECT_FLOAT_EQ(panel.bmSlider->maxValue, 20) << "level 2 x 10";
    EXPECT_FLOAT_EQ(panel.pSlider->maxValue, 10);
    // 3 and 2 make 5 goods: 5 x 1.5 = 7.5 food, shown as 8, and 5 x 1 = 5 fuel. Each SetValue
    // calls the panel through the slider's binding, so the texts are right at once, without a
    // frame.
    panel.bmSlider->SetValue(3);
    panel.pSlider->SetValue(2);
    EXPECT_EQ(TextAt("World/Panel/Bm/Count"), "3/20");
    EXPECT_EQ(TextAt("World/Panel/FoodPrice"), "8");
    EXPECT_EQ(TextAt("World/Panel/FuelPrice"), "5");
    EXPECT_FALSE(panel.foodBuyBtn->IsInteractable()) << "7 food cannot pay 8";
    EXPECT_FALSE(panel.fuelBuyBtn->IsInteractable()) << "no fuel at all";
    Pantry().ReceiveResource(kFood, 1, false);
    // A change in a storage does not call the panel; it looks again during a frame, so one has to
    // run before the button can turn on.
    engine_->Frame(1.0 / 60);
    EXPECT_TRUE(panel.foodBuyBtn->IsInteractable()) << "the buttons follow the storages while open";
    // The slider itself holds the value to its maximum of 20.
    panel.bmSlider->SetValue(50);
    EXPECT_FLOAT_EQ(panel.bmSlider->value(), 20) << "never past the stock";
}

TEST_F(Checkpoint, ASaleIsBookedWholeAtOnceAndNeverPastTheStock) {
    Launch();
    Pantry().ReceiveResource(kFood, 100, false);
    KPP::Sale sale = Kpp().Trade(5, 2, kFood);
    ASSERT_TRUE(sale) << sale.why;
    // Level 2 starts with 20 building material and 10 parts, so 15 and 8 remain. The full amount
    // leaves the stock with the sale itself, although no survivor has fetched anything.
    EXPECT_FLOAT_EQ(Stock().GetRemainResourceCount(kBm), 15) << "at once, not a trip's amount later";
    EXPECT_FLOAT_EQ(Stock().GetRemainResourceCount(kParts), 8);
    EXPECT_FLOAT_EQ(Held(kFood), 100 - 11) << "7 x 1.5 = 10.5, rounded up";
    // The goods lie in one pile holding both types, placed under the checkpoint's spawn point.
    ASSERT_EQ(Piles().size(), 1u);
    EXPECT_FLOAT_EQ(Piles()[0]->GetRemainResourceCount(kBm), 5);
    EXPECT_FLOAT_EQ(Piles()[0]->GetRemainResourceCount(kParts), 2);
    EXPECT_EQ(Piles()[0]->gameObject().parent(), engine_->scene().FindByPath("Craft/Checkpoint/Spawn"));

    // More than the stock holds: the sale is cut to it, and only that is paid.
    sale = Kpp().Trade(100, 100, kFood);
    ASSERT_TRUE(sale) << sale.why;
    EXPECT_FLOAT_EQ(sale.buildingMaterial, 15);
    EXPECT_FLOAT_EQ(sale.parts, 8);
    EXPECT_FLOAT_EQ(sale.price, 35) << "23 x 1.5 = 34.5";
    EXPECT_FLOAT_EQ(Stock().GetRemainResourceCount(kBm), 0);
    EXPECT_FLOAT_EQ(Stock().GetRemainResourceCount(kParts), 0);

    // Taken before the attempt, so the check compares the balance itself and does not depend on
    // the sums of the sales above.
    const float food = Held(kFood);
    sale = Kpp().Trade(1, 0, kFood);
    EXPECT_FALSE(sale) << "sold out";
    EXPECT_FLOAT_EQ(Held(kFood), food) << "nothing paid for nothing";
    EXPECT_FLOAT_EQ(Stock().GetRemainResourceCount(kBm), 0) << "never below zero";

    // Cannot pay: nothing booked.
    Launch(1);
    sale = Kpp().Trade(1, 0, kFuel);
    EXPECT_FALSE(sale);
    EXPECT_FLOAT_EQ(Owed(kBm), 0);
}

TEST_F(Checkpoint, ASoldOutStockShowsZeroesAndTurnsTheButtonsOff) {
    Launch();
    Pantry().ReceiveResource(kFood, 100, false);
    Pantry().ReceiveResource(kFuel, 100, false);
    // Takes the whole stock of 20 and 10 for 30 fuel. That leaves 100 food and 70 fuel, so the
    // buttons below are off for want of goods and not of money.
    ASSERT_TRUE(Kpp().Trade(20, 10, kFuel));
    // The sale was made on the checkpoint directly, so the panel is opened again to take up the
    // empty stock.
    Reopen();
    KPPUI& panel = Panel();
    EXPECT_FLOAT_EQ(panel.bmSlider->maxValue, 0);
    // With a maximum of 0 the range of the slider is empty, and its position must come out as 0
    // instead of 0 divided by 0.
    EXPECT_FLOAT_EQ(panel.bmSlider->normalizedValue(), 0);
    EXPECT_EQ(TextAt("World/Panel/Bm/Count"), "0/0");
    EXPECT_EQ(TextAt("World/Panel/P/Count"), "0/0");
    EXPECT_EQ(TextAt("World/Panel/FoodPrice"), "0");
    EXPECT_FALSE(panel.foodBuyBtn->IsInteractable());
    EXPECT_FALSE(panel.fuelBuyBtn->IsInteractable());
    // Calls the handler directly, past the disabled button, to show that it refuses by itself. The
    // one pile is from the sale above.
    panel.OnClickFoodBuyBtn();
    EXPECT_EQ(Piles().size(), 1u) << "the button does nothing";

    // A checkpoint whose stock has no maximum (level 0): the icon shows an empty bar, not NaN.
    Launch(0);
    // Level 0 x 10 gives a maximum of 0. The icon works out its bar during a frame, so one has to
    // run before the fill is read.
    engine_->Frame(1.0 / 60);
    const float fill = At<Image>("World/Icon/Bar")->fillAmount;
    EXPECT_FALSE(std::isnan(fill));
    EXPECT_FLOAT_EQ(fill, 0);
    EXPECT_EQ(TextAt("World/Icon/Count"), "0/0");
    EXPECT_FALSE(Kpp().salesman->activeSelf()) << "no salesman while the checkpoint is not open";
}

TEST_F(Checkpoint, TheStockRefillsAtItsPaceAcrossASaveAndAReloadWithTheClockMoved) {
    Launch();
    Pantry().ReceiveResource(kFood, 100, false);
    // Leaves 3 building material and 1 part owed, so the two types finish refilling at different
    // steps.
    ASSERT_TRUE(Kpp().Trade(3, 1, kFood));
    EXPECT_FLOAT_EQ(Stock().recoveryTime, 16) << "20 - 20 x 0.1 x level 2";
    // One unit in 16 seconds is 0.0625 a second, shown with two decimals.
    EXPECT_EQ(TextAt("World/Panel/Bm/Refill"), "+0.06/sec");
    EXPECT_TRUE(At<Text>("World/Panel/P/Refill")->gameObject().activeSelf());
    // 15.9 seconds end just before the first step and the next 0.2 pass it. A step gives back one
    // unit of each type owed: building material goes from 3 to 2 and parts from 1 to 0.
    engine_->Advance(15.9);
    EXPECT_FLOAT_EQ(Owed(kBm), 3);
    engine_->Advance(0.2);
    EXPECT_FLOAT_EQ(Owed(kBm), 2);
    EXPECT_FLOAT_EQ(Owed(kParts), 0);
    EXPECT_FALSE(At<Text>("World/Panel/P/Refill")->gameObject().activeSelf()) << "no parts owed";
    // Saved just after a step, with 2 building material owed and the refill still running.
    At<SavingManager>("Saver")->SaveData(true);
    ASSERT_TRUE(std::filesystem::exists(temp_.path() / "data" / "SavedData")) << log_.Text();

    // A day later by the clock: the refill goes on from the load at the same pace.
    Launch(2, DateTime::FromParts(2026, 6, 2, 12, 0, 0, 0, DateTimeKind::Utc));
    // A day holds 5400 steps of 16 seconds, so a refill counted by the clock would have cleared
    // the debt. It stays at 2 because time away from the game does not count.
    EXPECT_FLOAT_EQ(Owed(kBm), 2) << "what was owed is kept, not forgiven by the clock";
    EXPECT_TRUE(Stock().isInRecovery);
    // Slightly more than one step each time. The second brings the debt to 0, which also ends the
    // recovery and leaves the stock at its full 20.
    engine_->Advance(16.1);
    EXPECT_FLOAT_EQ(Owed(kBm), 1);
    engine_->Advance(16.1);
    EXPECT_FLOAT_EQ(Owed(kBm), 0);
    EXPECT_FALSE(Stock().isInRecovery);
    EXPECT_FLOAT_EQ(Stock().GetRemainResourceCount(kBm), 20);
}

TEST_F(Checkpoint, TheBotBuysWhatAloneKeepsItsNextCraftFromStarting) {
    Launch();
    TradePolicy bot(5);
    EXPECT_EQ(bot.Trade(), "") << "no food or fuel to pay with";
    // Fuel alone is enough to pay with. The bench lacks 4 parts, so the bot buys those 4 and no
    // building material, for 4 x 1 = 4 of the 10 fuel.
    Pantry().ReceiveResource(kFuel, 10, false);
    EXPECT_EQ(bot.Trade(), "trade 0 buildingMaterial and 4 parts for 4 fuel (for Bench)");
    EXPECT_FLOAT_EQ(Held(kFuel), 6);
    // The bench still cannot be paid, as its parts are in the pile and not in a storage. The bot
    // must count goods already bought, or it would buy the same 4 again on each call.
    EXPECT_EQ(bot.Trade(), "") << "the goods bought lie on the ground still";
    // Plenty of food rules out a lack of payment as the reason for the empty answers that follow.
    Pantry().ReceiveResource(kFood, 100, false);
    // The test survivor carries nothing, so the delivery is done by hand: the 4 parts are taken
    // from the pile one at a time and then booked into the store. Both halves are needed, or the
    // parts would be counted twice or not at all.
    for (CreatableResource* pile : Piles())
        for (int take = 0; take < 4; ++take)
            pile->GetResource(kParts, 1, nullptr, nullptr);
    At<SimpleStorage>("Craft/Store")->ReceiveResource(kParts, 4, false);
    engine_->Advance(0.5);
    EXPECT_EQ(bot.Trade(), "") << "the bench can be paid now";
}

} // namespace
} // namespace rh::test
