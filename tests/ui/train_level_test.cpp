// The escape train on a small yard (tests/fixtures/content/train): the shipped train and panel templates
// with cheap, quick prices, a stocked storage and three survivors. Cars are built through the train panel,
// loads go through the loading panel and the survivors, parts arrive in the train storage.
#include "FirstLevelTest.h"
#include "core/ICampSaver.h"
#include "core/world/Main.h"
#include "economy/AbstractStorage.h"
#include "economy/ItemImprovement.h"
#include "economy/TrainFillCraftItem.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "ui/HowToUploadPanelUI.h"
#include "ui/UI.h"

#include "../TestCaseNames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace rh::test {
namespace {

namespace fs = std::filesystem;

// Ends in a slash: callers append an entry's name and then the part of it they want.
constexpr const char* kCars = "Canvas/TrainPanel/Window/Cars/";
constexpr const char* kEndPanel = "Canvas/EndGamePanel";

// The eight pieces of a whole train: three cars, two loads and three kinds of parts. A load goes
// through the entry of its car, so FuelCar must come before FuelLoad and HouseCar before FoodLoad
// in any order a test uses.
enum class Piece { Truck, FuelCar, FuelLoad, HouseCar, FoodLoad, Wheels, Tank, Accumulator };

const char* NameOf(Piece p) {
    switch (p) {
    case Piece::Truck:
        return "Truck";
    case Piece::FuelCar:
        return "FuelCar";
    case Piece::FuelLoad:
        return "FuelLoad";
    case Piece::HouseCar:
        return "HouseCar";
    case Piece::FoodLoad:
        return "FoodLoad";
    case Piece::Wheels:
        return "Wheels";
    case Piece::Tank:
        return "Tank";
    case Piece::Accumulator:
        return "Accumulator";
    }
    // Reached only by a value outside the enumeration, since each named piece returns above.
    return "?";
}

// Fixture that plays on a private copy of the content in the temporary folder. Configure puts the
// copy together before the level starts, SetUp fills the stock, and the helpers then build the
// train piece by piece through the panels or straight into its storage.
class TrainYard : public FirstLevelTest {
protected:
    // The order of the copies decides which file wins: shipped content first, the yard's files
    // over it, and WriteAssets last. Everything lands in the temporary folder, so a case can
    // change prices without touching the shipped files.
    void Configure(RunOptions& o) override {
        const fs::path content = temp_ / "content";
        fs::create_directories(content);
        // The shipped templates, assets and texts, with the yard's scene and its cheap prices on top.
        for (const char* folder : {"templates", "assets", "localisation"})
            fs::copy(fs::path(RH_DEFAULT_CONTENT_DIR) / folder, content / folder,
                     fs::copy_options::recursive);
        // The yard replaces files the first copy has already written. Without overwrite_existing
        // the copy would fail on the first file that exists in both.
        fs::copy(fs::path(RH_TEST_FIXTURES) / "content/train", content,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        WriteAssets(content / "assets");
        o.contentDir = content;
        o.scene = "TrainYard";
    }
    // A case may change the yard's prices before the level starts.
    virtual void WriteAssets(const fs::path&) {}

    void SetUp() override {
        FirstLevelTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so the failure has to
        // be asked for here before the scene is used.
        if (HasFatalFailure())
            return;
        StockUp();
    }
    void StockUp() {
        AbstractStorage* stock = Comp<AbstractStorage>("Craft/Stock");
        ASSERT_NE(stock, nullptr);
        // Sixty of each covers the yard's cheap prices. Fuel is given apart from the rest because
        // its amount is a member.
        for (ResourceType t : {ResourceType::buildingMaterial, ResourceType::parts, ResourceType::food})
            GiveStock(*stock, t, 60);
        GiveStock(*stock, ResourceType::fuel, fuel_);
    }

    Main& main() { return *SharedService<Main>(); }
    UI& hub() { return *SharedService<UI>(); }
    ItemImprovement& Item(ResourceType t) {
        ItemImprovement* item = main().GetCraftItemImprovement(t);
        EXPECT_NE(item, nullptr) << EnumName(t);
        return *item;
    }
    // Found by asking which storage takes wheels. The fuel tank and the accumulator are put into
    // the same one.
    AbstractStorage& TrainStorage() { return *main().GetStorageWithThisResource(ResourceType::trainWheel); }
    // Asks for activeInHierarchy, so a panel under a hidden parent does not count as shown, and
    // neither does one that is not in the scene.
    bool EndPanelShown() {
        GameObject* o = Obj(kEndPanel);
        return o && o->activeInHierarchy();
    }
    // A missing label gives a text with its path, so a failed comparison says which label was not
    // found instead of crashing.
    std::string Label(const std::string& path) {
        auto* t = Comp<Text>(path);
        return t ? t->text : "<no label at " + path + ">";
    }
    // Plays on until `done` holds, a second at a time, for at most `seconds`.
    template <class F> bool PlayUntil(F done, int seconds = 120) {
        for (int i = 0; i < seconds && !done(); ++i)
            if (!Run("advance 1"))
                return false;
        // Asked once more after the last step, so a condition that becomes true in the final
        // second still counts.
        return done();
    }
    void OpenTrainPanel() {
        ASSERT_TRUE(Run("click Canvas/TrainButton")) << err.str();
        ASSERT_TRUE(Run("advance 0.3")); // the parts panel refreshes 0.2 s after it opens
    }
    // The panel closes by itself when a craft or a load starts; a case that only looked closes it.
    void CloseTrainPanel() {
        // Does nothing when the panel is already closed, so it can follow any piece, including the
        // parts, which never open it.
        GameObject* panel = Obj("Canvas/TrainPanel");
        if (panel && panel->activeSelf()) {
            ASSERT_TRUE(Run("click Canvas/TrainPanel/Window/CloseButton")) << err.str();
        }
    }
    void BuildCar(const std::string& entry, ResourceType car) {
        OpenTrainPanel();
        ASSERT_TRUE(Run("click " + std::string(kCars) + entry + "/CraftButton")) << err.str();
        // The car must be both enabled and out of its improvement before the wait ends. On a
        // timeout the message carries the output of the "camp" command, which is run only when the
        // assertion fails.
        ASSERT_TRUE(PlayUntil([&] { return Item(car).IsEnable() && !Item(car).isInImproveProgress; }))
            << EnumName(car) << " was not built: " << (Run("camp") ? out.str() : err.str());
    }
    // Through the train panel's load button and the loading panel, all that the load still needs.
    void Load(const std::string& entry, ResourceType fill, const char* slider, float amount = -1) {
        OpenTrainPanel();
        ASSERT_TRUE(Run("click " + std::string(kCars) + entry + "/UploadButton")) << err.str();
        auto* s = Comp<Slider>(std::string("Canvas/HowToUploadPanel/Window/") + slider);
        ASSERT_NE(s, nullptr);
        // A negative amount, the default, takes the slider's maximum. Passing 5 loads just 5.
        s->SetValue(amount < 0 ? s->maxValue : amount);
        ASSERT_TRUE(Run("click Canvas/HowToUploadPanel/Window/OkBtn")) << err.str();
        ItemImprovement& item = Item(fill);
        // Waits for the item to fall idle, not to become full, so a partial load ends the wait as
        // well. Callers check the amount or the level themselves.
        ASSERT_TRUE(PlayUntil([&] { return !item.isInImproveProgress && !item.craftTimer.isTimerActive(); }))
            << EnumName(fill) << " was not loaded";
    }
    // Cars and loads take the player's way through the panels and play on until they are done.
    // Parts go straight into the train storage with no time played, in the full number needed: 14
    // wheels, one tank and one accumulator.
    void Do(Piece p) {
        switch (p) {
        case Piece::Truck:
            return BuildCar("HeadTruckEntry", ResourceType::trainHeadTruck);
        case Piece::FuelCar:
            return BuildCar("FuelTrailerEntry", ResourceType::trainTrailerFuel);
        case Piece::HouseCar:
            return BuildCar("HouseTrailerEntry", ResourceType::trainTrailerHouse);
        case Piece::FuelLoad:
            return Load("FuelTrailerEntry", ResourceType::trainFillFuel, "FuelSlider");
        case Piece::FoodLoad:
            return Load("HouseTrailerEntry", ResourceType::trainFillFood, "FoodSlider");
        case Piece::Wheels:
            return GiveStock(TrainStorage(), ResourceType::trainWheel, 14);
        case Piece::Tank:
            return GiveStock(TrainStorage(), ResourceType::trainFuelTank, 1);
        case Piece::Accumulator:
            return GiveStock(TrainStorage(), ResourceType::trainAccumulator, 1);
        }
    }
    // Every piece but the listed ones, the quickest way: the level is not what these cases look at.
    void EverythingBut(std::vector<Piece> left) {
        // This fixed order puts both cars before the loads that need them. An empty list of
        // exceptions completes the whole train.
        for (Piece p : {Piece::Truck, Piece::FuelCar, Piece::HouseCar, Piece::FuelLoad, Piece::FoodLoad,
                        Piece::Wheels, Piece::Tank, Piece::Accumulator})
            if (std::find(left.begin(), left.end(), p) == left.end()) {
                Do(p);
                // A failed ASSERT inside Do returns only from the helper it stands in, so the loop
                // has to stop itself.
                if (HasFatalFailure())
                    return;
                CloseTrainPanel();
            }
    }
    // Read once, while SetUp stocks the yard; a later change has no effect.
    float fuel_ = 60;
};

// --- the level ends whatever piece comes last -------------------------------------------------------

struct OrderCase {
    // NamedBy turns this into the name of the test case.
    const char* name;
    // TrainOrders plays the whole list. TrainReload uses just the first entry, as the piece to
    // leave for last.
    std::vector<Piece> order;
};

class TrainOrders : public TrainYard, public ::testing::WithParamInterface<OrderCase> {};

// The panel must be absent before each piece, not only at the start, so a level that ends one
// piece too early fails with the name of the piece that was still to come.
TEST_P(TrainOrders, TheLevelCompletePanelShowsWhenTheLastPieceIsDone) {
    const auto& order = GetParam().order;
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_FALSE(EndPanelShown()) << "shown before " << NameOf(order[i]);
        Do(order[i]);
        ASSERT_FALSE(HasFatalFailure()) << NameOf(order[i]);
        CloseTrainPanel();
    }
    // A moment is played before the look, so the panel need not appear in the very step that
    // finished the last piece.
    ASSERT_TRUE(Run("advance 0.1"));
    EXPECT_TRUE(EndPanelShown()) << "after " << NameOf(order.back()) << " came last";
    EXPECT_TRUE(hub().TrainMissing().empty());
}

// The rows end in turn on a part, a car, a load and the wheels, as each kind is completed along a
// different route. In each row a car stands before its load.
INSTANTIATE_TEST_SUITE_P(
    Table, TrainOrders,
    ::testing::Values(OrderCase{"parts last",
                                {Piece::Truck, Piece::FuelCar, Piece::FuelLoad, Piece::HouseCar,
                                 Piece::FoodLoad, Piece::Wheels, Piece::Tank, Piece::Accumulator}},
                      OrderCase{"engine truck last",
                                {Piece::Wheels, Piece::Tank, Piece::Accumulator, Piece::FuelCar,
                                 Piece::FuelLoad, Piece::HouseCar, Piece::FoodLoad, Piece::Truck}},
                      OrderCase{"fuel load last",
                                {Piece::HouseCar, Piece::FoodLoad, Piece::Accumulator, Piece::Truck,
                                 Piece::Wheels, Piece::FuelCar, Piece::Tank, Piece::FuelLoad}},
                      OrderCase{"wheels last",
                                {Piece::FuelCar, Piece::HouseCar, Piece::Tank, Piece::FoodLoad, Piece::Truck,
                                 Piece::FuelLoad, Piece::Accumulator, Piece::Wheels}}),
    NamedBy<&OrderCase::name>());

// --- a save just before the last piece -----------------------------------------------------------------

class TrainReload : public TrainYard, public ::testing::WithParamInterface<OrderCase> {};

// Builds everything else, saves, loads, and then finishes the train in the loaded level. The end
// must come from the restored state together with the one new piece.
TEST_P(TrainReload, TheLevelStillEndsAfterALoadBeforeTheLastPiece) {
    const Piece last = GetParam().order.front();
    EverythingBut({last});
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_FALSE(EndPanelShown());
    ASSERT_TRUE(Run("save")) << err.str();
    ASSERT_TRUE(Run("load")) << err.str();
    ASSERT_TRUE(Run("advance 0.5"));
    // There are two fill items, fuel and food, so the list may hold two at most. Loads added a
    // second time by the loading would push it past that.
    EXPECT_TRUE(hub().trainFillList.size() <= 2);
    EXPECT_FALSE(EndPanelShown());
    // Do looks up its items and storages anew on each call, so it carries no pointer over from
    // before the load.
    Do(last);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Run("advance 0.1"));
    EXPECT_TRUE(EndPanelShown()) << NameOf(last) << " came last, after the load";
}

