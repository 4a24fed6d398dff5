#pragma once
#include "core/CollectablesItemCount.h"
#include "core/Enums.h"
#include "platform/assets/Template.h"
#include "platform/math/Vector3.h"
#include "platform/ui/Button.h"
#include "tutorial/AbstractTutorialBlock.h"
#include "tutorial/blocks/ButtonHint.h"

#include <string>
#include <vector>

namespace rh {

class CollectorImprovePanelUI;
class CraftTaskPanelUI;

// What every tip kind shares: the folder its tips go under (the hub's when not given), the tip it shows
// and a step that cannot point where it was told to, passed after a bounded wait.
class TipBlockBase {
protected:
    GameObject* Folder(const MainRefs& self, const Ref<GameObject>& own) const;
    // True once a step that could not show its hint has waited long enough to be passed.
    bool StuckLongEnough(const MainRefs& self) const;
    bool stuck_ = false;
};

struct ShowTipDataTutorial : AbstractTutorialBlockPart {
    TemplateRef tipPrefab;
    std::string tipText;
    ResourceType resourceType = ResourceType::none; // the tip's icon, and the item whose craft ends the step
    Ref<GameObject> tipTarget;
    Vector3 posCorrection;
    bool applyMaskPanel = false;
    Ref<GameObject> tutorialMaskPanel;
    template <class V> static void Fields(V& v) {
        AbstractTutorialBlockPart::Fields(v);
        v("tipPrefab", &ShowTipDataTutorial::tipPrefab);
        v("tipText", &ShowTipDataTutorial::tipText);
        v("resourceType", &ShowTipDataTutorial::resourceType);
        v("tipTarget", &ShowTipDataTutorial::tipTarget);
        v("posCorrection", &ShowTipDataTutorial::posCorrection);
        v("applyMaskPanel", &ShowTipDataTutorial::applyMaskPanel);
        v("tutorialMaskPanel", &ShowTipDataTutorial::tutorialMaskPanel);
    }
};

// Shows a screen element (revealing it when hidden) with a tip beside it, 0.1 s after the step starts;
// with the cover, a copy of the element stands above it so that only it can be pressed. Ends when the
// element (or its copy) is pressed, when the item of `resourceType` is being crafted, or on a plain signal.
class ShowTipTutorial : public TutorialBlock<ShowTipDataTutorial>, TipBlockBase {
public:
    static constexpr float kShowDelay = 0.1f;
    Ref<GameObject> tipsFolder;
    Ref<GameObject> tipGO;
    Ref<GameObject> tempButtonGO;
    bool isGoal = false;

    std::string GetName() const override { return "ShowTip"; }
    void LeaveBehind(AbstractTutorialBlockPart& part) override;
    void Abandon() override;
    GameObject* TipShown() const override { return tipGO.Get(); }
    void SetGoal() override;
    void SetGoal(GameObject* object) override;
    void Update() override;

    template <class V> static void Fields(V& v) {
        TutorialBlock::Fields(v);
        v("tipsFolder", &ShowTipTutorial::tipsFolder);
        v("isGoal", &ShowTipTutorial::isGoal, kFieldRuntime);
    }

protected:
    void StartPart(ShowTipDataTutorial& part) override;
    bool Reached(ShowTipDataTutorial& part) override;
    std::string Describe(const ShowTipDataTutorial& part) const override;
    GameObject* Target(const ShowTipDataTutorial& part) const override;

private:
    void Show(ShowTipDataTutorial& part);
    ShowTipDataTutorial* dataBlock_ = nullptr;
    float showIn_ = -1.0f; // seconds until the tip appears; below 0: nothing pending
};

struct ShowTipClickAnywhereDataTutorial : AbstractTutorialBlockPart {
    TemplateRef tipPrefab;
    std::string tipText;
    Vector3 posCorrection;
    template <class V> static void Fields(V& v) {
        AbstractTutorialBlockPart::Fields(v);
        v("tipPrefab", &ShowTipClickAnywhereDataTutorial::tipPrefab);
        v("tipText", &ShowTipClickAnywhereDataTutorial::tipText);
        v("posCorrection", &ShowTipClickAnywhereDataTutorial::posCorrection);
    }
};

// A tip over the cover; the first tap anywhere ends it.
class ShowTipClickAnywhereTutorial : public TutorialBlock<ShowTipClickAnywhereDataTutorial>, TipBlockBase {
public:
    Ref<GameObject> tipsFolder;
    Ref<GameObject> tutorialMaskPanel;
    Ref<GameObject> tipGO;

