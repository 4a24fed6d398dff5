// Runner commands that press the UI and touch the screen the way a pointer does: every press goes
// through the UI's event system (so covers, disabled buttons and drags behave as on the device), and
// drags and pinches are fed as pointer input over frames so the camera gestures see them.
#include "app/runner/UiCommands.h"

#include "app/runner/Runner.h"
#include "camera_input/TapPanel.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/services/ServiceLocator.h"
#include "platform/text/Printable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <sstream>

namespace rh {
namespace {

// The finger the runner's screen taps use; drags use the mouse, as on the desktop.
constexpr int kRunnerFinger = 0;

// Reports the missing event system itself, so callers only have to return false on null.
EventSystem* Events(Runner& r) {
    EventSystem* es = EventSystem::Of(r.engine());
    if (!es)
        r.err() << "error: this engine has no UI event system\n";
    return es;
}

// An argument the reader checked against its CommandParam.
float Number(const std::string& s) {
    return static_cast<float>(*ParseScriptNumber(s));
}

std::string Num(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

std::string PathOf(const GameObject* o) {
    return o ? o->Path() : std::string("nothing");
}

void Frame(Runner& r) {
    r.engine().Frame(r.options().frameDelta);
}

// Sends a real press at the element's centre and then judges who received it. A covered or
// disabled element therefore fails only after the press was sent, and whatever lay on top may have
// reacted.
bool Click(Runner& r, const std::vector<std::string>& a) {
    EventSystem* es = Events(r);
    if (!es)
        return false;
    GameObject* o = r.engine().scene().FindByPath(a[0]);
    if (!o) {
        r.err() << "error: no object at " << Quoted(a[0]) << "\n";
        return false;
    }
    if (!o->activeInHierarchy()) {
        r.err() << "error: " << Quoted(a[0]) << " is not shown\n";
        return false;
    }
    RectTransform* rt = RectTransform::Of(*o);
    if (!rt) {
        r.err() << "error: " << Quoted(a[0]) << " is not a UI element\n";
        return false;
    }
    // Layout has to be current before the centre is read, or the press could land where the
    // element used to be.
    es->Layout();
    const Vector2 at = rt->ScreenCenter();
    // The top element and the button's state are recorded before the press, since the press itself
    // may hide the element or disable the button.
    Graphic* top = es->Raycast(at);
    GameObject* hit = top ? &top->gameObject() : nullptr;
    Button* button = o->GetComponent<Button>();
    const bool wasInteractable = button && button->IsInteractable();
    es->PointerMove(kMousePointer, at);
    es->PointerDown(kMousePointer, at);
    es->PointerUp(kMousePointer, at);
    // A hit inside the element counts as a hit on it, so a label lying over its own button is
    // accepted.
    if (!hit || !hit->IsChildOf(*o)) {
        r.err() << "error: " << Quoted(a[0]) << " is covered at " << Num(at.x) << "," << Num(at.y) << " by "
                << Quoted(PathOf(hit)) << ", which took the press\n";
        return false;
    }
    // Applies only to elements that carry a Button; others succeed once the press has reached
    // them.
    if (button && !wasInteractable) {
        r.err() << "error: " << Quoted(a[0]) << " is not interactable; the press did nothing\n";
        return false;
    }
    r.out() << "click " << a[0] << " at " << Num(at.x) << "," << Num(at.y) << "\n";
    return true;
}

bool TapScreen(Runner& r, const std::vector<std::string>& a) {
    EventSystem* es = Events(r);
    if (!es)
        return false;
    const Vector2 at{Number(a[0]), Number(a[1])};
    Graphic* top = es->Raycast(at);
    // Cleared before the press so that the report cannot name an object left over from an earlier
    // tap.
    TapPanel::LastTapped().Reset();
    es->PointerDown(kRunnerFinger, at);
    es->PointerUp(kRunnerFinger, at);
    // Ordinary UI took the tap, so the world is left alone. A graphic marked as world surface
    // falls through to the world report instead.
    if (top && !top->worldSurface) {
        r.out() << "tap-screen " << Num(at.x) << "," << Num(at.y) << ": UI " << PathOf(&top->gameObject())
                << "\n";
        return true;
    }
    // The world surface turned the tap into a world tap already (unless it was a drag); with none shown
    // the runner does it.
    if (!top)
        TapPanel::TapWorld(at);
    // The object is "nothing" when the tap met none. "through" names the world surface if one
    // passed the tap on.
    r.out() << "tap-screen " << Num(at.x) << "," << Num(at.y) << ": world "
            << PathOf(TapPanel::LastTapped().Get())
            << (top ? " (through " + PathOf(&top->gameObject()) + ")" : "") << "\n";
    return true;
}

// Feeds the mouse one state per frame: each step opens an input frame, sets the pointer and then
// runs the engine. Putting several moves into one frame would hide the path from gesture code that
// compares frames.
bool Drag(Runner& r, const std::vector<std::string>& a) {
    const int steps = a.size() == 5 ? static_cast<int>(*ParseScriptCount(a[4])) : 10;
    const Vector2 from{Number(a[0]), Number(a[1])}, to{Number(a[2]), Number(a[3])};
    Input& in = r.engine().input();
    Camera* cam = Camera::MainIn(r.engine().scene());
    const Vector3 before = cam ? cam->transform().position() : Vector3();
    // One frame per step, as a hand moves: down, the moves, then up.
    in.BeginFrame();
    in.MouseMove(from);
    in.MouseButton(0, true, from);
    Frame(r);
    for (int i = 1; i <= steps; ++i) {
        in.BeginFrame();
        // Starting at i = 1 avoids repeating the press point, and the last step lands on the
        // target: from x 100 to 200 in 10 steps the moves go 110, 120, up to 200.
        in.MouseMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        Frame(r);
    }
    // The release gets a frame of its own at the end point, after the last move has been
    // processed.
    in.BeginFrame();
    in.MouseButton(0, false, to);
    Frame(r);
    in.BeginFrame();
    r.out() << "drag " << Num(from.x) << "," << Num(from.y) << " -> " << Num(to.x) << "," << Num(to.y)
            << " in " << steps << " steps";
    if (cam) {
        // Only x and z are printed, the shift across the ground; a change of height is what `zoom`
        // reports.
        const Vector3 after = cam->transform().position();
        r.out() << ": camera moved " << Num(after.x - before.x) << ", " << Num(after.z - before.z);
    }
    r.out() << "\n";
    return true;
}

// The event system is needed only for the screen size; the touches go straight to the input. A
// missing camera drops the height from the report but does not fail the command.
bool Zoom(Runner& r, const std::vector<std::string>& a) {
    const float factor = Number(a[0]);
    EventSystem* es = Events(r);
    if (!es)
        return false;
    const Vector2 centre = es->ScreenSize() * 0.5f;
    Camera* cam = Camera::MainIn(r.engine().scene());
    const float heightBefore = cam ? cam->transform().position().y : 0.0f;
    // Two fingers about the centre of the screen, spread (or pinched) over five frames.
    constexpr int kSteps = 5;
    // These are half distances in pixels from the centre. Factor 2 moves each finger from 100 to
    // 200, so the gap grows from 200 to 400; factor 0.5 shrinks it to 100.
    const float start = 100.0f;
    const float end = start * factor;
    Input& in = r.engine().input();
    // Keeps the fingers level and symmetric, so their midpoint stays at the centre and the gesture
    // does not pan. Touches 1 and 2 must go down once before they are moved.
    auto place = [&](float half, bool down) {
        const Vector2 a1 = centre - Vector2(half, 0), b1 = centre + Vector2(half, 0);
        if (down) {
            in.TouchDown(1, a1);
            in.TouchDown(2, b1);
        } else {
            in.TouchMove(1, a1);
            in.TouchMove(2, b1);
        }
    };
    in.BeginFrame();
    place(start, true);
    Frame(r);
    for (int i = 1; i <= kSteps; ++i) {
        in.BeginFrame();
        // With factor 2 the half distance runs through 120, 140, 160, 180 and 200, so the release
        // below happens where the last move ended.
        place(start + (end - start) * (static_cast<float>(i) / kSteps), false);
        Frame(r);
    }
    in.BeginFrame();
    in.TouchUp(1, centre - Vector2(end, 0));
    in.TouchUp(2, centre + Vector2(end, 0));
    Frame(r);
    in.BeginFrame();
    r.out() << "zoom " << Num(factor);
    if (cam)
        r.out() << ": camera height " << Num(heightBefore) << " -> " << Num(cam->transform().position().y);
    r.out() << "\n";
    return true;
}

// Prints an object and then its children two spaces deeper. An inactive object ends its branch, so
// nothing below it is listed.
void Describe(GameObject& o, int depth, std::ostream& out) {
    if (!o.activeInHierarchy())
        return;
    std::string line(static_cast<size_t>(depth) * 2, ' ');
    line += o.name();
    for (const auto& c : o.Components()) {
        // A component whose destruction was requested can still be in the list; leaving it out
        // keeps the dump to what remains.
        if (c->IsDestroyRequested())
            continue;
        Component* comp = c.get();
        if (auto* t = dynamic_cast<Text*>(comp)) {
            line += "  text \"" + t->text + "\"";
        } else if (auto* i = dynamic_cast<Image*>(comp)) {
            line += "  image";
            if (!i->sprite.empty())
                line += " \"" + i->sprite + "\"";
            if (i->filled)
                line += " fill " + Num(i->fillAmount);
        } else if (auto* b = dynamic_cast<Button*>(comp)) {
            line += b->IsInteractable() ? "  button (interactable)" : "  button (not interactable)";
        } else if (auto* s = dynamic_cast<Slider*>(comp)) {
            line += "  slider " + Num(s->value()) + " of " + Num(s->minValue) + ".." + Num(s->maxValue) +
                    (s->interactable ? " (interactable)" : " (not interactable)");
        }
    }
    out << line << "\n";
    for (GameObject* child : o.Children())
        Describe(*child, depth + 1, out);
}

// Without an argument it only reports. After a successful switch the name is read back from the
// service instead of being echoed from the argument.
bool Language(Runner& r, const std::vector<std::string>& a) {
    if (!a.empty() && !Services().localisation().SetLanguage(a[0])) {
        r.err() << "error: the language " << Quoted(a[0]) << " cannot be loaded (see the log)\n";
        return false;
    }
    r.out() << "language " << Services().localisation().CurrentLanguage() << "\n";
    return true;
}

} // namespace

// Returns an empty string when the engine has no event system.
std::string DescribeUi(Engine& engine) {
    std::ostringstream out;
    EventSystem* es = EventSystem::Of(engine);
    if (!es)
        return out.str();
    es->Layout();
    // Starts from root canvases only: a nested canvas is reached through its parent's children and
    // would otherwise be printed twice.
    for (Canvas* c : es->canvases())
        if (c->IsRoot())
            Describe(c->gameObject(), 0, out);
    return out.str();
}

void RegisterUiCommands() {
    // "dump ui" is a form of the world dump command (Runner.cpp).
    const auto pixels = [](const char* name) {
        // Negative values are allowed, so a gesture can start or end off the screen.
        return CommandParam::Number(name, -kMaxScreenPixels, kMaxScreenPixels);
    };
    // The parameter lists here are what let the handlers index their arguments and dereference
    // parsed numbers without checks, so a handler and its list must change together.
    Runner::AddCommand("click",
                       {"click UI-PATH", "presses and releases the pointer at the centre of a UI element",
                        Click, std::vector{CommandParam::Word("UI-PATH")}});
    Runner::AddCommand("tap-screen",
                       {"tap-screen X Y",
                        "taps the screen at X Y pixels from the bottom-left: the UI, else the world",
                        TapScreen, std::vector{pixels("X"), pixels("Y")}});
    Runner::AddCommand("drag", {"drag X1 Y1 X2 Y2 [STEPS]",
                                "drags the pointer from X1 Y1 to X2 Y2 over STEPS frames (default 10)", Drag,
                                std::vector{pixels("X1"), pixels("Y1"), pixels("X2"), pixels("Y2"),
                                            CommandParam::Count("STEPS", 1, 1000).Optional()}});
    // The lower bound keeps the factor positive: at 0.01 the fingers end 1 pixel from the centre
    // and do not meet or cross.
    Runner::AddCommand("zoom", {"zoom FACTOR", "pinches two fingers apart by FACTOR (below 1: together)",
                                Zoom, std::vector{CommandParam::Number("FACTOR", 0.01, 100)}});
    Runner::AddCommand("language",
                       {"language [LANG]", "switches the texts to LANG (en, ru), or names the current one",
                        Language, std::vector{CommandParam::Word("LANG").Optional()}});
}

} // namespace rh