INSTANTIATE_TEST_SUITE_P(Table, TrainReload,
                         ::testing::Values(OrderCase{"food load", {Piece::FoodLoad}},
                                           OrderCase{"engine truck", {Piece::Truck}},
                                           OrderCase{"accumulator", {Piece::Accumulator}}),
                         NamedBy<&OrderCase::name>());

// Here no piece arrives after the load, so the panel has to come from the loading itself and not
// from a delivery.
TEST_F(TrainYard, ALevelLoadedWithTheTrainWholeShowsThePanelAtOnce) {
    EverythingBut({});
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Run("advance 0.1"));
    ASSERT_TRUE(EndPanelShown());
    ASSERT_TRUE(Run("save")) << err.str();
    ASSERT_TRUE(Run("load")) << err.str();
    ASSERT_TRUE(Run("advance 0.1"));
    EXPECT_TRUE(EndPanelShown());
    EXPECT_EQ(hub().trainFillList.size(), 2u) << "the full loads are listed again from their stock";
}

// --- a load past its need -------------------------------------------------------------------------------

TEST_F(TrainYard, AnOverfilledLoadKeepsItsLevelAndCounts) {
    EverythingBut({Piece::FuelLoad});
    ASSERT_FALSE(HasFatalFailure());
    // The cast to a reference throws if the item is of another type, so a wrong setup stops the
    // test here.
    auto& fuel = dynamic_cast<TrainFillCraftItem&>(Item(ResourceType::trainFillFuel));
    // Two loads queued before either arrived: together they bring 15 of the 10 the car needs.
    for (float amount : {8.0f, 7.0f}) {
        auto need = std::make_shared<NeedResource>();
        need->collectablesItemCount->resourceType = ResourceType::fuel;
        need->collectablesItemCount->count = amount;
        hub().CraftItem1(&fuel, &fuel.gameObject(), {need});
    }
    // Being idle is not enough, as the item could be idle between the two loads. The wait also
    // asks for the full 8 + 7 = 15.
    ASSERT_TRUE(PlayUntil([&] {
        return fuel.GetAlreadyCollectedResource(ResourceType::fuel) >= 15 && !fuel.isInImproveProgress &&
               !fuel.craftTimer.isTimerActive();
    }));
    EXPECT_GE(fuel.level, 1) << "an overfilled load stays loaded";
    EXPECT_TRUE(fuel.IsFull());
    ASSERT_TRUE(Run("advance 0.1"));
    EXPECT_TRUE(EndPanelShown());
}

