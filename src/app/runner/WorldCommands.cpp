// Runner commands for the rest of the world. `trade` goes the player's way: the checkpoint's panel is
// opened, the two sliders are moved, the food or fuel button is pressed, the panel is closed again.
#include "app/runner/WorldCommands.h"

#include "app/runner/Runner.h"
#include "camera_input/LeftRightStick.h"
#include "camera_input/MainPersonHandler.h"
#include "core/world/Main.h"
#include "platform/engine/Engine.h"
#include "platform/reflect/Enum.h"
#include "platform/render/Camera.h"
#include "platform/scene/Transform.h"
#include "platform/text/Numbers.h"
#include "platform/text/Printable.h"
#include "sources/KPP.h"
#include "sources/KPPResourceProducer.h"
#include "sources/KPPUI.h"
#include "ui/UI.h"

#include <cmath>
#include <string>
#include <vector>

namespace rh {
namespace {

// Prints the error itself when there is no Main, no craft item of type kpp, or one that is not a
// KPP, so callers only have to return false on null.
KPP* Checkpoint(Runner& r) {
    Main* m = SharedService<Main>();
    auto* kpp = m ? dynamic_cast<KPP*>(m->GetCraftItemImprovement(ResourceType::kpp)) : nullptr;
    if (!kpp)
        r.err() << "error: this level has no checkpoint (a KPP craft item of type kpp)\n";
    return kpp;
}

// Prints the closing line of a successful `trade` as well as the answer to `checkpoint`. A
// checkpoint without a producer gets a short line of its own and is not treated as an error.
void PrintStock(Runner& r, KPP& kpp) {
    KPPResourceProducer* stock = kpp.kppResourceProducer.Get();
    if (!stock) {
        r.out() << "checkpoint " << kpp.gameObject().Path() << ": no stock\n";
        return;
    }
    r.out() << "checkpoint level " << kpp.level << (kpp.IsEnable() ? "" : " (not open)");
    for (ResourceType type : {ResourceType::buildingMaterial, ResourceType::parts})
        r.out() << ", " << EnumName(type) << " " << FormatGeneral(stock->GetRemainResourceCount(type)) << "/"
                << FormatGeneral(stock->GetMaxResourceCount(type));
    if (stock->recoveryTime > 0)
        r.out() << ", refilling one of each every " << FormatGeneral(stock->recoveryTime) << " s";
    r.out() << "; rates food " << FormatGeneral(kpp.ExchangeRate(ResourceType::food)) << ", fuel "
            << FormatGeneral(kpp.ExchangeRate(ResourceType::fuel)) << " a unit\n";
}

bool CheckpointCommand(Runner& r, const std::vector<std::string>&) {
    KPP* kpp = Checkpoint(r);
    if (kpp)
        PrintStock(r, *kpp);
    return kpp != nullptr;
}

// Sets the slider, then reads it back: a value the slider did not take exactly counts as a
// failure, so no other amount than the one asked for is bought. If 80 is asked for and the slider
// stays at its maximum of 50, the error names 50 as the limit.
bool SetSlider(Runner& r, Slider* slider, float value, const char* good) {
    if (!slider) {
        r.err() << "error: the checkpoint's panel has no " << good << " slider\n";
        return false;
    }
    slider->SetValue(value);
    if (slider->value() == value)
        return true;
    r.err() << "error: the " << good << " slider goes up to " << FormatGeneral(slider->maxValue) << ", not "
            << FormatGeneral(value) << "\n";
    return false;
}

// Makes the checks that need no open panel first. Once the panel is open there is no early return
// until it has been put back, so a failed step is carried along in `ok`.
bool Trade(Runner& r, const std::vector<std::string>& a) {
    const float bm = std::stof(a[0]);
    const float parts = std::stof(a[1]);
    const auto payWith = EnumFromName<ResourceType>(a[2]);
    if (!payWith || (*payWith != ResourceType::food && *payWith != ResourceType::fuel)) {
        r.err() << "error: " << Quoted(a[2]) << ": goods are paid with food or fuel\n";
        return false;
    }
    KPP* kpp = Checkpoint(r);
    UI* hub = SharedService<UI>();
    GameObject* panel = hub ? hub->kppPanel.Get() : nullptr;
    if (!kpp)
        return false;
    if (!panel) {
        r.err() << "error: this level's hub has no checkpoint panel (UI.kppPanel)\n";
        return false;
    }
    // Remembers whether this command opened the panel, so that one which was already open is left
    // open afterwards.
    const bool opened = !panel->activeSelf();
    if (opened)
        hub->ShowHidePanel(panel);
    r.engine().Frame(r.options().frameDelta);
    KPPUI* ui = panel->GetComponent<KPPUI>();
    KPPResourceProducer* stock = kpp->kppResourceProducer.Get();
    // The && chain stops at the first failure: if the building material is refused, the parts
    // slider is not moved and the button is not pressed.
    bool ok = ui && stock && SetSlider(r, ui->bmSlider.Get(), bm, "building-material") &&
              SetSlider(r, ui->pSlider.Get(), parts, "parts");
    // Price and stock are read after the sliders have moved and before the button is pressed. The
    // press may change both, and the bought amounts printed below are the difference: 40 before
    // and 25 after prints 15.
    const float price = ui ? (*payWith == ResourceType::food ? ui->foodPrice : ui->fuelPrice) : 0.0f;
    Button* button = ui ? (*payWith == ResourceType::food ? ui->foodBuyBtn : ui->fuelBuyBtn).Get() : nullptr;
    const float bmBefore = stock ? stock->GetRemainResourceCount(ResourceType::buildingMaterial) : 0.0f;
    const float partsBefore = stock ? stock->GetRemainResourceCount(ResourceType::parts) : 0.0f;
    if (ok && !(button && button->Press())) {
        r.err() << "error: the " << EnumName(*payWith) << " button is off: "
                << (price <= 0
                        ? std::string("nothing chosen")
                        : "the storages hold less than " + FormatGeneral(price) + " " + EnumName(*payWith))
                << "\n";
        ok = false;
    }
    // This is the same call that opened the panel, so activeSelf is asked first: if the press had
    // already closed it, another call could open it again.
    if (opened && panel->activeSelf())
        hub->ShowHidePanel(panel);
    r.engine().Frame(r.options().frameDelta);
    if (!ok) {
        if (!ui)
            r.err() << "error: the checkpoint panel has no KPPUI\n";
        return false;
    }
    r.out() << "bought "
            << FormatGeneral(bmBefore - stock->GetRemainResourceCount(ResourceType::buildingMaterial))
            << " buildingMaterial and "
            << FormatGeneral(partsBefore - stock->GetRemainResourceCount(ResourceType::parts))
            << " parts for " << FormatGeneral(price) << " " << EnumName(*payWith) << "\n";
    PrintStock(r, *kpp);
    return true;
}

// Writes into the shared stick values, lets the game run for the given seconds and compares
// positions before and after. Only the first MainPersonHandler found is measured.
bool Stick(Runner& r, const std::vector<std::string>& a) {
    const Vector2 push{std::stof(a[0]), std::stof(a[1])};
    const auto people = r.engine().scene().FindObjectsOfType<MainPersonHandler>();
    if (people.empty()) {
        r.err() << "error: this level has no player character (a MainPersonHandler)\n";
        return false;
    }
    const Vector3 from = people.front()->transform().position();
    LeftRightStick::Values& stick = LeftRightStick::Shared();
    stick.remapedLeftTouchDiff = push;
    r.AdvanceTime(std::stod(a[2]));
    // The shared value stays as written, so the stick is put back to zero here; without this the
    // push would last into later commands. The frame that follows runs with the stick released
    // before the end position is read.
    stick.remapedLeftTouchDiff = {};
    r.engine().Frame(r.options().frameDelta);
    const Vector3 to = people.front()->transform().position();
    r.out() << "player character " << FormatGeneral(from.x) << " " << FormatGeneral(from.z) << " -> "
            << FormatGeneral(to.x) << " " << FormatGeneral(to.z) << ", facing "
            << FormatGeneral(std::round(people.front()->transform().eulerAngles().y)) << "\n";
    return true;
}

bool Look(Runner& r, const std::vector<std::string>& a) {
    Main* m = SharedService<Main>();
    Camera* cam = m ? m->mainCamera.Get() : nullptr;
    if (!cam) {
        r.err() << "error: this level has no main camera to move\n";
        return false;
    }
    // Moved along the ground, keeping its height and its angle, until the middle of its view is the point.
    Transform& t = cam->transform();
    const Vector3 forward = t.forward();
    // A level view has forward.y 0 and would divide by zero below; an upward view meets the ground
    // only behind the camera.
    if (forward.y >= 0) {
        r.err() << "error: the camera does not look down at the ground\n";
        return false;
    }
    // Follows the view line down to height 0. From (0, 10, 0) with forward (0, -0.6, 0.8) the
    // factor is 10 / 0.6, about 16.67, so the seen point is at z 13.33. For the target 0, 0 the
    // camera then shifts by -13.33 in z and keeps its height.
    const Vector3 seen = t.position() + forward * (-t.position().y / forward.y);
    const Vector3 target{std::stof(a[0]), 0, std::stof(a[1])};
    t.SetPosition(t.position() + Vector3{target.x - seen.x, 0, target.z - seen.z});
    r.engine().Frame(r.options().frameDelta);
    r.out() << "camera over " << FormatGeneral(target.x) << " " << FormatGeneral(target.z) << "\n";
    return true;
}

} // namespace

// The handlers index and convert their arguments without checking them, so the parameter list
// given here has to match, in number and order, what each handler reads.
void RegisterWorldCommands() {
    Runner::AddCommand(
        "trade", {"trade BUILDING-MATERIAL PARTS food|fuel",
                  "buys goods at the checkpoint through its panel: moves the two sliders and "
                  "presses the food or fuel button; the goods are put down as a pile",
                  Trade,
                  std::vector{CommandParam::Count("BUILDING-MATERIAL", 0, 100000),
                              CommandParam::Count("PARTS", 0, 100000), CommandParam::Word("food|fuel")}});
    Runner::AddCommand("checkpoint",
                       {"checkpoint", "prints the checkpoint's stock, its refill pace and its exchange rates",
                        CheckpointCommand, std::vector<CommandParam>{}});
    Runner::AddCommand(
        "look",
        {"look X Z",
         "moves the camera along the ground, at its height and angle, until the world point X, Z is in "
         "the middle of its view; a set-up aid for pictures",
         Look, std::vector{CommandParam::Number("X", -1000, 1000), CommandParam::Number("Z", -1000, 1000)}});
    Runner::AddCommand("stick",
                       {"stick X Y SECONDS",
                        "holds the left stick at X Y (each -1..1; Y is up the screen) for SECONDS, "
                        "then lets it go, and prints where the player character went",
                        Stick,
                        std::vector{CommandParam::Number("X", -1, 1), CommandParam::Number("Y", -1, 1),
                                    CommandParam::Number("SECONDS", 0, 3600)}});
}

} // namespace rh
