// BM_HubUiFrame: a frame of the game with the hub's craft list open, holding 40 real craft entries (the
// shipped entry template, one per craft item, half of them covered by an unmet prerequisite) in a masked
// scroll view, and the floating progress panel of a running craft. Goal: the whole frame (hub refresh,
// entries' price colours and button checks, layout, the floating panel's placement) in at most 50 us.
// BM_HubEngineFrameWithAClick: the widget tree alone (the same shape built from bare widgets) with a press
// and a release delivered each frame.
#include "core/world/GameTypes.h"
#include "core/world/Main.h"
#include "economy/AbstractStorage.h"
#include "economy/ItemImprovement.h"
#include "platform/PlatformTypes.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/navigation/NullNavigation.h"
#include "platform/render/Camera.h"
#include "platform/services/ServiceLocator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/WorldAnchoredPanel.h"
#include "ui/CraftTaskPanelUI.h"
#include "ui/UI.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace rh {
namespace {

// Sets the size of both benchmarks: MakeHub builds this many bare entries and sizes its list from
// it, and EntryTypes gathers this many item types, which HubContent and HubScene then follow
// through types.size(). kFloating is used by MakeHub alone; the other benchmark gets its floating
// panel from a running craft.
constexpr int kEntries = 40;
constexpr int kFloating = 10;

// Returns the transform rather than the object, so callers reach the object through gameObject()
// to add widgets or to use it as the next parent. The pivot stays at the component's default; the
// scroll list is the one element that changes it afterwards.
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

// Owns the engine; events and floating are plain pointers to things that live in it, so they hold
// only as long as the engine does. Returning a Hub by value keeps them valid, because the engine
// itself sits on the heap and does not move.
struct Hub {
    std::unique_ptr<Engine> engine;
    EventSystem* events = nullptr;
    std::vector<WorldAnchoredPanel*> floating;
    Vector2 press;
    int elements = 0;
};

// Builds the widgets by hand, with no scene file, templates or game types, so the measured frame
// contains platform work only. The last steps depend on order: one frame, then a layout, and only
// then is the button's screen position read.
Hub MakeHub() {
    RegisterPlatformComponents();
    EngineOptions o;
    o.simulatedClock = true;
    Hub h;
    h.engine = std::make_unique<Engine>(o);
    AddPlatformSystems(*h.engine);
    Scene& s = h.engine->scene();
    h.events = EventSystem::Of(*h.engine);
    // Clicks are handed straight to PointerDown and PointerUp by the benchmark, so the event
    // system must not take pointer events from the input as well.
    h.events->readInput = false;
    // Must agree with the pixel size given to the camera below, since floating panels take a world
    // position to a place on this screen. Against the canvas's reference of 540 x 960 the scale is
    // 2 on both axes.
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
    // The pivot at the top edge makes the list hang down from its anchor; a centred one would put
    // half of its 4400 units (110 x 40) above the panel's top.
    list->pivot = {0.5f, 1.0f};
    panel->gameObject().AddComponent<ScrollRect>()->content = list->RefAs<RectTransform>();
    // Each entry creates fifteen RectTransforms: its own, header, description, four price blocks
    // with a count in each, level, button, button label and mask. Forty entries therefore make
    // 600.
    for (int i = 0; i < kEntries; ++i) {
        // Entries are 100 high at a pitch of 110, which leaves gaps of 10. With a centred pivot,
        // entry 0 spans 10 to 110 below the list's top, and entry 39, at -60 - 4290 = -4350, ends
        // at 4400, exactly the list's height. A change of pitch must be made here and in the
        // list's height together.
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
            // The blocks sit at x = 60, 110, 160 and 210 and are 46 wide, so they stay 4 apart and
            // do not overlap.
            RectTransform* block = Element(s, "Price" + std::to_string(p), &eo, {0, 0}, {0, 0},
                                           {60.0f + 50.0f * static_cast<float>(p), 20}, {46, 24});
            block->gameObject().AddComponent<Image>()->raycastTarget = false;
            Element(s, "Count", &block->gameObject(), lo, hi, {}, {})->gameObject().AddComponent<Text>();
        }
        Element(s, "Level", &eo, {1, 1}, {1, 1}, {-40, -15}, {60, 24})->gameObject().AddComponent<Text>();
        // The names Entry3 and CraftBtn are part of two path lookups, one at the end of this
        // function and one in the click benchmark. Both dereference the result unchecked, so a
        // rename here has to be made there too.
        RectTransform* btn = Element(s, "CraftBtn", &eo, {1, 0}, {1, 0}, {-70, 30}, {120, 44});
        btn->gameObject().AddComponent<Image>();
        btn->gameObject().AddComponent<Button>();
        Element(s, "Label", &btn->gameObject(), lo, hi, {}, {})->gameObject().AddComponent<Text>()->text =
            "CRAFT";
        // Stretched over the whole entry, button included, so it is switched off; an active mask
        // would lie over the button that the benchmark presses.
        RectTransform* mask = Element(s, "Mask", &eo, lo, hi, {}, {});
        mask->gameObject().AddComponent<Image>();
        mask->gameObject().SetActive(false);
    }
    // A plain object without a RectTransform, so it adds nothing to the count in elements.
    GameObject* folder = s.CreateGameObject("GamePanels", canvasObj);
    for (int i = 0; i < kFloating; ++i) {
        GameObject* target = s.CreateGameObject("Item" + std::to_string(i));
        // Targets stand outside the canvas, spread over x = -5 to 4 and z = 0 to 2, so the panels
        // have different points to follow; target 7, for example, is at (2, 0, 1).
        target->transform().SetPosition({static_cast<float>(i) - 5.0f, 0, static_cast<float>(i % 3)});
        RectTransform* f = Element(s, "Floating" + std::to_string(i), folder, c, c, {}, {160, 60});
        f->gameObject().AddComponent<Image>();
        auto* anchor = f->gameObject().AddComponent<WorldAnchoredPanel>();
        anchor->target = target->ref();
        anchor->screenOffset = {0, 200};
        h.floating.push_back(anchor);
    }
    // A frame of zero length starts the components without advancing game time. The explicit
    // layout then places the rectangles, which ScreenCenter needs: read earlier, it would not give
    // the button's final place.
    h.engine->Frame(0.0);
    h.events->Layout();
    // Worked out once and reused for every click, which holds as long as nothing scrolls the list
    // or changes the screen size.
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

namespace fs = std::filesystem;

// 40 craft item types: every item type but the storage of building material, which the camp stocks from.
std::vector<ResourceType> EntryTypes() {
    // Walks the enum's numeric values upwards from backPack until there are enough. The loop has
    // no other end, so it relies on the enumerators from there on being consecutive and numerous
    // enough; past the last one it would collect values that name no item.
    std::vector<ResourceType> out;
    for (int v = static_cast<int>(ResourceType::backPack); out.size() < static_cast<size_t>(kEntries); ++v)
        if (static_cast<ResourceType>(v) != ResourceType::buildingMaterialStorage)
            out.push_back(static_cast<ResourceType>(v));
    return out;
}

// Writes a throwaway content folder: the shipped templates and localisation, with bench assets in
// place of the shipped ones. Asset "Bench<i>" describes types[i], and HubScene refers to it by
// that same index, so both must be given the same list. The caller removes the folder.
fs::path HubContent(const std::vector<ResourceType>& types) {
    const fs::path dir = fs::temp_directory_path() / ("rh-ui-bench-" + std::to_string(::getpid()));
    // A folder left by an earlier process with the same id has to go first, because fs::copy
    // without an overwrite option fails on files that already exist.
    fs::remove_all(dir);
    fs::create_directories(dir / "assets");
    fs::copy(fs::path(RH_DEFAULT_CONTENT_DIR) / "templates", dir / "templates", fs::copy_options::recursive);
    fs::copy(fs::path(RH_DEFAULT_CONTENT_DIR) / "localisation", dir / "localisation",
             fs::copy_options::recursive);
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before the engine reads it.
    std::ofstream(dir / "assets/BenchYard.json")
        << R"({"type": "StorageSO", "craftItem": "buildingMaterialStorage",
        "capacity": 100000, "craftParams": {"coef": 1}})";
    for (size_t i = 0; i < types.size(); ++i) {
        const std::string name = EnumName(types[i]);
        // The prerequisite applies to craft level 2 and asks for the storage at level 5, while
        // HubScene places the yard at level 1. Items built to level 1 therefore wait on it, and
        // items at level 0 do not.
        std::ofstream(dir / "assets" / ("Bench" + std::to_string(i) + ".json"))
            << R"({"type": "RequiredResourcesSO", "craftItem": ")" << name << R"(",
            "itemsList": [{"collectablesItemCount": {"resourceType": "buildingMaterial", "count": 10}},
                          {"collectablesItemCount": {"resourceType": "parts", "count": 4}}],
            "needOtherResourceList": [{"forCraftLevel": 2, "needResource": "buildingMaterialStorage",
                                       "needResourceLevel": 5}],
            "additionalParamsList": [{"paramName": "Name", "value": ")"
            << name << R"("}, {"paramName": "Description", "value": ")" << name << R"("}],
            "craftParams": {"coef": 1.5, "craftTime": 10}, "collectorsCount": 1})";
    }
    return dir;
}

