// Runner commands about the level's goal: what the escape train still lacks, and the level-complete
// button.
#include "app/runner/TrainCommands.h"

#include "app/runner/Runner.h"
#include "core/ICampSaver.h"
#include "core/config/IScriptableObjectData.h"
#include "core/world/Main.h"
#include "economy/AbstractStorage.h"
#include "economy/ItemImprovement.h"
#include "economy/TrainFillCraftItem.h"
#include "platform/reflect/Enum.h"
#include "platform/scene/GameObject.h"
#include "platform/services/ServiceLocator.h"
#include "platform/text/Numbers.h"
#include "platform/text/Printable.h"
#include "platform/ui/Button.h"
#include "ui/UI.h"

#include <string>

namespace rh {
namespace {

constexpr ResourceType kCars[] = {ResourceType::trainHeadTruck, ResourceType::trainTrailerFuel,
                                  ResourceType::trainTrailerHouse};
constexpr ResourceType kFillings[] = {ResourceType::trainFillFuel, ResourceType::trainFillFood};

// What the car's next level still needs: each shown price less what was delivered for it.
std::string CarLine(Main& m, ResourceType type) {
    // The order of the tests matters: an enabled car returns before its prices are looked at, so
    // needs are listed only for one that is not built.
    ItemImprovement* car = m.GetCraftItemImprovement(type);
    std::string line = std::string(EnumName(type)) + ": ";
    if (!car)
        return line + "not in this level";
    if (car->IsEnable())
        return line + "built (level " + std::to_string(car->level) + ")";
    line += car->isInImproveProgress ? "being built" : "not built";
    IScriptableObjectData* data = car->GetSOData();
    std::string needs;
    if (data)
        for (const auto& need : data->GetNeedResourceList()) {
            // Skips empty entries and needs that start at a later level: one with fromLevel 2 is
            // left out while the car is at level 1.
            if (!need || !need->collectablesItemCount || need->fromLevel > car->level)
                continue;
            const ResourceType res = need->collectablesItemCount->resourceType;
            // A price of 40 with 25 delivered leaves 15. Zero or a negative rest means the
            // resource is covered and is not listed.
            const float left =
                m.GetCraftPrice(res, data, car->level, car) - car->GetAlreadyCollectedResource(res);
            if (left > 0)
                needs += (needs.empty() ? "" : ", ") + std::string(EnumName(res)) + " " + FormatGeneral(left);
        }
    // Without needs the line ends after the state, both when everything has been delivered and
    // when the car has no data to read prices from.
    return line + (needs.empty() ? "" : ", needs " + needs);
}

// A load is measured against the amount its asset names, not against a craft price as a car is.
// With 30 of 100 fuel delivered, the line ends in "30/100, needs 70".
std::string FillingLine(Main& m, ResourceType type) {
    ItemImprovement* item = m.GetCraftItemImprovement(type);
    std::string line = std::string(EnumName(type)) + ": ";
    if (!item)
        return line + "not in this level";
    const auto need = TrainFillCraftItem::FillLineOf(*item);
    if (!need)
        return line + "its asset names no load";
    const float held = item->GetAlreadyCollectedResource(need->resourceType);
    line += std::string(EnumName(need->resourceType)) + " " + FormatGeneral(held) + "/" +
            FormatGeneral(need->count);
    return line + (held >= need->count ? ", full" : ", needs " + FormatGeneral(need->count - held));
}

// Parts are counted from a storage's stock, because they are kept there and not delivered to a
// train item. The caller supplies the required count.
std::string PartLine(Main& m, ResourceType type, float count) {
    const AbstractStorage* storage = m.GetStorageWithThisResource(type);
    std::string line = std::string(EnumName(type)) + ": ";
    if (!storage)
        return line + "no storage of this level keeps it";
    const float held = storage->GetStorageFillingSpace(type);
    line += FormatGeneral(held) + "/" + FormatGeneral(count);
    return line + (held >= count ? ", stored" : ", needs " + FormatGeneral(count - held));
}

bool Train(Runner& r, const std::vector<std::string>&) {
    Main* m = SharedService<Main>();
    UI* hub = SharedService<UI>();
    if (!m || !hub) {
        // Names one missing service only: if both are absent, the world registry is reported.
        r.err() << "error: this scene has no " << (m ? "hub" : "world registry") << "\n";
        return false;
    }
    for (ResourceType car : kCars)
        r.out() << CarLine(*m, car) << "\n";
    for (ResourceType fill : kFillings)
        r.out() << FillingLine(*m, fill) << "\n";
    // The number of wheels comes from the level's hub, while one tank and one accumulator are
    // fixed here.
    r.out() << PartLine(*m, ResourceType::trainWheel, static_cast<float>(hub->trainWheelCount)) << "\n"
            << PartLine(*m, ResourceType::trainFuelTank, 1) << "\n"
            << PartLine(*m, ResourceType::trainAccumulator, 1) << "\n";
    // Not having a panel is an ordinary result for this report, so it is printed and the command
    // still succeeds. EndLevel treats the same case as an error.
    const GameObject* panel = hub->endGamePanel.Get();
    r.out() << "level-complete panel: "
            << (!panel                       ? "none in this level"
                : panel->activeInHierarchy() ? "shown"
                                             : "hidden")
            << "\n";
    return true;
}

// Presses the level-complete button through the screen, as a finger does.
bool EndLevel(Runner& r, const std::vector<std::string>&) {
    Main* m = SharedService<Main>();
    UI* hub = SharedService<UI>();
    GameObject* panel = hub ? hub->endGamePanel.Get() : nullptr;
    if (!m || !panel) {
        r.err() << "error: this level has no level-complete panel\n";
        return false;
    }
    // A hidden panel is never pressed. The branch only works out which explanation to give, and
    // returns false in each case.
    if (!panel->activeInHierarchy()) {
        const int scene = m->GetSceneIndex();
        const ICampSaver* saving = m->GetCampSaver();
        // The level counts as finished already when the save's finished index equals the current
        // scene. This is tested before the train, whose state would otherwise give a misleading
        // reason.
        if (scene > 0 && saving && saving->GetFinishedSceneIndex() == scene) {
            r.err() << "error: the level-complete panel is not shown: level " << scene
                    << " was finished already\n";
            return false;
        }
        std::string missing;
        // Joins the hub's lines with "; ". An empty list means the train is complete, so the panel
        // must have been shown and closed again.
        for (const std::string& line : hub->TrainMissing())
            missing += (missing.empty() ? "" : "; ") + line;
        r.err() << "error: the level-complete panel is not shown: the train still lacks "
                << (missing.empty() ? "nothing (the panel was closed)" : missing) << "\n";
        return false;
    }
    Button* button = nullptr;
    // Takes the first button that accepts a press, so a disabled one ahead of it does not stop the
    // command.
    for (Button* b : panel->GetComponentsInChildren<Button>(false))
        if (b->IsInteractable()) {
            button = b;
            break;
        }
    if (!button) {
        r.err() << "error: the level-complete panel has no button that can be pressed\n";
        return false;
    }
    // Hands the button's path to the registered `click` command, so its checks for covered and
    // disabled elements apply here too and its result becomes this one's. That command has to be
    // registered before this one runs, as the lookup expects the key to exist.
    const auto& click = Runner::Commands().at("click");
    return click.run(r, {button->gameObject().Path()});
}

// A delivery of COUNT of TYPE to the item at a path, as a survivor's unloading makes it: a storage's
// stock, a load of the train, a car's collected price. A set-up aid for tests and pictures.
bool Stock(Runner& r, const std::vector<std::string>& a) {
    GameObject* o = r.engine().scene().FindByPath(a[0]);
    ItemImprovement* item = o ? o->GetComponent<ItemImprovement>() : nullptr;
    const auto type = EnumFromName<ResourceType>(a[1]);
    if (!item || !type) {
        // The item is judged first: with a wrong path and a wrong type together, only the path is
        // reported.
        r.err() << "error: "
                << (item ? Quoted(a[1]) + " is not a resource type" : "no craft item at " + Quoted(a[0]))
                << "\n";
        return false;
    }
    // Dereferenced without a test because COUNT is declared as a number from 0 to 100000 and is
    // checked before the handler is called.
    const auto count = static_cast<float>(*ParseScriptNumber(a[2]));
    // This delivery comes from no source in the world, so the ledger is told here that the amount
    // was taken. Without a Main the item still receives it.
    if (Main* m = SharedService<Main>())
        m->resourceLedger.Taken(*type, count);
    item->ReceiveResource(*type, count, false);
    // A storage also shows its stock in the scene, and that picture is refreshed after the new
    // amount is in. Other craft items skip this step.
    if (auto* storage = dynamic_cast<AbstractStorage*>(item))
        storage->UpdateVisualStorageResourceCount(*type);
    // Prints the item's total after the delivery, not COUNT: 20 delivered onto 30 should read 50
    // if the item accepts them all.
    r.out() << item->gameObject().name() << " holds "
            << FormatGeneral(item->GetAlreadyCollectedResource(*type)) << " " << a[1] << "\n";
    return true;
}

} // namespace

void RegisterTrainCommands() {
    Runner::AddCommand(
        "stock",
        {"stock OBJECT-PATH TYPE COUNT",
         "delivers COUNT of TYPE to the craft item or storage at OBJECT-PATH, as an unloading does", Stock,
         std::vector{CommandParam::Word("OBJECT-PATH"), CommandParam::Word("TYPE"),
                     CommandParam::Number("COUNT", 0, 100000)}});
    Runner::AddCommand(
        "train", {"train", "prints each car, load and part of the escape train with what it still needs",
                  Train, std::vector<CommandParam>{}});
    Runner::AddCommand(
        "end-level", {"end-level", "presses the level-complete button; fails saying why when it is not shown",
                      EndLevel, std::vector<CommandParam>{}});
}

} // namespace rh