// Five of the ten fuel are loaded. They stay counted in the item, but the level is 0 and the load
// is not in the list of full ones.
TEST_F(TrainYard, APartialLoadFallsBackToLevelZero) {
    Do(Piece::FuelCar);
    ASSERT_FALSE(HasFatalFailure());
    Load("FuelTrailerEntry", ResourceType::trainFillFuel, "FuelSlider", 5);
    ASSERT_FALSE(HasFatalFailure());
    ItemImprovement& fuel = Item(ResourceType::trainFillFuel);
    EXPECT_EQ(fuel.GetAlreadyCollectedResource(ResourceType::fuel), 5);
    EXPECT_EQ(fuel.level, 0);
    EXPECT_TRUE(hub().trainFillList.empty());
}

// --- the check run when a load becomes full -------------------------------------------------------------

TEST_F(TrainYard, ThirteenOfFourteenWheelsShowNothing) {
    EverythingBut({Piece::Wheels});
    ASSERT_FALSE(HasFatalFailure());
    GiveStock(TrainStorage(), ResourceType::trainWheel, 13);
    // The check is run by hand to show that it finds the train incomplete. The single entry in the
    // missing list proves that everything except the last wheel is in place.
    hub().CheckTrainFillings();
    EXPECT_FALSE(EndPanelShown());
    EXPECT_EQ(hub().TrainMissing(), std::vector<std::string>{"trainWheel 13/14"});
    // No check is called and no time is played after this wheel, so the delivery alone has to
    // bring up the panel.
    GiveStock(TrainStorage(), ResourceType::trainWheel, 1);
    EXPECT_TRUE(EndPanelShown()) << "the fourteenth wheel is a delivery to the train storage";
}

