/*
 * Exercises pointer input on canvases built from scene text: which element is hit, when a press
 * becomes a click or a drag, and what buttons and sliders then call. A test loads elements, sends
 * pointer events through the shared fixture and reads the outcome from the journal, where the
 * bound methods leave a line, or from callbacks added in code. Order matters in the layouts, since
 * later siblings lie over earlier ones and a covering element keeps the pointer from what is below
 * it. Showing, hiding, copying and destroying elements between clicks checks that hit testing and
 * bindings follow the live scene.
 */
#include "../TestCaseNames.h"
#include "UiTestKit.h"

#include "platform/io/Log.h"

namespace rh::test {
namespace {

// Anchors at the parent's corners with no extra size make the element exactly fill its parent.
const std::string kFull = "\"anchorMin\": [0, 0], \"anchorMax\": [1, 1], \"sizeDelta\": [0, 0]";
// A 200 x 200 element centred at (cx, cy) canvas units from the bottom-left corner.
std::string At200(int cx, int cy) {
    return "\"anchorMin\": [0, 0], \"anchorMax\": [0, 0], \"anchoredPosition\": [" + std::to_string(cx) +
           ", " + std::to_string(cy) + "], \"sizeDelta\": [200, 200]";
}
const std::string kImage = R"({"type": "Image"})";
// The target is the scene path of the object that receives Ping. Tests pass the button's own path,
// so the journal line carries the name of the button that was clicked.
std::string PingButton(const std::string& target) {
    return R"({"type": "Image"}, {"type": "Button", "onClick": [{"target": ")" + target +
           R"(", "method": "Ping"}]}, {"type": "UiProbe"})";
}

std::string NameOf(Graphic* g) {
    return g ? g->gameObject().name() : "none";
}

