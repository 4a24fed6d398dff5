// The lesson engine on small scenes: the step loop, jumps, tags, the restore rule and each kind's goal.
#include "../core/GameFixture.h"

#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/ui/EventSystem.h"
#include "tutorial/AbstractTutorialBlock.h"
#include "tutorial/Tutorial.h"
#include "tutorial/blocks/TipView.h"
#include "tutorial/blocks/TutorialTipBlocks.h"
#include "tutorial/blocks/TutorialWaitBlocks.h"

#include <functional>

namespace rh::test {
namespace {

// A camera over a camera surface, a canvas with a tips folder and a target button, a world object, and
// the tutorial (inactive, so that a test can set the restored step before it starts) with `blocks` as
// its children and `steps` as its step list.
std::string LessonScene(const std::string& blocks, const std::string& steps) {
    // Both arguments are pasted in as JSON text, so each must be a comma-separated list with no
    // comma at either end. The order of the top-level objects counts: the tutorial is the seventh,
    // and the test of the missing part expects its error under /objects/6.
    return R"({"name": "Test", "objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 20, -10], "rotation": [60, 0, 0],
       "components": [{"type": "Camera"}]},
      {"name": "CameraPlane", "layer": 10, "position": [0, 20, 0],
       "components": [{"type": "BoxCollider", "size": [400, 0.001, 400]}]},
      {"name": "World", "components": [{"type": "Main", "mainCamera": "Main Camera"}]},
      {"name": "Crate", "position": [4, 0, 6], "components": [{"type": "BoxCollider"}]},
      {"name": "Rock", "position": [-4, 0, 2]},
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"name": "Target", "active": false, "components": [{"type": "RectTransform", "sizeDelta": [80, 40]},
          {"type": "Image"}, {"type": "Button"}]},
        {"name": "Tips", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
          "sizeDelta": [0, 0]}], "children": [
          {"name": "Mask", "active": false, "components": [{"type": "RectTransform", "anchorMin": [0, 0],
            "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "Image"}]}]}]},
      {"name": "Tutorial", "active": false, "components": [{"type": "Tutorial", "stepDatasList": [)" +
           steps + R"(]}], "children": [)" + blocks + "]}]}";
}

// A step of `block` (a child of the tutorial) playing part `id`.
std::string Step(const std::string& block, int id) {
    // The id picks one entry of the block's dataList, so several steps can share a block.
    // Step("Signals", 1001) gives {"tutorialBlock": "Tutorial/Signals", "id": 1001}.
    return R"({"tutorialBlock": "Tutorial/)" + block + R"(", "id": )" + std::to_string(id) + "}";
}

// A block child named `name` of `type` with `fields` and the parts `parts`.
std::string Block(const std::string& name, const std::string& type, const std::string& parts,
                  const std::string& fields = "") {
    // The fields land between the type and the dataList, so they are bare "key": value pairs
    // without outer braces or commas at the ends. The comma before them is added here, and left
    // out when there are none.
    return R"({"name": ")" + name + R"(", "components": [{"type": ")" + type + R"(")" +
           (fields.empty() ? "" : ", " + fields) + R"(, "dataList": [)" + parts + "]}]}";
}

// One wait block with a part for each id and tag. Such a part ends only when a goal is signalled,
// so the tests put it after the step under test as a place where the tutorial stops and can be
// looked at.
std::string Signals(const std::vector<std::pair<int, std::string>>& parts) {
    std::string list;
    for (auto& [id, tag] : parts)
        list += std::string(list.empty() ? "" : ", ") + R"({"id": )" + std::to_string(id) + R"(, "tag": ")" +
                tag + R"("})";
    // The name is fixed, so a scene takes one such block and its steps refer to it as
    // Step("Signals", id).
    return Block("Signals", "DelayForSignalByTagTutorial", list);
}

// Starts a small lesson from JSON text and records the step events it sends. A test that goes
// through several cases resets the engine and clears the log itself before each Start.
class TutorialEngine : public GameFixture {
protected:
    // The tip templates are written before a scene loads, since the blocks name them as prefabs.
    // The words in the template are what a tip shows when its part gives no text of its own.
    void SetUp() override {
        GameFixture::SetUp();
        WriteContent("templates/Bubble.json", R"({"components": [{"type": "RectTransform"}], "children": [
          {"name": "Body", "components": [{"type": "RectTransform"}], "children": [
            {"name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "template words"}]}]}]})");
    }
    // Loads the scene, sets the restored step, and starts the tutorial.
    Tutorial& Start(const std::string& blocks, const std::string& steps, int restored = 0) {
        // The scene's tutorial object is inactive, so loading plays nothing yet and the step and
        // the listeners can still be set.
        Load(LessonScene(blocks, steps));
        events = EventSystem::Of(*engine_);
        // Presses then come only from the PointerDown and PointerUp calls of a test.
        events->readInput = false;
        GameObject* o = Obj("Tutorial");
        Tutorial* t = o->GetComponent<Tutorial>();
        // Must be set before the object is activated, because the tutorial takes up its play from
        // this step. A value equal to the number of steps stands for a finished tutorial.
        t->step = restored;
        // The step on which the tutorial begins sends no start event, so the logs expected below
        // open with a completion, as in "complete 0", "start 1".
        t->OnStepStart.Add([this](int s) { log.push_back("start " + std::to_string(s)); });
        t->OnStepComplete.Add([this](int s) { log.push_back("complete " + std::to_string(s)); });
        t->OnTutorialComplete.Add([this] { log.push_back("over"); });
        o->SetActive(true);
        // One frame lets the first step begin. A step with nothing to wait for has already ended
        // when Start returns.
        Frames(1);
        return *t;
    }

public:
    // Time passes in fixed frames of 1/60 s, so 12 frames are 0.2 s and 60 * 9 frames are 9 s.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine_->Frame(1.0 / 60.0);
    }
    // Finds inactive objects too, which Start and the checks on the mask depend on.
    GameObject* Obj(const std::string& path) { return engine_->scene().FindByPath(path); }
    int TipsShown() { return Obj("Canvas/Tips")->childCount() - 1; } // the mask is always there

    // Set anew by each Start; it belongs to the engine of that Start and must not be used once
    // that engine is reset.
    EventSystem* events = nullptr;
    // The events in the order they were sent, so a comparison with it checks the order as well as
    // the steps.
    std::vector<std::string> log;
};

// The restored step 3 equals the number of steps, so there is no current step and a goal that
// still arrives must not count on to 4.
TEST_F(TutorialEngine, AFinishedTutorialStaysInactiveAndShowsNothing) {
    const std::string popups =
        Block("Popups", "ShowTipPopupTutorial",
              R"({"id": 1001, "tipPrefab": "Bubble"}, {"id": 1002, "tipPrefab": "Bubble"},
                                        {"id": 1003, "tipPrefab": "Bubble"})",
              R"("tipsFolder": "Canvas/Tips")");
    // The pop-ups have a valid folder and template, so a tip would show if one of the steps were
    // played.
    Tutorial& t =
        Start(popups, Step("Popups", 1001) + "," + Step("Popups", 1002) + "," + Step("Popups", 1003), 3);
    Frames(3);
    EXPECT_FALSE(t.isTutorialActive);
    EXPECT_EQ(t.GetCurrentStepData(), nullptr);
    t.SetGoal();
    Frames(1);
    EXPECT_EQ(t.step, 3);
    EXPECT_EQ(TipsShown(), 0);
    EXPECT_TRUE(log.empty());
}

TEST_F(TutorialEngine, TagsAreLookedUpExactlyAndAMissingTagIsTheNumberOfSteps) {
    Tutorial& t = Start(Signals({{1001, "intro"}, {1002, "craft"}}),
                        Step("Signals", 1001) + "," + Step("Signals", 1002));
    // The valid steps are 0 and 1, so 2 for an unknown tag cannot be mistaken for a real step. The
    // lookup minds the case: "Craft" does not find "craft".
    EXPECT_EQ(t.GetStepByTag("craft"), 1);
    EXPECT_EQ(t.GetStepByTag("Craft"), 2);
    EXPECT_EQ(t.GetStepByTag("nowhere"), 2);
    EXPECT_TRUE(t.HaveCurrentStepThisTag("intro"));
    // Only the flag changes here. The step is still 0 and its part still has the tag "intro".
    t.isTutorialActive = false;
    EXPECT_FALSE(t.HaveCurrentStepThisTag("intro")) << "an inactive tutorial has no current tag";
}

// Three steps are played: 0 jumps, 1 is to be skipped and 2 is the target. A jump completes the
// step before its destination, so going to 2 logs "complete 1" and never "start 1". The absent tag
// resolves to 3, the number of steps, which logs "complete 2" and then ends the tutorial.
TEST_F(TutorialEngine, AJumpReportsTheStepBeforeItsTargetAndAMissingTargetEndsTheTutorial) {
    struct Case {
        const char* target;
        std::vector<std::string> log;
        int step;
        bool active;
    };
    for (const Case& c : {Case{"target", {"complete 1", "start 2"}, 2, true},
                          Case{"absent", {"complete 2", "over"}, 3, false}}) {
        SCOPED_TRACE(c.target);
        log.clear();
        // Each case needs a tutorial that has not run yet, so the engine of the case before is
        // dropped.
        engine_.reset();
        const std::string blocks =
            Block("Jump", "JumpToTagIfCraftItemExistTutorial",
                  R"({"id": 2001, "tag": "jump", "jumpToTagIfTrue": ")" + std::string(c.target) + R"("})") +
            "," + Signals({{1001, "skipped"}, {1002, "target"}});
        Tutorial& t =
            Start(blocks, Step("Jump", 2001) + "," + Step("Signals", 1001) + "," + Step("Signals", 1002));
        Frames(1);
        EXPECT_EQ(log, c.log) << "an empty item list always jumps";
        EXPECT_EQ(t.step, c.step);
        EXPECT_EQ(t.isTutorialActive, c.active);
    }
}

TEST_F(TutorialEngine, AStepNamingAMissingPartIsReportedWhereTheSceneSaysIt) {
    // The scene is loaded by hand instead of through Start, because the errors are read from the
    // result of the load.
    MakeEngine();
    const auto r = engine_->LoadSceneJson(
        nlohmann::json::parse(
            LessonScene(Signals({{1001, "a"}}), Step("Signals", 1001) + "," + Step("Signals", 4242))),
        "test.json", "Test");
    ASSERT_EQ(r.errors.size(), 1u);
    // The indexes count from 0: objects/6 is the tutorial, components/0 its only component and
    // stepDatasList/1 the second step. The tutorial is inactive, so the mistake is found by the
    // load and not by playing.
    EXPECT_EQ(r.errors[0], "test.json: /objects/6/components/0/stepDatasList/1/id: step 1 names part 4242, "
                           "which its block \"Signals\" does not have");
}

// A step that lost its part while the game ran (a block removed from its object by code) is passed:
// the buttons gated on later steps are not hidden for ever.
TEST_F(TutorialEngine, AStepWithoutItsPartIsPassedWithAnError) {
    Tutorial& t = Start(Signals({{1001, "a"}, {1002, "b"}, {1003, "c"}}),
                        Step("Signals", 1001) + "," + Step("Signals", 1002) + "," + Step("Signals", 1003));
    // Changed after the load, whose check would otherwise report the missing part before the
    // tutorial could meet it.
    t.stepDatasList[1].id = 4242;
    // Ends step 0. Step 1 is then completed without ever being started, which is why the log has
    // "complete 1" but no "start 1".
    t.SetGoal();
    Frames(1);
    EXPECT_EQ(t.step, 2);
    EXPECT_TRUE(
        log_.Contains("Tutorial: step 1 cannot be played: its block has no part with id 4242; it is passed"));
    EXPECT_EQ(log, (std::vector<std::string>{"complete 0", "complete 1", "start 2"}));
    log_.Clear();
}

TEST_F(TutorialEngine, ASaveOnACraftButtonHintResumesOneStepEarlierButNeverBelowTheFirst) {
    const std::string blocks =
        Block("Entry", "ShowTipForCraftBtnTutorial",
              R"({"id": 3001, "tipTarget": "workbench"}, {"id": 3002, "tipTarget": "backPack"},
                 {"id": 3003, "tipTarget": "farm"})") +
        "," + Signals({{1001, "a"}, {1002, "b"}});
    // Begins on step 1, a plain wait, so that no craft hint is played in a scene that has no craft
    // list.
    Tutorial& t = Start(blocks,
                        Step("Entry", 3001) + "," + Step("Signals", 1001) + "," + Step("Entry", 3002) + "," +
                            Step("Signals", 1002) + "," + Step("Entry", 3003),
                        1);
    struct Case {
        int saved, resumed;
    };
    // Step 2 is a hint and falls back to 1, while step 0 is a hint with nothing before it and
    // stays. Step 3 is a wait and is kept. 5 is the number of steps, so a finished tutorial stays
    // finished, and the negative value is raised to 0.
    for (const Case& c :
         {Case{0, 0}, Case{1, 1}, Case{2, 1}, Case{3, 3}, Case{4, 4}, Case{5, 5}, Case{-2, 0}}) {
        SCOPED_TRACE(c.saved);
        EXPECT_EQ(t.StepToResume(c.saved), c.resumed);
    }
}

TEST_F(TutorialEngine, TwoStepsOfOneBlockEachPlayTheirOwnPart) {
    // The text sits directly under the root here but one level deeper in Bubble, so reading both
    // tips also shows that the text is found at either depth.
    WriteContent("templates/Other.json", R"({"components": [{"type": "RectTransform"}], "children": [
      {"name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "other words"}]}]})");
    const std::string popups =
        Block("Popups", "ShowTipPopupTutorial",
              R"({"id": 1001, "tipPrefab": "Bubble"}, {"id": 1002, "tipPrefab": "Other"})",
              R"("tipsFolder": "Canvas/Tips")");
    Tutorial& t = Start(popups, Step("Popups", 1001) + "," + Step("Popups", 1002));
    // Both steps have the same current block, so this asks which part's tip that block is showing
    // now. Without a tip it gives a text that no template contains.
    auto shown = [&] {
        GameObject* tip = t.CurrentBlock()->TipShown();
        return tip ? TipView::TextOf(tip) : std::string("(none)");
    };
    EXPECT_EQ(shown(), "template words");
    t.SetGoal();
    Frames(2);
    EXPECT_EQ(t.step, 1);
    EXPECT_EQ(shown(), "other words");
    EXPECT_EQ(TipsShown(), 1) << "the first pop-up is gone";
}

// Each kind's goal: what must not end the step, then what does.
TEST_F(TutorialEngine, EachKindEndsItsStepOnItsOwnGoal) {
    // Both actions run on the same started tutorial, wrong first, so the step must survive the one
    // and still answer to the other.
    struct Case {
        const char* name;
        std::string block;
        std::function<void(TutorialEngine&, Tutorial&)> wrong, right;
    };
    auto nothing = [](TutorialEngine&, Tutorial&) {};
    // Hands the object to the tutorial as the thing tapped, without a pointer or a ray, so the
    // object need not be on the screen.
    auto tap = [](const char* path) {
        return [path](TutorialEngine& f, Tutorial& t) { t.SetGoal(f.Obj(path)); };
    };
    // A goal without an object, which kinds that wait for a certain object or for a press must not
    // take for theirs.
    auto signal = [](TutorialEngine&, Tutorial& t) { t.SetGoal(); };
    // A real press through the event system near a corner of the screen, since the tap anywhere
    // kind has to react wherever the press falls.
    auto press = [](TutorialEngine& f, Tutorial&) {
        f.events->PointerDown(1, {5, 5});
        f.events->PointerUp(1, {5, 5});
    };
    const std::string tips = R"("tipsFolder": "Canvas/Tips")";
    const Case cases[] = {
        {"signal by tag", Block("B", "DelayForSignalByTagTutorial", R"({"id": 1})"), nothing, signal},
        {"scene object click", Block("B", "DelayForSceneObjClickTutorial", R"({"id": 1, "target": "Crate"})"),
         tap("Rock"), tap("Crate")},
        {"survivor idle", Block("B", "DelayForPersIdleTutorial", R"({"id": 1})"), tap("Crate"), signal},
        {"pop-up", Block("B", "ShowTipPopupTutorial", R"({"id": 1, "tipPrefab": "Bubble"})", tips),
         tap("Crate"), signal},
        {"pointer on a world object",
         Block("B", "ShowTipForSceneObjClickTutorial", R"({"id": 1, "showTip": true, "tipTarget": "Crate"})",
               tips + R"(, "tipPrefab": "Bubble", "pointerPrefab": "Bubble")"),
         tap("Rock"), tap("Crate")},
        {"tip until a world object is tapped",
         Block("B", "ShowTipUntilSceneObjClickTutorial",
               R"({"id": 1, "tipPrefab": "Bubble", "tipTarget": "Crate"})", tips),
         tap("Rock"), tap("Crate")},
        {"tap anywhere",
         Block("B", "ShowTipClickAnywhereTutorial", R"({"id": 1, "tipPrefab": "Bubble"})",
               tips + R"(, "tutorialMaskPanel": "Canvas/Tips/Mask")"),
         signal, press},
        {"follow camera", Block("B", "CameraFollowSceneObjTutorial", R"({"id": 1, "cameraTarget": "Crate"})"),
         tap("Crate"), signal},
        {"tip on a screen element",
         Block("B", "ShowTipTutorial", R"({"id": 1, "tipPrefab": "Bubble", "tipTarget": "Canvas/Target"})",
               tips),
         tap("Crate"), tap("Canvas/Target")},
    };
    // Each block is named B and has the part 1, so one step list serves all the kinds.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine_.reset();
        log.clear();
        Tutorial& t =
            Start(c.block + "," + Signals({{1001, "after"}}), Step("B", 1) + "," + Step("Signals", 1001));
        Frames(12); // a tip on a screen element shows 0.1 s after its step starts
        c.wrong(*this, t);
        Frames(2);
        EXPECT_EQ(t.step, 0) << "ended without its goal";
        c.right(*this, t);
        Frames(2);
        EXPECT_EQ(t.step, 1) << "did not end on its goal";
        EXPECT_EQ(TipsShown(), 0) << "left a tip behind";
        // Only the tap anywhere block names the mask here, so that is the case in which the cover
        // has to be taken off again.
        EXPECT_FALSE(Obj("Canvas/Tips/Mask")->activeSelf()) << "left the cover on";
    }
}

TEST_F(TutorialEngine, WaitsWithNothingToWaitForEndInTheFrameAfterTheyStart) {
    // The parts carry an id and nothing else: no resource, item, button or container to wait for.
    // The jump kind has no tag to go to either, and it too goes on to step 1.
    for (const char* type : {"DelayForFillStorageTutorial", "DelayForItemCraftTutorial",
                             "ShowTipUnactiveBtnTutorial", "JumpToTagIfLootContainerHackedTutorial"}) {
        SCOPED_TRACE(type);
        engine_.reset();
        log.clear();
        Tutorial& t = Start(Block("B", type, R"({"id": 1})") + "," + Signals({{1001, "after"}}),
                            Step("B", 1) + "," + Step("Signals", 1001));
        // No more frames are run here, because the single frame inside Start must have been
        // enough.
        EXPECT_EQ(t.step, 1);
        EXPECT_EQ(log, (std::vector<std::string>{"complete 0", "start 1"}));
    }
}

TEST_F(TutorialEngine, ASeeOnCameraStepMovesTheCameraOverItsTargetAndEndsWhenItArrives) {
    Tutorial& t = Start(
        Block("B", "CameraSeeOnSceneObjTutorial", R"({"id": 1, "cameraTarget": "Crate", "moveTime": 1})") +
            "," + Signals({{1001, "after"}}),
        Step("B", 1) + "," + Step("Signals", 1001));
    // The move takes 1 s, or 60 frames. With the one from Start, 31 have run at the first check
    // and 66 at the second, so the glide is first about half done and then surely over.
    Frames(30);
    EXPECT_EQ(t.step, 0) << "still moving";
    Frames(35);
    EXPECT_EQ(t.step, 1);
    const Camera* cam = Camera::MainIn(engine_->scene());
    // The camera starts at height 20 with a pitch of 60 degrees and so looks at about (0, 0, 1.5)
    // on the ground. The crate at (4, 0, 6) is off the centre until the glide has moved the
    // camera.
    const Vector3 seen = cam->WorldToScreenPoint({4, 0, 6});
    EXPECT_NEAR(seen.x, cam->pixelWidth() / 2.0f, 2.0f);
    EXPECT_NEAR(seen.y, cam->pixelHeight() / 2.0f, 2.0f);
}

// The first level has no authored camera surface: the camera glides at its own height instead of
// staying where the target cannot be seen.
TEST_F(TutorialEngine, ASeeOnCameraStepWithoutACameraSurfaceStillBringsItsTargetToTheCentre) {
    Load(LessonScene(
        Block("B", "CameraSeeOnSceneObjTutorial", R"({"id": 1, "cameraTarget": "Crate", "moveTime": 0.5})") +
            "," + Signals({{1001, "after"}}),
        Step("B", 1) + "," + Step("Signals", 1001)));
    // The surface has to be off before the tutorial is activated, which is why this test does not
    // use Start. The move of 0.5 s is over within the 40 frames that follow.
    Obj("CameraPlane")->SetActive(false);
    Obj("Tutorial")->SetActive(true);
    Frames(40);
    Tutorial& t = *Obj("Tutorial")->GetComponent<Tutorial>();
    EXPECT_EQ(t.step, 1);
    const Camera* cam = Camera::MainIn(engine_->scene());
    EXPECT_FLOAT_EQ(cam->transform().position().y, 20.0f) << "the camera keeps its height";
    const Vector3 seen = cam->WorldToScreenPoint({4, 0, 6});
    EXPECT_NEAR(seen.x, cam->pixelWidth() / 2.0f, 2.0f);
    EXPECT_NEAR(seen.y, cam->pixelHeight() / 2.0f, 2.0f);
}

// A tip pointed at what is not there must neither crash nor cover the screen with nothing to press.
TEST_F(TutorialEngine, ATipWithNothingToPointAtLeavesTheScreenFreeAndIsPassedAfterAWhile) {
    const std::string tips = R"("tipsFolder": "Canvas/Tips")";
    // The three blocks lack a target in different ways: a screen tip and a world pointer that name
    // none, and a craft hint for an entry that no list in the scene holds. Each names the mask, so
    // each could have covered the screen.
    for (
        const std::string& block :
        {Block(
             "B", "ShowTipTutorial",
             R"({"id": 1, "tipPrefab": "Bubble", "applyMaskPanel": true, "tutorialMaskPanel": "Canvas/Tips/Mask"})",
             tips),
         Block("B", "ShowTipForSceneObjClickTutorial", R"({"id": 1})",
               tips + R"(, "pointerPrefab": "Bubble", "tutorialMaskPanel": "Canvas/Tips/Mask")"),
         Block("B", "ShowTipForCraftBtnTutorial", R"({"id": 1, "tipTarget": "workbench", "applyMask": true})",
               R"("tutorialMaskPanel": "Canvas/Tips/Mask")")}) {
        SCOPED_TRACE(block);
        engine_.reset();
        log_.Clear();
        Tutorial& t =
            Start(block + "," + Signals({{1001, "after"}}), Step("B", 1) + "," + Step("Signals", 1001));
        // Long enough for a tip that shows 0.1 s after its step starts to have tried and failed.
        Frames(12);
        EXPECT_FALSE(Obj("Canvas/Tips/Mask")->activeSelf());
        EXPECT_GE(log_.ErrorCount(), 1);
        EXPECT_TRUE(log_.Contains("is passed after 10 s"));
        // With the frames already run this makes 553, about 9.2 s, still short of the 10 s limit.
        // The next 120 bring it to about 11.2 s, past it.
        Frames(60 * 9);
        EXPECT_EQ(t.step, 0);
        Frames(60 * 2);
        EXPECT_EQ(t.step, 1);
        log_.Clear();
    }
}

} // namespace
} // namespace rh::test