// --- the panels ------------------------------------------------------------------------------------------

TEST_F(TrainYard, ABuiltCarShowsDoneAndHidesItsCraftButton) {
    Do(Piece::Truck);
    ASSERT_FALSE(HasFatalFailure());
    OpenTrainPanel();
    const std::string entry = std::string(kCars) + "HeadTruckEntry/";
    // The label can be read although its button is hidden, since the lookup finds inactive objects
    // too.
    EXPECT_EQ(Label(entry + "CraftButton/Label"), "DONE");
    EXPECT_FALSE(Obj(entry + "CraftButton")->activeSelf());
    EXPECT_EQ(Label("Canvas/TrainPanelMini/HeadTruck/Status"), "Built");
}

TEST_F(TrainYard, TheWheelCountReadsStoredOverNeeded) {
    OpenTrainPanel();
    EXPECT_FALSE(Obj("Canvas/TrainPanel/Window/Parts/Wheel")->activeSelf());
    // The panel is already open and no time is played, so the row must appear and update from the
    // delivery itself. The tank's row stays hidden because none is stored.
    GiveStock(TrainStorage(), ResourceType::trainWheel, 9);
    EXPECT_TRUE(Obj("Canvas/TrainPanel/Window/Parts/Wheel")->activeSelf());
    EXPECT_EQ(Label("Canvas/TrainPanel/Window/Parts/Wheel/Count"), "9/14");
    EXPECT_FALSE(Obj("Canvas/TrainPanel/Window/Parts/FuelTank")->activeSelf());
}