TEST_F(UiTest, HitTestingFindsTheTopmostRaycastTarget) {
    // Back covers x 400 to 600 and Front 550 to 750, so both contain x = 580. The child is placed
    // from Back's lower left corner at (400, 400), which puts its centre at (500, 500).
    LoadCanvas(
        Element("Back", At200(500, 500), kImage,
                Element("Child",
                        "\"anchorMin\": [0, 0], \"anchorMax\": [0, 0], \"anchoredPosition\": [100, 100], "
                        "\"sizeDelta\": [50, 50]",
                        kImage)) +
        "," + Element("Front", At200(650, 500), kImage) + "," +
        Element("Label", At200(500, 500), R"({"type": "Text", "text": "not a target"})"));
    struct Case {
        Vector2 at;
        const char* hit;
    } cases[] = {
        {{420, 420}, "Back"},  // only the back element is there
        {{500, 500}, "Child"}, // a child lies over its parent; the label on top takes no pointer
        {{580, 500}, "Front"}, // the later sibling is drawn over the earlier one
        {{700, 500}, "Front"}, {{100, 100}, "none"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NameOf(events->Raycast(c.at)), c.hit) << c.at.x << "," << c.at.y;
    // The full list runs from the topmost element down, so its first entry is the one Raycast
    // returns.
    auto all = events->RaycastAll({580, 500});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(NameOf(all[0]), "Front");
    EXPECT_EQ(NameOf(all[1]), "Back");

    // Taking away the top element in two different ways, by hiding the object and by switching off
    // its raycast flag, must both let the pointer through to Back.
    At("Canvas/Front")->SetActive(false);
    Get<Image>("Canvas/Back/Child")->raycastTarget = false;
    EXPECT_EQ(NameOf(events->Raycast({580, 500})), "Back");
    EXPECT_EQ(NameOf(events->Raycast({500, 500})), "Back");
}

TEST_F(UiTest, ACanvasWithAHigherSortingOrderIsHitFirst) {
    Load("{\"name\": \"Ui\", \"objects\": [" +
             Element("Top", "", "{\"type\": \"Canvas\", \"sortingOrder\": 5}", Element("A", kFull, kImage)) +
             "," + Element("Bottom", "", "{\"type\": \"Canvas\"}", Element("B", kFull, kImage)) + "]}",
         "Ui");
    Frames(1);
    // The canvas listed first wins through its order of 5. At -1 it falls below the other canvas,
    // which sets no order of its own.
    EXPECT_EQ(NameOf(events->Raycast({10, 10})), "A");
    Get<Canvas>("Top")->sortingOrder = -1;
    EXPECT_EQ(NameOf(events->Raycast({10, 10})), "B");
    // Puts the winning order back first, so that only the disabled canvas can explain the hit on
    // the other one.
    Get<Canvas>("Top")->sortingOrder = 5;
    Get<Canvas>("Top")->SetEnabled(false);
    EXPECT_EQ(NameOf(events->Raycast({10, 10})), "B") << "a switched-off canvas shows and takes nothing";
}

TEST_F(UiTest, ACoverSwallowsThePointerAndTheWorldSurfaceDoesNot) {
    LoadCanvas(Element("World", kFull, R"({"type": "Image", "worldSurface": true})") + "," +
               Element("Ok", At200(500, 500), PingButton("Canvas/Ok")) + "," +
               Element("Cover", At200(500, 500), kImage));
    Click({500, 500});
    EXPECT_EQ(journal().Count("Ping Ok"), 0);
    // A plain image without any handler still counts as interface under the pointer, and it stops
    // the click from reaching the button below.
    EXPECT_TRUE(events->IsPointerOverGameObject(kMousePointer));

    events->PointerMove(kMousePointer, {100, 100});
    EXPECT_FALSE(events->IsPointerOverGameObject(kMousePointer)) << "the world surface is the world";

    At("Canvas/Cover")->SetActive(false);
    Click({500, 500});
    EXPECT_EQ(journal().Count("Ping Ok"), 1);
    EXPECT_TRUE(events->IsPointerOverGameObject(kMousePointer));
}

// One press and release: how far the pointer moves, at which canvas scale, and whether that still
// counts as a click.
struct DragCase {
    float canvasScale;
    float distance; // pixels between press and release
    bool clicks;
};

class UiClickOrDrag : public UiTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(UiClickOrDrag, APressThatMovedPastTheThresholdIsADragNotAClick) {
    const DragCase& c = GetParam();
    LoadCanvas(Element("Ok", kFull, PingButton("Canvas/Ok")), c.canvasScale);
    // The button fills the canvas, so the release is still over it and the distance alone decides.
    Drag({300, 300}, {300 + c.distance, 300});
    EXPECT_EQ(journal().Count("Ping Ok"), c.clicks ? 1 : 0) << c.distance << " px at scale " << c.canvasScale;
    // Whatever happened, the next plain press clicks.
    Click({300, 300});
    // The second press adds exactly one click, which shows that a finished drag leaves nothing
    // behind that would block it.
    EXPECT_EQ(journal().Count("Ping Ok"), c.clicks ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Table, UiClickOrDrag,
                         ::testing::Values(DragCase{1, 0, true}, DragCase{1, 9.5f, true},
                                           DragCase{1, 10, false}, DragCase{1, 80, false},
                                           DragCase{2, 15, true}, DragCase{2, 19.5f, true},
                                           DragCase{2, 25, false}),
                         [](const auto& info) {
                             const DragCase& c = info.param;
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so a number such as 9.5 cannot be put in as it stands.
                             return "Scale" + CaseNumber(c.canvasScale) + "Moved" + CaseNumber(c.distance) +
                                    (c.clicks ? "pxClicks" : "pxDrags");
                         });

TEST_F(UiTest, AReleaseAwayFromThePressedButtonClicksNothing) {
    LoadCanvas(Element("A", At200(200, 200), PingButton("Canvas/A")) + "," +
               Element("B", At200(200, 200 + 200), PingButton("Canvas/B")));
    // Straight down from A to B without moving in between (a lifted mouse cannot skip, a touch can).
    events->PointerDown(3, {200, 200});
    events->PointerUp(3, {200, 400});
    // A was pressed but not released on, and B was released on but not pressed, so neither may
    // click.
    EXPECT_EQ(journal().WithPrefix("Ping").size(), 0u);
}

TEST_F(UiTest, ADisabledButtonTakesThePressButDoesNothing) {
    LoadCanvas(Element("Behind", kFull, PingButton("Canvas/Behind")) + "," +
               Element("Off", At200(500, 500), PingButton("Canvas/Off")));
    auto* off = Get<Button>("Canvas/Off");
    int callbacks = 0;
    off->OnClicked.Add([&] { ++callbacks; });
    off->SetInteractable(false);
    // The disabled button lies over an enabled one that fills the canvas. It must still take the
    // press, or the click would fall through to Behind.
    Click({500, 500});
    EXPECT_EQ(journal().WithPrefix("Ping").size(), 0u) << "neither it nor the button behind it";
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(off->state(), SelectionState::Disabled);
    EXPECT_EQ(Get<Image>("Canvas/Off")->tint, off->colors.disabledColor);
    EXPECT_FALSE(off->Press());

    off->interactable = true; // flipped directly, as authored controls do
    // Writing the field does not go through SetInteractable, so the tint is only brought up to
    // date during the next frame.
    Frames(1);
    EXPECT_EQ(Get<Image>("Canvas/Off")->tint, off->colors.highlightedColor) << "the mouse is still over it";
    Click({500, 500});
    EXPECT_EQ(journal().Count("Ping Off"), 1);
    EXPECT_EQ(callbacks, 1);
}

TEST_F(UiTest, BindingsCallRegisteredMethodsWithTheirArgumentsThenTheCodesCallbacks) {
    LoadCanvas(Element("Panel", kFull, "", "", false) + "," +
               Element("Go", kFull,
                       R"({"type": "Image"}, {"type": "UiProbe"}, {"type": "Button", "onClick": [
                   {"target": "Canvas/Go", "method": "Say", "argument": "string", "stringArgument": "hi"},
                   {"target": "Canvas/Go", "method": "NoSuchMethod"},
                   {"target": "Canvas/Go", "method": "Open", "argument": "object", "objectArgument": "Canvas/Panel"},
                   {"target": "Canvas/Go", "method": "Ping"}]})"));
    Get<Button>("Canvas/Go")->OnClicked.Add([&] { journal().Add("callback"); });
    Log::Capture log;
    Click({10, 10});
    // Bindings run in the order they are authored, and callbacks added in code come after them.
    // The unknown method is reported and skipped without stopping the bindings that follow it.
    std::vector<std::string> expected{"Say hi", "Open Panel", "Ping Go", "callback"};
    std::vector<std::string> got;
    // The journal can hold other lines as well, so only those of the calls under test are kept.
    for (auto& l : journal().Lines())
        if (l.rfind("Say", 0) == 0 || l.rfind("Open", 0) == 0 || l.rfind("Ping", 0) == 0 || l == "callback")
            got.push_back(l);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.Contains("no component of \"Canvas/Go\" has a method \"NoSuchMethod\"")) << log.Text();
}

