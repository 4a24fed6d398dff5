#include "app/runner/GoalPolicies.h"

#include "app/runner/BotQueries.h"
#include "app/runner/Runner.h"
#include "core/config/IScriptableObjectData.h"
#include "core/world/Main.h"
#include "economy/AbstractStorage.h"
#include "economy/ItemImprovement.h"
#include "platform/scene/GameObject.h"
#include "platform/text/Printable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "ui/HowToUploadPanelUI.h"
#include "ui/UI.h"

#include <algorithm>
#include <sstream>

namespace rh {
namespace {

// The first shown, pressable button under `root`, breadth first.
Button* ShownButton(GameObject& root) {
    std::vector<GameObject*> queue{&root};
    for (std::size_t i = 0; i < queue.size(); ++i) {
        GameObject* o = queue[i];
        if (!o->activeInHierarchy())
            continue;
        if (Button* b = o->GetComponent<Button>(); b && b->IsInteractable())
            return b;
        for (int c = 0; c < o->childCount(); ++c)
            queue.push_back(o->GetChild(c));
    }
    return nullptr;
}

// A load smaller than this waits for more stock, unless it is what the filling still lacks.
constexpr float kSmallestLoad = 10;

// The item to build so that `item` can rise: itself, or what its next level waits on, followed a few
// steps; null when that cannot be started now.
ItemImprovement* NextStepTowards(const Main& m, ItemImprovement* item) {
    for (int depth = 0; item && depth < 4; ++depth) {
        if (ItemImprovement* need = bot::UnmetPrerequisite(m, *item)) {
            item = need;
            continue;
        }
        return bot::CanStartNextLevel(m, *item) ? item : nullptr;
    }
    return nullptr;
}

// Loads what the camp holds into the filling through the loading panel, as a player sets its slider
// to the end and presses OK. The line of the move, empty when the panel offered nothing.
std::string Load(UI& hub, ItemImprovement& car, ItemImprovement& fill, ResourceType resource) {
    GameObject* panel = hub.howToUploadPanel.Get();
    HowToUploadPanelUI* loading = panel ? panel->GetComponent<HowToUploadPanelUI>() : nullptr;
    if (!loading)
        return {};
    if (!panel->activeSelf())
        hub.ShowHidePanel(panel);
    loading->SetParameters(&fill.gameObject(), &car.gameObject());
    Slider* slider = (resource == ResourceType::food ? loading->foodSlider : loading->fuelSlider).Get();
    const float amount = slider ? slider->maxValue : 0.0f;
    if (slider)
        slider->SetValue(amount);
    Button* ok = loading->okBtn.Get();
    if (!ok || !ok->IsInteractable()) {
        loading->OnClickCancelBtn();
        return {};
    }
    loading->OnClickOKBtn();
    std::ostringstream line;
    line << "load " << amount << " " << EnumName(resource) << " into " << fill.gameObject().name();
    return line.str();
}

} // namespace

std::string PromptsPolicy::Step(Runner& runner) {
    UI* hub = SharedService<UI>();
    GameObject* panel = hub ? hub->rateUsPanel.Get() : nullptr;
    if (!panel || !panel->activeInHierarchy())
        return {};
    GameObject* close = panel->FindByPath("Window/CloseBtn");
    if (!close || !close->activeInHierarchy())
        return {};
    const std::string path = close->Path();
    std::ostringstream out, err;
    if (!runner.Execute("click " + Quoted(path), out, err))
        return "could not close the rating prompt: " + err.str();
    return "close the rating prompt";
}

std::string EndLevelPolicy::Step(Runner& runner) {
    UI* hub = SharedService<UI>();
    GameObject* panel = hub ? hub->endGamePanel.Get() : nullptr;
    if (!panel || !panel->activeInHierarchy())
        return {};
    Button* button = ShownButton(*panel);
    if (!button)
        return {};
    const std::string path = button->gameObject().Path();
    std::ostringstream out, err;
    // Through the screen's event system, as a finger presses it.
    if (!runner.Execute("click " + Quoted(path), out, err))
        return "could not press " + path + ": " + err.str();
    return "press " + path;
}

std::string TrainPolicy::Step(Runner&) {
    Main* m = SharedService<Main>();
    UI* hub = SharedService<UI>();
    if (!m || !hub || bot::AnyCraftRunning(*m))
        return {};
    for (ResourceType type : bot::kTrainCars) {
        ItemImprovement* car = m->GetCraftItemImprovement(type);
        if (!car || car->IsEnable())
            continue;
        if (ItemImprovement* step = NextStepTowards(*m, car))
            return bot::StartCraft(*step);
    }
    for (const bot::Filling& f : bot::kFillings) {
        ItemImprovement* car = m->GetCraftItemImprovement(f.car);
        ItemImprovement* fill = m->GetCraftItemImprovement(f.fill);
        if (!car || !fill || !car->IsEnable())
            continue;
        const float lacking = bot::FillingLacks(*fill, f.resource);
        if (lacking <= 0)
            continue;
        const AbstractStorage* storage = m->GetStorageWithThisResource(f.resource);
        const float stored = storage ? storage->GetStorageFillingSpace(f.resource) : 0.0f;
        if (stored < std::min(lacking, kSmallestLoad))
            continue;
        if (std::string line = Load(*hub, *car, *fill, f.resource); !line.empty())
            return line;
    }
    return {};
}

} // namespace rh