// The engine truck's asset also prices fuel from its next level on; the panel shows only this level's
// prices, and the craft is offered as soon as those are stored.
TEST_F(TrainYard, TheCraftButtonTestsOnlyThePricesItShows) {
    OpenTrainPanel();
    const std::string entry = std::string(kCars) + "HeadTruckEntry/";
    EXPECT_FALSE(Obj(entry + "Prices/Fuel")->activeSelf());
    EXPECT_TRUE(Obj(entry + "Prices/BuildingMaterial")->activeSelf());
    // The yard stocks 60 fuel, so 100 is not to be had. A button that also tested a fuel price
    // that high would be disabled here.
    ASSERT_FALSE(main().HaveAnyStorageThisResource(ResourceType::fuel, 100));
    EXPECT_TRUE(Comp<Button>(entry + "CraftButton")->IsInteractable());
}

// Replaces the yard's food price by one of 100, more than the 60 in stock, which is why the test
// gives food to the load directly.
class TrainPanelLoad : public TrainYard {
protected:
    // A food load of 100, so that its bar reads in tenths.
    void WriteAssets(const fs::path& assets) override {
        std::ofstream(assets / "TrainFillFood.json") << R"({"type": "RequiredResourcesSO",
            "craftItem": "trainFillFood", "craftParams": {"craftTime": 0.5},
            "itemsList": [{"collectablesItemCount": {"resourceType": "food", "count": 100}}]})";
    }
};