TEST_F(UiTest, ShowingAndHidingAPanelReachesItsChildrenAndTheirPointers) {
    LoadCanvas(Element(
        "Panel", kFull, R"({"type": "TestProbe", "id": "panel"})",
        Element("Ok", At200(500, 500), PingButton("Canvas/Panel/Ok") + R"(, {"type": "TestProbe"})"), false));
    // The panel is loaded inactive, so its button is hidden with it although the button itself is
    // not switched off.
    Click({500, 500});
    EXPECT_EQ(journal().Count("Ping Ok"), 0) << "a hidden panel takes no pointer";

    At("Canvas/Panel")->SetActive(true);
    // A count of one after showing it also proves that no enable call was made while the panel was
    // being loaded hidden.
    EXPECT_EQ(journal().Count("OnEnable Panel.panel"), 1);
    EXPECT_EQ(journal().Count("OnEnable Ok"), 1);
    Click({500, 500});
    EXPECT_EQ(journal().Count("Ping Ok"), 1);

    At("Canvas/Panel")->SetActive(false);
    EXPECT_EQ(journal().Count("OnDisable Panel.panel"), 1);
    EXPECT_EQ(journal().Count("OnDisable Ok"), 1);
    EXPECT_EQ(events->Raycast({500, 500}), nullptr);
    Click({500, 500});
    EXPECT_EQ(journal().Count("Ping Ok"), 1);
}

TEST_F(UiTest, ACopiedPanelsBindingsCallTheCopyNotTheOriginal) {
    LoadCanvas(Element("Entry", At200(200, 200), "", Element("Go", kFull, PingButton("Canvas/Entry/Go"))));
    // The binding was authored with the path of the original button. The copy's reference has to
    // point to the button inside the copy, or a click there would call the original.
    GameObject* copy = engine->Instantiate(*At("Canvas/Entry"), At("Canvas"));
    copy->SetName("Copy");
    // Moves the copy clear of the original, so that each click can only meet one of them.
    copy->GetComponent<RectTransform>()->anchoredPosition = {600, 600};
    Frames(1);
    Click({600, 600});
    EXPECT_EQ(journal().Count("Ping Go"), 1);
    const auto& binding = copy->FindChild("Go")->GetComponent<Button>()->onClick.front();
    // Both buttons are called Go, so the journal cannot tell which one answered; comparing the
    // target objects can.
    EXPECT_EQ(binding.target.Get(), copy->FindChild("Go"));
    Click({200, 200});
    EXPECT_EQ(journal().Count("Ping Go"), 2);
    EXPECT_EQ(Get<Button>("Canvas/Entry/Go")->onClick.front().target.Get(), At("Canvas/Entry/Go"));
}

TEST_F(UiTest, AButtonDestroyedByItsOwnClickIsSafe) {
    LoadCanvas(Element("Go", kFull, R"({"type": "Image"}, {"type": "Button"})"));
    auto* go = Get<Button>("Canvas/Go");
    int after = 0;
    go->OnClicked.Add([&] { scene().Destroy(At("Canvas/Go")); });
    // Added after the callback that destroys the button, and expected to run all the same: the
    // click finishes its list of callbacks even though the object is on its way out.
    go->OnClicked.Add([&] { ++after; });
    Click({10, 10});
    Frames(1);
    // After the frame the object can no longer be found, so the button pointer taken above must
    // not be used from here on.
    EXPECT_EQ(At("Canvas/Go"), nullptr);
    EXPECT_EQ(after, 1);
    Click({10, 10}); // nothing there now
}