    std::string GetName() const override { return "ShowTipClickAnywhere"; }
    void Abandon() override;
    GameObject* TipShown() const override { return tipGO.Get(); }
    template <class V> static void Fields(V& v) {
        TutorialBlock::Fields(v);
        v("tipsFolder", &ShowTipClickAnywhereTutorial::tipsFolder);
        v("tutorialMaskPanel", &ShowTipClickAnywhereTutorial::tutorialMaskPanel);
    }

protected:
    void StartPart(ShowTipClickAnywhereDataTutorial& part) override;
    bool Reached(ShowTipClickAnywhereDataTutorial& part) override;
    std::string Describe(const ShowTipClickAnywhereDataTutorial&) const override { return "a tap anywhere"; }
    GameObject* Target(const ShowTipClickAnywhereDataTutorial&) const override {
        return tutorialMaskPanel.Get();
    }
};

struct ShowTipForCraftBtnDataTutorial : AbstractTutorialBlockPart {
    ResourceType tipTarget = ResourceType::none; // the craft list entry
    bool applyMask = false;
    std::string tipText; // optional: a tip beside the entry's button
    Vector3 posCorrection;
    template <class V> static void Fields(V& v) {
        AbstractTutorialBlockPart::Fields(v);
        v("tipTarget", &ShowTipForCraftBtnDataTutorial::tipTarget);
        v("applyMask", &ShowTipForCraftBtnDataTutorial::applyMask);
        v("tipText", &ShowTipForCraftBtnDataTutorial::tipText);
        v("posCorrection", &ShowTipForCraftBtnDataTutorial::posCorrection);
    }
};

// What the hints on a button of an open list share (a craft list entry, a skill row): the pointer, the
// tip and the copy above the cover on the button; the goal is the button's press, reported by the entry's
// `actionTutorial`. The list closed without the press plays the step before again (the tip on the hub's
// button that opens the list), so the cover never stays with nothing under it to press.
class ListButtonHint : public TipBlockBase {
public:
    Ref<GameObject> buttonsFolder; // holds the list's entries
    Ref<GameObject> tutorialMaskPanel;
    Ref<GameObject> tipsFolder; // the copy of the button, the pointer and the tip go here
    TemplateRef pointerPrefab;
    TemplateRef tipPrefab;
    bool isGoal = false;

    template <class V> static void ListFields(V& v) {
        v("buttonsFolder", &ListButtonHint::buttonsFolder);
        v("tutorialMaskPanel", &ListButtonHint::tutorialMaskPanel);
        v("tipsFolder", &ListButtonHint::tipsFolder);
        v("pointerPrefab", &ListButtonHint::pointerPrefab);
        v("tipPrefab", &ListButtonHint::tipPrefab);
        v("isGoal", &ListButtonHint::isGoal, kFieldRuntime);
    }

protected:
    struct Look {
        bool applyMask = false;
        std::string tipText;
        Vector3 posCorrection;
    };
    // Points at `button` of `entry` (whose press raises `action`), or, without a button to point at, logs
    // `missing` and lets the step be passed after a while.
    void Begin(AbstractTutorialBlock& self, Component* entry, Event<>* action, GameObject* button,
               const AbstractTutorialBlockPart& part, const Look& look, const std::string& missing);
    // The goal poll: true once the button was pressed; false while the list is open, and when it was
    // closed without the press (the step before is started again).
    bool Poll(AbstractTutorialBlock& self, const GameObject* listPanel);
    // Takes the hint down and gives the entry its callback back.
    void TidyUp();
    GameObject* Button() const { return entry_ ? button_.Get() : nullptr; }
    GameObject* Pressable() const { return hint_.copy() ? hint_.copy() : Button(); }