TEST_F(TrainPanelLoad, TheLoadBarShowsTheShareLoadedAndItsCount) {
    Do(Piece::HouseCar);
    ASSERT_FALSE(HasFatalFailure());
    GiveStock(Item(ResourceType::trainFillFood), ResourceType::food, 60);
    OpenTrainPanel();
    const std::string entry = std::string(kCars) + "HouseTrailerEntry/";
    // 60 of 100 fills the bar to 0.6. The 40 given further down make it exactly 100, which turns
    // the label to DONE and hides the button.
    EXPECT_FLOAT_EQ(Comp<Image>(entry + "Bar/Fill")->fillAmount, 0.6f);
    EXPECT_EQ(Label(entry + "Bar/Text"), "60/100");
    EXPECT_TRUE(Obj(entry + "UploadButton")->activeSelf());
    EXPECT_EQ(Label("Canvas/TrainPanelMini/HouseTrailer/BarAndIcon/Bar/Text"), "60/100");
    GiveStock(Item(ResourceType::trainFillFood), ResourceType::food, 40);
    EXPECT_EQ(Label(entry + "UploadButton/Label"), "DONE");
    EXPECT_FALSE(Obj(entry + "UploadButton")->activeSelf());
}

// --- the level-complete button ---------------------------------------------------------------------------