TEST_F(UiTest, DragsReachTheDragHandlerWithBeginAndEnd) {
    struct DragJournal : public Component,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IPointerClickHandler {
        int begins = 0, drags = 0, ends = 0, clicks = 0;
        // Counts a begin only if the event already says that a drag is under way, so the flag has
        // to be set before the handler is called.
        void OnBeginDrag(PointerEventData& e) override { begins += e.dragging ? 1 : 0; }
        void OnDrag(PointerEventData&) override { ++drags; }
        void OnEndDrag(PointerEventData&) override { ++ends; }
        void OnPointerClick(PointerEventData&) override { ++clicks; }
    };
    LoadCanvas(Element("Surface", kFull, R"({"type": "Image"})"));
    auto* d = At("Canvas/Surface")->AddComponent<DragJournal>();
    Drag({100, 100}, {100, 300}, 4);
    EXPECT_EQ(d->begins, 1);
    // Four moves of 50 pixels give four drag calls, so the move that starts the drag is also
    // reported as a drag itself.
    EXPECT_EQ(d->drags, 4);
    EXPECT_EQ(d->ends, 1);
    // The release is over the same element, but a press that became a drag must not end in a
    // click.
    EXPECT_EQ(d->clicks, 0);
    Click({100, 100});
    EXPECT_EQ(d->clicks, 1);
    EXPECT_EQ(d->begins, 1);
}

TEST_F(UiTest, SlidersKeepTheirValueInRangeAndReportOnlyChanges) {
    // With anchors and pivot at the lower left corner, the slider spans x 0 to 500, so pointer
    // positions can be read directly as positions along it.
    LoadCanvas(Element(
        "S", "\"anchorMin\": [0, 0], \"anchorMax\": [0, 0], \"pivot\": [0, 0], \"sizeDelta\": [500, 50]",
        R"({"type": "Image"}, {"type": "UiProbe"}, {"type": "Slider", "maxValue": 5, "wholeNumbers": true,
                       "fillRect": "Canvas/S/Fill", "onValueChanged": [{"target": "Canvas/S", "method": "Value",
                       "argument": "dynamicValue"}]})",
        Element("Fill", "")));
    auto* s = Get<Slider>("Canvas/S");
    std::vector<float> seen;
    s->OnValueChanged.Add([&](float v) { seen.push_back(v); });
    struct Case {
        float set, value;
        bool reported;
    } cases[] = {{2.4f, 2, true}, {2.2f, 2, false}, {2.5f, 3, true},
                 {7.6f, 5, true}, {-1, 0, true},    {0, 0, false}};
    for (const Case& c : cases) {
        size_t before = seen.size();
        s->SetValue(c.set);
        EXPECT_EQ(s->value(), c.value) << c.set;
        EXPECT_EQ(seen.size() - before, c.reported ? 1u : 0u) << c.set;
    }
    EXPECT_EQ(journal().Count("Value 300"), 1) << "the binding receives the new value";

    s->SetValueWithoutNotify(4);
    EXPECT_EQ(s->value(), 4);
    // The fill follows even when nobody is notified: 4 of 5 puts its right anchor at 0.8.
    EXPECT_FLOAT_EQ(Rt("Canvas/S/Fill")->anchorMax.x, 0.8f);
    s->SetMaxValue(2); // a narrower range pulls the value in, and says so
    EXPECT_EQ(s->value(), 2);
    // The last value reported before this was 0, since setting 4 was silent, so a 2 here can only
    // come from the narrowed range.
    EXPECT_EQ(seen.back(), 2);

    // Pressing along the slider sets it from where the pointer is: 350 of 500 pixels is 0.7 of 0..2.
    s->SetWholeNumbers(false);
    s->SetValue(0);
    events->PointerDown(kMousePointer, {350, 25});
    // 0.7 of a range of 2 is 1.4, which is reachable only because whole numbers were switched off
    // first. The press alone sets the value, before any move.
    EXPECT_NEAR(s->value(), 1.4f, 1e-4f);
    events->PointerMove(kMousePointer, {100, 25});
    events->PointerUp(kMousePointer, {100, 25});
    // Moving with the pointer held keeps setting the value: 100 of 500 pixels is 0.2 of the range,
    // or 0.4, and the release leaves it there.
    EXPECT_NEAR(s->value(), 0.4f, 1e-4f);
}

} // namespace
} // namespace rh::test