// Assembles the scene as JSON text from three comma-separated runs of objects: items, list entries
// and services. References are paths such as "Canvas/CraftPanel/ScrollView/Content", so moving or
// renaming an object means changing the paths that lead to it.
std::string HubScene(const std::vector<ResourceType>& types) {
    std::string items, entries, services;
    // Items stand on a grid of 8 columns and 5 rows, 3 units apart: item 0 at (-12, 0, 0), item 39
    // at (9, 0, 12). Entry i carries the type of item i, which is what ties the two together.
    for (size_t i = 0; i < types.size(); ++i) {
        // Every other item is built, so that its next level waits on an unmet prerequisite.
        items += std::string(i ? "," : "") + R"({"name": "Item)" + std::to_string(i) + R"(", "position": [)" +
                 std::to_string(static_cast<int>(i % 8) * 3 - 12) + ", 0, " +
                 std::to_string(static_cast<int>(i / 8) * 3) +
                 R"(], "components": [{"type": "SimpleCraftItem", "SOData": "Bench)" + std::to_string(i) +
                 R"(", "level": )" + (i % 2 ? "1" : "0") + "}]}";
        entries += std::string(i ? "," : "") + R"({"template": "ui/CraftTaskEntry", "name": "Entry)" +
                   std::to_string(i) + R"(", "overrides": {"CraftTaskPanelUI": {"craftResourceType": ")" +
                   EnumName(types[i]) + R"("}}})";
    }
    for (const char* s : {"ResourceManager", "Tutorial", "ExpeditionTransportManager", "AdsHandler", "Logger",
                          "SharedObjects", "ClickablesContainersHandler", "ExpeditionHandler", "SoundMusic",
                          "GoldenDropHandler", "AnalyticsEventReporter", "GameEventsManager"})
        services += std::string(services.empty() ? "" : ",") + R"({"name": ")" + s +
                    R"(", "components": [{"type": ")" + s + R"("}]})";
    // The craft panel starts inactive and is opened by the benchmark. Its entries have no
    // positions of their own: the LayoutGroup stacks them and fits the content's height, so layout
    // is part of the measured work, unlike the fixed offsets in MakeHub.
    return R"({"name": "HubBench", "objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 20, -10], "rotation": [60, 0, 0],
         "components": [{"type": "Camera"}]},
        {"name": "Main", "components": [{"type": "Main", "craftFolder": "Craft", "mainCamera": "Main Camera"}]},
        {"name": "Services", "children": [)" +
           services + R"(, {"name": "UI", "components": [{"type": "UI", "craftPanel": "Canvas/CraftPanel",
            "gamePanelsFolder": "Canvas/GamePanels", "craftPanelPrefab": "ui/CraftProgressPanel"}]}]},
        {"name": "Craft", "children": [{"name": "Yard", "components": [{"type": "SimpleStorage",
            "SOData": "BenchYard", "level": 1, "resourceTypeList": ["buildingMaterial"]}]}, )" +
           items + R"(]},
        {"name": "Canvas", "components": [{"type": "RectTransform"},
            {"type": "Canvas", "referenceResolution": [540, 960], "matchWidthOrHeight": 0.5}], "children": [
          {"name": "GamePanels", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]}]},
          {"name": "CraftPanel", "active": false, "components": [{"type": "RectTransform", "anchorMin": [0, 0],
              "anchorMax": [1, 1]}, {"type": "Image"}], "children": [
            {"name": "ScrollView", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                "sizeDelta": [-20, -160]}, {"type": "Image"}, {"type": "RectMask"},
                {"type": "ScrollRect", "content": "Canvas/CraftPanel/ScrollView/Content"}], "children": [
              {"name": "Content", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
                  "pivot": [0.5, 1]}, {"type": "LayoutGroup", "spacing": 10, "fitContent": true}], "children": [)" +
           entries + "]}]}]}]}]}";
}

