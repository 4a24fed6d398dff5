// A frame of the UI with the hub's craft list open: 40 entries of about a dozen elements each (header,
// description, four price blocks, level, craft button with its caption, a hidden prerequisite cover) in a
// masked scroll view under a scaled canvas, plus 10 floating panels over world objects. Goal: layout, a press
// and a release hit-tested, and the floating panels placed, in at most 50 us.
#include "platform/PlatformTypes.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/WorldAnchoredPanel.h"

#include <benchmark/benchmark.h>

namespace rh {
namespace {

constexpr int kEntries = 40;
constexpr int kFloating = 10;

RectTransform* Element(Scene& s, const std::string& name, GameObject* parent, Vector2 anchorMin,
                       Vector2 anchorMax, Vector2 position, Vector2 size) {
    GameObject* o = s.CreateGameObject(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return rt;
}

struct Hub {
    std::unique_ptr<Engine> engine;
    EventSystem* events = nullptr;
    std::vector<WorldAnchoredPanel*> floating;
    Vector2 press;
    int elements = 0;
};

Hub MakeHub() {
    RegisterPlatformComponents();
    EngineOptions o;
    o.simulatedClock = true;
    Hub h;
    h.engine = std::make_unique<Engine>(o);
    AddPlatformSystems(*h.engine);
    Scene& s = h.engine->scene();
    h.events = EventSystem::Of(*h.engine);
    h.events->readInput = false;
    h.events->SetScreenSize(1080, 1920);

    GameObject* camObj = s.CreateGameObject("Main Camera");
    camObj->SetTag("MainCamera");
    camObj->transform().SetPosition({0, 20, -10});
    camObj->transform().SetLocalEulerAngles({60, 0, 0});
    camObj->AddComponent<Camera>()->SetPixelSize(1080, 1920);

    GameObject* canvasObj = s.CreateGameObject("Canvas");
    canvasObj->AddComponent<RectTransform>();
    auto* canvas = canvasObj->AddComponent<Canvas>();
    canvas->referenceResolution = {540, 960};
    const Vector2 c{0.5f, 0.5f}, lo{0, 0}, hi{1, 1};
    RectTransform* panel = Element(s, "CraftPanel", canvasObj, lo, hi, {}, {-40, -200});
    panel->gameObject().AddComponent<Image>();
    panel->gameObject().AddComponent<RectMask>();
    RectTransform* list =
        Element(s, "Content", &panel->gameObject(), {0, 1}, {1, 1}, {}, {0, 110.0f * kEntries});
    list->pivot = {0.5f, 1.0f};
    panel->gameObject().AddComponent<ScrollRect>()->content = list->RefAs<RectTransform>();
    for (int i = 0; i < kEntries; ++i) {
        RectTransform* e = Element(s, "Entry" + std::to_string(i), &list->gameObject(), {0, 1}, {1, 1},
                                   {0, -60.0f - 110.0f * static_cast<float>(i)}, {-20, 100});
        GameObject& eo = e->gameObject();
        eo.AddComponent<Image>();
        Element(s, "Header", &eo, {0, 1}, {0, 1}, {80, -15}, {200, 24})
            ->gameObject()
            .AddComponent<Text>()
            ->text = "Workbench";
        Element(s, "Description", &eo, {0, 1}, {0, 1}, {80, -45}, {260, 30})
            ->gameObject()
            .AddComponent<Text>();
        for (int p = 0; p < 4; ++p) {
            RectTransform* block = Element(s, "Price" + std::to_string(p), &eo, {0, 0}, {0, 0},
                                           {60.0f + 50.0f * static_cast<float>(p), 20}, {46, 24});
            block->gameObject().AddComponent<Image>()->raycastTarget = false;
            Element(s, "Count", &block->gameObject(), lo, hi, {}, {})->gameObject().AddComponent<Text>();
        }
        Element(s, "Level", &eo, {1, 1}, {1, 1}, {-40, -15}, {60, 24})->gameObject().AddComponent<Text>();
        RectTransform* btn = Element(s, "CraftBtn", &eo, {1, 0}, {1, 0}, {-70, 30}, {120, 44});
        btn->gameObject().AddComponent<Image>();
        btn->gameObject().AddComponent<Button>();
        Element(s, "Label", &btn->gameObject(), lo, hi, {}, {})->gameObject().AddComponent<Text>()->text =
            "CRAFT";
        RectTransform* mask = Element(s, "Mask", &eo, lo, hi, {}, {});
        mask->gameObject().AddComponent<Image>();
        mask->gameObject().SetActive(false);
    }
    GameObject* folder = s.CreateGameObject("GamePanels", canvasObj);
    for (int i = 0; i < kFloating; ++i) {
        GameObject* target = s.CreateGameObject("Item" + std::to_string(i));
        target->transform().SetPosition({static_cast<float>(i) - 5.0f, 0, static_cast<float>(i % 3)});
        RectTransform* f = Element(s, "Floating" + std::to_string(i), folder, c, c, {}, {160, 60});
        f->gameObject().AddComponent<Image>();
        auto* anchor = f->gameObject().AddComponent<WorldAnchoredPanel>();
        anchor->target = target->ref();
        anchor->screenOffset = {0, 200};
        h.floating.push_back(anchor);
    }
    h.engine->Frame(0.0);
    h.events->Layout();
    h.press = panel->gameObject()
                  .FindByPath("Content/Entry3/CraftBtn")
                  ->GetComponent<RectTransform>()
                  ->ScreenCenter();
    canvasObj->Walk([&](GameObject& g) {
        h.elements += g.GetComponent<RectTransform>() ? 1 : 0;
        return true;
    });
    return h;
}

// The UI's share of a frame, as the engine runs it: the event system's pass (layout, then the frame's
// press and release hit-tested and delivered), the floating panels' placement, the frame view's end.
void BM_HubUiFrame(benchmark::State& state) {
    Hub h = MakeHub();
    Input& in = Input::Main();
    in.Reset();
    for (auto _ : state) {
        in.BeginFrame();
        in.MouseButton(0, true, h.press);
        in.MouseButton(0, false, h.press);
        h.events->EarlyFrame(*h.engine);
        for (WorldAnchoredPanel* p : h.floating)
            p->Place();
        h.events->LateFrame(*h.engine);
    }
    in.Reset();
    state.counters["elements"] = static_cast<double>(h.elements);
}
BENCHMARK(BM_HubUiFrame)->Unit(benchmark::kMicrosecond);

// The whole engine frame of the same scene with a press and a release delivered: the event system's
// pass, the buttons' tint refresh and the floating panels' placement, as the game runs it.
void BM_HubEngineFrameWithAClick(benchmark::State& state) {
    Hub h = MakeHub();
    int clicks = 0;
    h.engine->scene()
        .FindByPath("Canvas/CraftPanel/Content/Entry3/CraftBtn")
        ->GetComponent<Button>()
        ->OnClicked.Add([&] { ++clicks; });
    for (auto _ : state) {
        h.events->PointerDown(kMousePointer, h.press);
        h.events->PointerUp(kMousePointer, h.press);
        h.engine->Frame(1.0 / 60.0);
    }
    state.counters["clicks"] = static_cast<double>(clicks);
}
BENCHMARK(BM_HubEngineFrameWithAClick)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace rh