    ButtonHint hint_;

private:
    Ref<Component> entry_;
    Event<>* action_ = nullptr;   // the entry's, valid while `entry_` is
    const void* owner_ = nullptr; // the block that subscribed to it
    Ref<GameObject> button_;
};

// Points at one entry of the open craft list; ends when that entry's craft button is pressed. Closing
// the list instead plays the step before again (the tip on the hub's craft button).
class ShowTipForCraftBtnTutorial : public TutorialBlock<ShowTipForCraftBtnDataTutorial>,
                                   public ListButtonHint {
public:
    std::string GetName() const override { return "ShowTipForCraftBtn"; }
    void Abandon() override;
    GameObject* TipShown() const override { return hint_.tip(); }
    bool NeedsThePanelOfThePreviousStep() const override { return true; }
    void SetGoal() override;
    void Update() override { hint_.Follow(Button()); }

    template <class V> static void Fields(V& v) {
        TutorialBlock::Fields(v);
        ListFields(v);
    }

protected:
    void StartPart(ShowTipForCraftBtnDataTutorial& part) override;
    bool Reached(ShowTipForCraftBtnDataTutorial& part) override;
    std::string Describe(const ShowTipForCraftBtnDataTutorial& part) const override;
    GameObject* Target(const ShowTipForCraftBtnDataTutorial&) const override { return Pressable(); }
};

struct ShowTipForUpgradeBtnDataTutorial : AbstractTutorialBlockPart {
    CollectAnimationType tipTarget = CollectAnimationType::none; // the skill row
    bool applyMask = false;
    std::string tipText; // optional: a tip beside the row's button
    Vector3 posCorrection;
    template <class V> static void Fields(V& v) {
        AbstractTutorialBlockPart::Fields(v);
        v("tipTarget", &ShowTipForUpgradeBtnDataTutorial::tipTarget);
        v("applyMask", &ShowTipForUpgradeBtnDataTutorial::applyMask);
        v("tipText", &ShowTipForUpgradeBtnDataTutorial::tipText);
        v("posCorrection", &ShowTipForUpgradeBtnDataTutorial::posCorrection);
    }
};

// Points at one row of the open skills panel; ends when that row's button is pressed, and closes the
// panel. Closing the panel without the press plays the step before again (the tip on the hub's skills
// button), except on the step the hub ends when the panel closes ("persMovementUpgrade").
class ShowTipForUpgradeBtnTutorial : public TutorialBlock<ShowTipForUpgradeBtnDataTutorial>,
                                     public ListButtonHint {
public:
    std::string GetName() const override { return "ShowTipForUpgradeBtn"; }
    void Abandon() override;
    GameObject* TipShown() const override { return hint_.tip(); }
    bool NeedsThePanelOfThePreviousStep() const override { return true; }
    void SetGoal() override;
    void Update() override { hint_.Follow(Button()); }

    template <class V> static void Fields(V& v) {
        TutorialBlock::Fields(v);
        ListFields(v);
    }

protected:
    void StartPart(ShowTipForUpgradeBtnDataTutorial& part) override;
    bool Reached(ShowTipForUpgradeBtnDataTutorial& part) override;
    std::string Describe(const ShowTipForUpgradeBtnDataTutorial& part) const override;
    GameObject* Target(const ShowTipForUpgradeBtnDataTutorial&) const override { return Pressable(); }
};

struct ShowTipForSceneObjClickDataTutorial : AbstractTutorialBlockPart {
    bool showTip = false;
    std::string tipText;
    Vector3 posCorrection;
    Ref<GameObject> tipTarget;
    template <class V> static void Fields(V& v) {
        AbstractTutorialBlockPart::Fields(v);
        v("showTip", &ShowTipForSceneObjClickDataTutorial::showTip);
        v("tipText", &ShowTipForSceneObjClickDataTutorial::tipText);
        v("posCorrection", &ShowTipForSceneObjClickDataTutorial::posCorrection);
        v("tipTarget", &ShowTipForSceneObjClickDataTutorial::tipTarget);
    }
};

// A pointer (and a tip) that follows a world object on the screen; ends when that object is tapped or
// ordered open.
class ShowTipForSceneObjClickTutorial : public TutorialBlock<ShowTipForSceneObjClickDataTutorial>,
                                        TipBlockBase {
public:
    TemplateRef tipPrefab;
    TemplateRef pointerPrefab;
    Ref<GameObject> tipsFolder;
    Ref<GameObject> tutorialMaskPanel;
    Ref<GameObject> tipGO;
    Ref<GameObject> pointerGO;
    bool isGoal = false;

    std::string GetName() const override { return "ShowTipForSceneObjClick"; }
    void Abandon() override;
    GameObject* TipShown() const override { return tipGO.Get(); }
    void SetGoal(GameObject* object) override;
    void Update() override;

    template <class V> static void Fields(V& v) {
        TutorialBlock::Fields(v);
        v("tipPrefab", &ShowTipForSceneObjClickTutorial::tipPrefab);
        v("pointerPrefab", &ShowTipForSceneObjClickTutorial::pointerPrefab);
        v("tipsFolder", &ShowTipForSceneObjClickTutorial::tipsFolder);
        v("tutorialMaskPanel", &ShowTipForSceneObjClickTutorial::tutorialMaskPanel);
        v("isGoal", &ShowTipForSceneObjClickTutorial::isGoal, kFieldRuntime);
    }

protected:
    void StartPart(ShowTipForSceneObjClickDataTutorial& part) override;
    bool Reached(ShowTipForSceneObjClickDataTutorial& part) override;
    std::string Describe(const ShowTipForSceneObjClickDataTutorial& part) const override;
    GameObject* Target(const ShowTipForSceneObjClickDataTutorial& part) const override {
        return part.tipTarget.Get();
    }

private:
    void Follow();
    ShowTipForSceneObjClickDataTutorial* dataBlock_ = nullptr;
};

struct ShowTipPopupDataTutorial : AbstractTutorialBlockPart {
    TemplateRef tipPrefab;
    Vector3 posCorrection;
    template <class V> static void Fields(V& v) {
        AbstractTutorialBlockPart::Fields(v);
        v("tipPrefab", &ShowTipPopupDataTutorial::tipPrefab);
        v("posCorrection", &ShowTipPopupDataTutorial::posCorrection);
    }
};

// A pop-up panel in front of everything; its own button (a plain signal) ends the step. Its label shows
// the step's localised text when the table has one.
class ShowTipPopupTutorial : public TutorialBlock<ShowTipPopupDataTutorial>, TipBlockBase {
public:
    Ref<GameObject> tipsFolder;
    Ref<GameObject> tipGO;
    bool isGoal = false;