TEST_F(TrainYard, EndLevelSaysWhatTheTrainLacks) {
    // The command is refused and lists what is missing on the error output. The "train" command
    // succeeds and reports on the normal output, so the two are read from different streams.
    EXPECT_FALSE(Run("end-level"));
    EXPECT_NE(err.str().find("trainHeadTruck not built"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("trainWheel 0/14"), std::string::npos) << err.str();
    ASSERT_TRUE(Run("train"));
    EXPECT_NE(out.str().find("trainFillFuel: fuel 0/10, needs 10"), std::string::npos) << out.str();
}

TEST_F(TrainYard, InTheFirstLevelTheButtonEndsTheLevel) {
    // The yard is the build's only level: its end starts it again, afresh.
    std::string yard;
    {
        std::ifstream in(temp_ / "content/scenes/TrainYard.json");
        yard.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Eleven characters are the nine letters of the name and its two quotes. Only the first match,
    // the scene's own name, is replaced; if there were none, replace would throw.
    yard.replace(yard.find("\"TrainYard\""), 11, "\"Scene_0\"");
    std::ofstream(temp_ / "content/scenes/Scene_0.json") << yard;
    EverythingBut({});
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(EndPanelShown());
    ASSERT_TRUE(Run("end-level")) << err.str();
    // The button is disabled once pressed, so the level cannot be ended twice while the next scene
    // loads.
    EXPECT_FALSE(Comp<Button>(std::string(kEndPanel) + "/Window/ContinueButton")->IsInteractable());
    ASSERT_NE(main().nextSceneLoad(), nullptr) << "the level ended";
    // The scene load needs time to finish. Until then the old level would still answer the checks
    // below.
    ASSERT_TRUE(Run("advance 2"));
    EXPECT_EQ(runner->engine().scene().name(), "Scene_0");
    EXPECT_FALSE(Item(ResourceType::trainHeadTruck).IsEnable()) << "the next level starts with no train";
    EXPECT_FALSE(EndPanelShown());
}

TEST_F(TrainYard, InALaterLevelTheButtonGrantsThePresentOnce) {
    // Set after the level has started, which is early enough because the index matters only when
    // the level ends.
    runner->engine().preferences().SetInt("sceneIndex", 1);
    EverythingBut({});
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(EndPanelShown());
    AbstractStorage* stock = Comp<AbstractStorage>("Craft/Stock");
    // Taken after the train is complete, because building the cars spends this material.
    const float before = stock->GetStorageFillingSpace(ResourceType::buildingMaterial);
    ASSERT_TRUE(Run("end-level")) << err.str();
    EXPECT_FALSE(EndPanelShown());
    EXPECT_EQ(stock->GetStorageFillingSpace(ResourceType::buildingMaterial), before + 100);
    EXPECT_EQ(main().GetCampSaver()->GetFinishedSceneIndex(), 1);
    // The train is still whole, so only the record of the finished level can keep the panel away.
    hub().CheckEndLevel();
    EXPECT_FALSE(EndPanelShown()) << "a finished level does not ask again";
    EXPECT_FALSE(Run("end-level"));
    EXPECT_NE(err.str().find("finished already"), std::string::npos) << err.str();
}

// The level-complete button of a level with a later one goes on to it; the last level grants its present
// instead. The yard stands in for each level scene of a build of `levels`.
struct ButtonCase {
    const char* what;
    // The build gets the scenes Scene_0 up to Scene_ followed by levels - 1.
    int levels;
    // The index of the level being played, written to the sceneIndex preference before the train
    // is built.
    int playing;
    int next; // -1: the present is granted, no level ends
};

class TrainYardInABuild : public TrainYard, public ::testing::WithParamInterface<ButtonCase> {
protected:
    // The base runs first, since it creates the content folder and the scene copied here. The
    // level started is still TrainYard; the numbered copies only make the later levels exist.
    void Configure(RunOptions& o) override {
        TrainYard::Configure(o);
        for (int i = 0; i < GetParam().levels; ++i)
            fs::copy_file(o.contentDir / "scenes/TrainYard.json",
                          o.contentDir / ("scenes/Scene_" + std::to_string(i) + ".json"));
    }
};

TEST_P(TrainYardInABuild, TheButtonGoesOnToTheNextLevelWhileThereIsOne) {
    const ButtonCase& c = GetParam();
    runner->engine().preferences().SetInt("sceneIndex", c.playing);
    EverythingBut({});
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(EndPanelShown());
    AbstractStorage* stock = Comp<AbstractStorage>("Craft/Stock");
    const float before = stock->GetStorageFillingSpace(ResourceType::buildingMaterial);
    ASSERT_TRUE(Run("end-level")) << err.str();
    // The two outcomes exclude each other: either the next scene is loading, the index has moved
    // on and the stock is unchanged, or the level stays, is recorded as finished and gains 100
    // material.
    if (c.next >= 0) {
        EXPECT_NE(main().nextSceneLoad(), nullptr) << "the level ended";
        EXPECT_EQ(runner->engine().preferences().GetInt("sceneIndex", -1), c.next);
        EXPECT_EQ(stock->GetStorageFillingSpace(ResourceType::buildingMaterial), before) << "no present";
    } else {
        EXPECT_EQ(main().nextSceneLoad(), nullptr) << "the last level stays";
        EXPECT_EQ(main().GetCampSaver()->GetFinishedSceneIndex(), c.playing);
        EXPECT_EQ(stock->GetStorageFillingSpace(ResourceType::buildingMaterial), before + 100);
        EXPECT_FALSE(EndPanelShown());
    }
}

// The last level of several grants the present, but a lone level 0 starts itself again, so its
// next index is 0 and not -1.
INSTANTIATE_TEST_SUITE_P(Table, TrainYardInABuild,
                         ::testing::Values(ButtonCase{"the first of three", 3, 0, 1},
                                           ButtonCase{"the second of three", 3, 1, 2},
                                           ButtonCase{"the third of three", 3, 2, -1},
                                           ButtonCase{"the second of two", 2, 1, -1},
                                           ButtonCase{"a lone level", 1, 0, 0}),
                         NamedBy<&ButtonCase::what>());

TEST_F(TrainYard, ThePresentLeavesRoomForTheLoadsSurvivorsAreBringing) {
    runner->engine().preferences().SetInt("sceneIndex", 1);
    EverythingBut({});
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(EndPanelShown());
    AbstractStorage* stock = Comp<AbstractStorage>("Craft/Stock");
    const float before = stock->GetStorageFillingSpace(ResourceType::buildingMaterial);
    const float room = stock->GetStorageFreeSpace(ResourceType::buildingMaterial);
    // Guarantees that the amount reserved next, the room less 30, is above zero.
    ASSERT_GT(room, 30.0f);
    // Loads on their way fill all but 30 of the room: the present's 100 must not push the stock past it.
    stock->AddInProcessCollectingResourceCount(ResourceType::buildingMaterial, room - 30);
    ASSERT_TRUE(Run("end-level")) << err.str();
    // With a room of 200, for example, 170 are reserved and 30 stay free, so only 30 of the
    // present's 100 are stored.
    EXPECT_EQ(stock->GetStorageFillingSpace(ResourceType::buildingMaterial), before + 30);
}

} // namespace
} // namespace rh::test