// A frame of the game with the craft list open, as the engine runs it.
void BM_HubUiFrame(benchmark::State& state) {
    // Comes before the load, because the scene names its components by type string.
    RegisterGameTypes();
    const std::vector<ResourceType> types = EntryTypes();
    const fs::path content = HubContent(types);
    Services().SetLocalisation(TableLocalisation::Open(content / "localisation", "en"));
    EngineOptions o;
    o.contentDir = content;
    o.simulatedClock = true;
    Engine engine(o);
    PlatformBackends backends;
    backends.navigation = std::make_unique<NullNavigation>();
    AddPlatformSystems(engine, std::move(backends));
    EventSystem* events = EventSystem::Of(engine);
    events->readInput = false;
    events->SetScreenSize(540, 960);
    auto r = engine.LoadSceneJson(nlohmann::json::parse(HubScene(types)), "hub.json", "HubBench");
    // A scene with load errors is reported as skipped instead of timed, since a partly built hub
    // would give a misleadingly low figure.
    if (!r.errors.empty()) {
        state.SkipWithError(r.errors.front().c_str());
        return;
    }
    // Lets the loaded components start before Main and UI are fetched and dereferenced below.
    engine.Frame(1.0 / 60.0);
    Main& m = *SharedService<Main>();
    UI& hub = *SharedService<UI>();
    // Stocks the yard before the craft begins; 500 is far above the 10 building material an item
    // asks for, and far below the yard's capacity of 100000.
    m.GetStorageWithThisResource(ResourceType::buildingMaterial)
        ->ReceiveResource(ResourceType::buildingMaterial, 500, false);
    // One craft runs, so its progress panel floats over its item; then the list is open.
    hub.CraftItem(m.GetCraftItemImprovement(types[0]), nullptr, false);
    hub.ShowHidePanel(hub.craftPanel.Get());
    // One untimed frame after opening, so that the work of first showing the list stays out of the
    // loop and the entries are up before they are counted.
    engine.Frame(1.0 / 60.0);
    // Counts the entries that have found their craft item. The "entries" counter should read 40; a
    // lower value means the timing covers less work than intended.
    int entriesShown = 0;
    for (CraftTaskPanelUI* e : engine.scene().FindObjectsOfType<CraftTaskPanelUI>())
        entriesShown += e->craftItem ? 1 : 0;
    for (auto _ : state)
        engine.Frame(1.0 / 60.0);
    state.counters["entries"] = static_cast<double>(entriesShown);
    state.counters["floating"] = static_cast<double>(hub.gamePanelsFolder->childCount());
    fs::remove_all(content);
}
BENCHMARK(BM_HubUiFrame)->Unit(benchmark::kMicrosecond);

// The whole engine frame of the same scene with a press and a release delivered: the event system's
// pass, the buttons' tint refresh and the floating panels' placement, as the game runs it.
void BM_HubEngineFrameWithAClick(benchmark::State& state) {
    // Built outside the loop, so setup is not timed, and one hub serves all iterations.
    Hub h = MakeHub();
    int clicks = 0;
    h.engine->scene()
        .FindByPath("Canvas/CraftPanel/Content/Entry3/CraftBtn")
        ->GetComponent<Button>()
        ->OnClicked.Add([&] { ++clicks; });
    for (auto _ : state) {
        // Press and release come at the same point and before the frame, so both land on the same
        // button and make one whole click per iteration.
        h.events->PointerDown(kMousePointer, h.press);
        h.events->PointerUp(kMousePointer, h.press);
        h.engine->Frame(1.0 / 60.0);
    }
    // Should match the number of iterations; a zero would show that the presses miss the button
    // and that the time covers no click handling.
    state.counters["clicks"] = static_cast<double>(clicks);
}
BENCHMARK(BM_HubEngineFrameWithAClick)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace rh