    std::string GetName() const override { return "ShowTipPopup"; }
    void Abandon() override;
    GameObject* TipShown() const override { return tipGO.Get(); }
    void SetGoal() override;

    template <class V> static void Fields(V& v) {
        TutorialBlock::Fields(v);
        v("tipsFolder", &ShowTipPopupTutorial::tipsFolder);
        v("isGoal", &ShowTipPopupTutorial::isGoal, kFieldRuntime);
    }

protected:
    void StartPart(ShowTipPopupDataTutorial& part) override;
    bool Reached(ShowTipPopupDataTutorial& part) override;
    std::string Describe(const ShowTipPopupDataTutorial&) const override { return "the pop-up's button"; }
    GameObject* Target(const ShowTipPopupDataTutorial&) const override;
};

struct ShowTipUnactiveBtnDataTutorial : AbstractTutorialBlockPart {
    TemplateRef tipPrefab;
    std::string tipText;
    Ref<Button> unactiveBtn;
    std::vector<CollectablesItemCount> needResourcesList;
    Vector3 posCorrection;
    template <class V> static void Fields(V& v) {
        AbstractTutorialBlockPart::Fields(v);
        v("tipPrefab", &ShowTipUnactiveBtnDataTutorial::tipPrefab);
        v("tipText", &ShowTipUnactiveBtnDataTutorial::tipText);
        v("unactiveBtn", &ShowTipUnactiveBtnDataTutorial::unactiveBtn);
        v("needResourcesList", &ShowTipUnactiveBtnDataTutorial::needResourcesList);
        v("posCorrection", &ShowTipUnactiveBtnDataTutorial::posCorrection);
    }
};

// A tip, with a button locked, until the storages hold the listed amounts.
class ShowTipUnactiveBtnTutorial : public TutorialBlock<ShowTipUnactiveBtnDataTutorial>, TipBlockBase {
public:
    Ref<GameObject> tipsFolder;
    Ref<GameObject> tipGO;

    std::string GetName() const override { return "ShowTipUnactiveBtn"; }
    void Abandon() override;
    GameObject* TipShown() const override { return tipGO.Get(); }
    template <class V> static void Fields(V& v) {
        TutorialBlock::Fields(v);
        v("tipsFolder", &ShowTipUnactiveBtnTutorial::tipsFolder);
    }

protected:
    void StartPart(ShowTipUnactiveBtnDataTutorial& part) override;
    bool Reached(ShowTipUnactiveBtnDataTutorial& part) override;
    std::string Describe(const ShowTipUnactiveBtnDataTutorial& part) const override;
};

struct ShowTipUntilSceneObjClickDataTutorial : AbstractTutorialBlockPart {
    TemplateRef tipPrefab;
    std::string tipText;
    Vector3 posCorrection;
    Ref<GameObject> tipTarget;
    std::vector<CollectablesItemCount> needResourcesList;
    template <class V> static void Fields(V& v) {
        AbstractTutorialBlockPart::Fields(v);
        v("tipPrefab", &ShowTipUntilSceneObjClickDataTutorial::tipPrefab);
        v("tipText", &ShowTipUntilSceneObjClickDataTutorial::tipText);
        v("posCorrection", &ShowTipUntilSceneObjClickDataTutorial::posCorrection);
        v("tipTarget", &ShowTipUntilSceneObjClickDataTutorial::tipTarget);
        v("needResourcesList", &ShowTipUntilSceneObjClickDataTutorial::needResourcesList);
    }
};

// A tip until the target is tapped while the storages hold the listed amounts; earlier taps are ignored.
class ShowTipUntilSceneObjClickTutorial : public TutorialBlock<ShowTipUntilSceneObjClickDataTutorial>,
                                          TipBlockBase {
public:
    Ref<GameObject> tipsFolder;
    Ref<GameObject> tipGO;
    bool isGoal = false;

    std::string GetName() const override { return "ShowTipUntilSceneObjClick"; }
    void Abandon() override;
    GameObject* TipShown() const override { return tipGO.Get(); }
    void SetGoal(GameObject* object) override;

    template <class V> static void Fields(V& v) {
        TutorialBlock::Fields(v);
        v("tipsFolder", &ShowTipUntilSceneObjClickTutorial::tipsFolder);
        v("isGoal", &ShowTipUntilSceneObjClickTutorial::isGoal, kFieldRuntime);
    }

protected:
    void StartPart(ShowTipUntilSceneObjClickDataTutorial& part) override;
    bool Reached(ShowTipUntilSceneObjClickDataTutorial& part) override;
    std::string Describe(const ShowTipUntilSceneObjClickDataTutorial& part) const override;
    GameObject* Target(const ShowTipUntilSceneObjClickDataTutorial& part) const override {
        return part.tipTarget.Get();
    }

private:
    ShowTipUntilSceneObjClickDataTutorial* dataBlock_ = nullptr;
};

} // namespace rh
