/*
 * Runs the tutorial steps that show a tip or a pointer. StartPart creates the widgets or schedules
 * them, SetGoal records a signal in isGoal while the block is current, and Reached is polled until
 * it can remove the widgets and return true; some steps instead poll a tap or the storages. A step
 * that cannot show what it points at may set stuck_, and StuckLongEnough then lets it pass after a
 * time limit. The two steps on list buttons share ListButtonHint, which also listens to the
 * entry's event and goes back a step when the list closes. Abandon cleans up a step that is ended
 * from outside.
 */
#include "tutorial/blocks/TutorialTipBlocks.h"

#include "core/MainRefs.inl"
#include "core/SharedObjects.h"
#include "core/config/IScriptableObjectData.h"
#include "economy/ItemImprovement.h"
#include "platform/io/Log.h"
#include "platform/reflect/Enum.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "tutorial/Tutorial.h"
#include "tutorial/blocks/TipView.h"
#include "tutorial/blocks/TutorialWaitBlocks.h"
#include "ui/CollectorImprovePanelUI.h"
#include "ui/CraftTaskPanelUI.h"
#include "ui/UI.h"

namespace rh {

namespace {

std::string PathOf(const GameObject* o) {
    return o ? o->Path() : "(missing)";
}

bool Usable(const GameObject* o) {
    return o && o->activeInHierarchy();
}

// Callers set stuck_ along with this report: the timed pass that the message promises depends on
// that flag.
void Report(const AbstractTutorialBlockPart& part, const std::string& what) {
    Log::Error("Tutorial: step \"" + part.tag + "\" (part " + std::to_string(part.id) + ") " + what +
               "; it can still be passed by its goal, and is passed after " +
               std::to_string(static_cast<int>(Tutorial::kStuckStepSeconds)) + " s");
}

// A tip made and placed at its template's own position with a correction, carrying its text.
GameObject* OwnTip(Component& owner, const TemplateRef& tpl, GameObject* folder, Vector3 correction,
                   const AbstractTutorialBlockPart& part, const std::string& text, bool setText = true) {
    // The tip may be null; the calls below pass over it and the caller then stores an empty Ref.
    GameObject* tip = TipView::Create(owner, tpl, folder);
    TipView::PlaceOwn(tip, correction);
    if (setText)
        TipView::SetTipText(tip, part.GetIDTag(), text);
    return tip;
}

} // namespace

// The block's own folder comes first, then the hub's shared one. The result is null when there is
// neither, and TipView::Create then logs the error.
GameObject* TipBlockBase::Folder(const MainRefs& self, const Ref<GameObject>& own) const {
    if (own)
        return own.Get();
    UI* hub = self.Get<UI>();
    return hub ? hub->tipsFolder.Get() : nullptr;
}

bool TipBlockBase::StuckLongEnough(const MainRefs& self) const {
    const Tutorial* t = self.Get<Tutorial>();
    // The age counts from the start of the step, not from the moment it got stuck, so a show delay
    // is part of the limit. Without a Tutorial to ask, the step keeps waiting.
    return stuck_ && t && t->StepAge() >= Tutorial::kStuckStepSeconds;
}

// ---- ShowTip ------------------------------------------------------------------------------------

void ShowTipTutorial::StartPart(ShowTipDataTutorial& part) {
    SetRefs();
    dataBlock_ = &part;
    stuck_ = false;
    // No widget is made yet: Update counts this down and then calls Show. A goal that comes
    // earlier ends the step before Show has run.
    showIn_ = kShowDelay;
}

void ShowTipTutorial::Update() {
    // Stands before the countdown test, because that test returns on every frame once the tip has
    // appeared, which is when the copy exists.
    if (dataBlock_)
        TipView::MirrorInteractable(tempButtonGO, dataBlock_->tipTarget.Get());
    if (showIn_ < 0.0f || !dataBlock_)
        return;
    showIn_ -= Time::DeltaTime();
    if (showIn_ <= 0.0f) {
        // A negative value means that nothing is pending, so Show runs once for each start.
        showIn_ = -1.0f;
        Show(*dataBlock_);
    }
}

void ShowTipTutorial::Show(ShowTipDataTutorial& part) {
    GameObject* target = part.tipTarget.Get();
    if (target)
        target->SetActive(true); // how the tutorial reveals a hidden button of the hub
    GameObject* folder = Folder(*this, tipsFolder);
    GameObject* tip = TipView::Create(*this, part.tipPrefab, folder);
    tipGO = tip ? tip->ref() : Ref<GameObject>();
    Vector2 at;
    // Checked after the activation above, since a hidden button would fail it. A target under an
    // inactive parent still fails, and so does a world object behind the camera.
    const bool seen = Usable(target) && TipView::ScreenPointOf(*target, at);
    if (seen)
        TipView::PlaceAt(tip, at, part.posCorrection);
    else
        TipView::PlaceOwn(tip, part.posCorrection);
    TipView::SetTipText(tip, part.GetIDTag(), part.tipText);
    SharedObjects* icons = Get<SharedObjects>();
    // An empty sprite, for a part without a resource or when there are no SharedObjects, hides the
    // icon.
    TipView::SetIcon(tip, icons && part.resourceType != ResourceType::none
                              ? icons->GetResourceSprite(part.resourceType)
                              : std::string());
    if (!seen) {
        // Nothing to press: a cover now would leave the player nothing to tap.
        stuck_ = true;
        Report(part,
               target ? "points at " + PathOf(target) + ", which cannot be shown" : "points at nothing");
    } else if (part.applyMaskPanel) {
        TipView::Show(part.tutorialMaskPanel, true);
        // From here until Reached, Target gives this copy and Update mirrors the original's state
        // onto it. If no copy can be made, Target stays with the original.
        if (GameObject* copy = TipView::CopyAbove(*this, *target, folder))
            tempButtonGO = copy->ref();
    }
    TipView::Bounce(tip);
    // Later siblings are drawn in front, so the tip moves over the button copy, which was added to
    // the same folder after it.
    if (tip)
        tip->SetAsLastSibling();
    // An open loot panel stays readable in front of the tip.
    if (folder)
        if (GameObject* loot = folder->FindChild("LootPanel"))
            loot->SetAsLastSibling();
}

void ShowTipTutorial::SetGoal() {
    if (IsCurrentBlock())
        isGoal = true;
}

void ShowTipTutorial::SetGoal(GameObject* object) {
    // The object must be the target itself; a child of it does not count, unlike in
    // ShowTipForSceneObjClickTutorial.
    if (IsCurrentBlock() && dataBlock_ && object && object == dataBlock_->tipTarget.Get())
        isGoal = true;
}

bool ShowTipTutorial::Reached(ShowTipDataTutorial& part) {
    UI* hub = Get<UI>();
    IScriptableObjectData* so = hub && hub->craftItem ? hub->craftItem->GetSOData() : nullptr;
    // A second way to the goal that needs no signal: each poll compares the hub's craft item with
    // the part's resource, so the step can pass even during the show delay. A part with
    // ResourceType::none has only the signal and the time limit.
    if (so && part.resourceType != ResourceType::none && so->GetCraftItem() == part.resourceType)
        isGoal = true;
    if (!isGoal && !StuckLongEnough(*this))
        return false;
    isGoal = false;
    showIn_ = -1.0f; // a step that ends before its tip appears leaves no tip behind
    // Ends the mirroring in Update, and makes SetGoal(object) ignore presses that come after the
    // step.
    dataBlock_ = nullptr;
    TipView::Remove(tipGO);
    TipView::Remove(tempButtonGO);
    TipView::Show(part.tutorialMaskPanel, false);
    return true;
}

std::string ShowTipTutorial::Describe(const ShowTipDataTutorial& part) const {
    std::string out = "press " + PathOf(part.tipTarget.Get());
    if (part.resourceType != ResourceType::none)
        out += " or a craft of " + EnumName(part.resourceType);
    return out;
}

GameObject* ShowTipTutorial::Target(const ShowTipDataTutorial& part) const {
    // While the cover is up, the copy above it is the object that can take the press.
    return tempButtonGO ? tempButtonGO.Get() : part.tipTarget.Get();
}

// ---- ShowTipClickAnywhere ---------------------------------------------------------------------------

void ShowTipClickAnywhereTutorial::StartPart(ShowTipClickAnywhereDataTutorial& part) {
    GameObject* tip =
        OwnTip(*this, part.tipPrefab, Folder(*this, tipsFolder), part.posCorrection, part, part.tipText);
    tipGO = tip ? tip->ref() : Ref<GameObject>();
    // The cover goes up even when no tip could be made. The step needs no stuck_ flag, since any
    // tap passes it.
    TipView::Show(tutorialMaskPanel, true);
}

bool ShowTipClickAnywhereTutorial::Reached(ShowTipClickAnywhereDataTutorial&) {
    // Any pointer that went down this frame, on the cover, a panel or the world: the window's and the
    // runner's alike.
    const EventSystem* events = EventSystem::Current();
    bool tapped = false;
    if (events)
        for (const EventSystem::Pointer& p : events->pointers())
            tapped = tapped || p.pressedThisFrame;
    if (!tapped)
        return false;
    TipView::Remove(tipGO);
    TipView::Show(tutorialMaskPanel, false);
    return true;
}

// ---- Hints on a button of an open list -----------------------------------------------------------

void ListButtonHint::Begin(AbstractTutorialBlock& self, Component* entry, Event<>* action, GameObject* button,
                           const AbstractTutorialBlockPart& part, const Look& look,
                           const std::string& missing) {
    stuck_ = false;
    isGoal = false;
    // Must run before the fields below are overwritten, as it uses the old ones to unhook the
    // previous listener. Poll can send the tutorial back a step, so the same block may begin
    // again.
    TidyUp();
    // When any of the three is missing, no listener is added and no hint is shown. The step is
    // then left to a direct SetGoal or the time limit.
    if (!entry || !action || !Usable(button)) {
        stuck_ = true;
        Report(part, "points at " + missing);
        return;
    }
    // action_ is a raw pointer to an event inside the entry, so this reference is what tells
    // whether the pointer may still be used.
    entry_ = entry->RefAs<Component>();
    action_ = action;
    button_ = button->ref();
    const Ref<AbstractTutorialBlock> block = self.RefAs<AbstractTutorialBlock>();
    // The callback goes through the virtual SetGoal, so a block's own version runs, such as the
    // one that closes the skills panel. It holds a Ref, and a block that is gone by then is
    // skipped.
    action->Add(block, [block] {
        if (auto* b = block.Get())
            b->SetGoal();
    });
    TipView::Show(tutorialMaskPanel, look.applyMask);
    // applyMask is passed as copyAboveCover too: a cover without the copy would leave the button
    // out of reach. The values fill ButtonHint::Look by position, so their order must match its
    // fields.
    hint_.Show(self, *button, part,
               {Folder(self, tipsFolder), pointerPrefab, tipPrefab, look.applyMask, look.tipText,
                look.posCorrection});
    // The key by which TidyUp removes the listener; it has to be the same block that was given to
    // Add.
    owner_ = &self;
}

void ListButtonHint::TidyUp() {
    // If the list has destroyed the entry, its event went with it, so the test on entry_ keeps
    // action_ from being followed. A second call finds entry_ and action_ empty and unhooks
    // nothing.
    if (entry_ && action_ && owner_)
        action_->Remove(static_cast<const void*>(owner_));
    entry_.Reset();
    action_ = nullptr;
    button_.Reset();
    hint_.Remove();
    TipView::Show(tutorialMaskPanel, false);
}

bool ListButtonHint::Poll(AbstractTutorialBlock& self, const GameObject* listPanel) {
    // The goal is tested before the panel, because a successful press may close the list by itself
    // and must not be taken for a list closed without one.
    if (isGoal || StuckLongEnough(self)) {
        isGoal = false;
        TidyUp();
        return true;
    }
    // A stuck step keeps waiting for its time limit whether the list is open or not. For the
    // others a null panel, as when there is no hub, counts as closed.
    if (stuck_ || (listPanel && listPanel->activeSelf()))
        return false;
    // The list was closed without the press: the hint on the hub's button comes again.
    TidyUp();
    // Closed during step 5, the list sends the tutorial back to step 4. The false below keeps the
    // caller from also counting this step as reached.
    if (Tutorial* t = self.Get<Tutorial>())
        t->StartStep(t->step - 1);
    return false;
}

// ---- ShowTipForCraftBtn -----------------------------------------------------------------------------

void ShowTipForCraftBtnTutorial::StartPart(ShowTipForCraftBtnDataTutorial& part) {
    SetRefs();
    CraftTaskPanelUI* entry = nullptr;
    // The first entry with the wanted resource wins. Without the folder or a match, entry stays
    // null, the guarded arguments below become null too, and Begin reports the step as stuck.
    if (GameObject* folder = buttonsFolder.Get())
        for (CraftTaskPanelUI* e : folder->GetComponentsInChildren<CraftTaskPanelUI>())
            if (e->craftResourceType == part.tipTarget) {
                entry = e;
                break;
            }
    Begin(*this, entry, entry ? &entry->actionTutorial : nullptr,
          entry && entry->craftBtn ? &entry->craftBtn->gameObject() : nullptr, part,
          {part.applyMask, part.tipText, part.posCorrection},
          "the craft entry of " + EnumName(part.tipTarget) + ", which the open list does not show");
}

void ShowTipForCraftBtnTutorial::SetGoal() {
    if (IsCurrentBlock())
        isGoal = true;
}

bool ShowTipForCraftBtnTutorial::Reached(ShowTipForCraftBtnDataTutorial&) {
    UI* hub = Get<UI>();
    return Poll(*this, hub ? hub->craftPanel.Get() : nullptr);
}

std::string ShowTipForCraftBtnTutorial::Describe(const ShowTipForCraftBtnDataTutorial& part) const {
    return "the craft button of the " + EnumName(part.tipTarget) + " entry";
}

// ---- ShowTipForUpgradeBtn ---------------------------------------------------------------------------

void ShowTipForUpgradeBtnTutorial::StartPart(ShowTipForUpgradeBtnDataTutorial& part) {
    SetRefs();
    CollectorImprovePanelUI* row = nullptr;
    // The same search as for the craft entry, with animationType as the key.
    if (GameObject* folder = buttonsFolder.Get())
        for (CollectorImprovePanelUI* r : folder->GetComponentsInChildren<CollectorImprovePanelUI>())
            if (r->animationType == part.tipTarget) {
                row = r;
                break;
            }
    Begin(*this, row, row ? &row->actionTutorial : nullptr,
          row && row->craftBtn ? &row->craftBtn->gameObject() : nullptr, part,
          {part.applyMask, part.tipText, part.posCorrection},
          "the skill row of " + EnumName(part.tipTarget) + ", which the open skills panel does not show");
}

void ShowTipForUpgradeBtnTutorial::SetGoal() {
    if (!IsCurrentBlock())
        return;
    // Set before the panel is closed: to Poll, a closed panel without this flag means that the
    // player left, and it would go back a step.
    isGoal = true;
    // The skill is bought: the panel goes, and the lesson goes on over the camp.
    UI* hub = Get<UI>();
    // The activeSelf test limits ShowHidePanel to a panel that is open, for the signal may come
    // after the player has closed it.
    if (GameObject* panel = hub ? hub->improveCollectorsPanel.Get() : nullptr; panel && panel->activeSelf())
        hub->ShowHidePanel(panel);
}

bool ShowTipForUpgradeBtnTutorial::Reached(ShowTipForUpgradeBtnDataTutorial&) {
    UI* hub = Get<UI>();
    return Poll(*this, hub ? hub->improveCollectorsPanel.Get() : nullptr);
}

std::string ShowTipForUpgradeBtnTutorial::Describe(const ShowTipForUpgradeBtnDataTutorial& part) const {
    return "the button of the " + EnumName(part.tipTarget) + " skill row";
}

// ---- ShowTipForSceneObjClick ------------------------------------------------------------------------

void ShowTipForSceneObjClickTutorial::StartPart(ShowTipForSceneObjClickDataTutorial& part) {
    dataBlock_ = &part;
    stuck_ = false;
    isGoal = false;
    GameObject* folder = Folder(*this, tipsFolder);
    // dataBlock_ is already set, so if the object appears later, a tap on it still ends the step
    // before the time limit, though without a pointer.
    if (!Usable(part.tipTarget.Get())) {
        stuck_ = true;
        Report(part, "points at " + PathOf(part.tipTarget.Get()) + ", which is not in the world");
        return;
    }
    if (part.showTip)
        if (GameObject* tip = TipView::Create(*this, tipPrefab, folder)) {
            tipGO = tip->ref();
            TipView::SetTipText(tip, part.GetIDTag(), part.tipText);
        }
    // The bounce moves the pointer's child while Follow moves the pointer itself, so the two do
    // not fight.
    if (GameObject* pointer = TipView::Create(*this, pointerPrefab, folder)) {
        pointerGO = pointer->ref();
        TipView::Bounce(pointer);
    }
    // Places the widgets at once, so they are not seen at their template's position until the next
    // Update.
    Follow();
}

void ShowTipForSceneObjClickTutorial::Update() {
    Follow();
}

void ShowTipForSceneObjClickTutorial::Follow() {
    if (!pointerGO || !dataBlock_ || !dataBlock_->tipTarget)
        return;
    Vector2 at;
    // When the object has no screen point, for instance behind the camera, the widgets stay where
    // they last were.
    if (!TipView::ScreenPointOf(*dataBlock_->tipTarget, at))
        return;
    TipView::PlaceAt(pointerGO.Get(), at, {});
    // Both use the same point, but only the tip is shifted by the correction; the pointer stays on
    // the object. A step without a tip passes null here, which PlaceAt ignores.
    TipView::PlaceAt(tipGO.Get(), at, dataBlock_->posCorrection);
}

void ShowTipForSceneObjClickTutorial::SetGoal(GameObject* object) {
    if (!IsCurrentBlock() || !dataBlock_ || !object)
        return;
    // A tap on a part of the object (its model, a child collider) counts as a tap on it.
    GameObject* target = dataBlock_->tipTarget.Get();
    if (target && object->IsChildOf(*target))
        isGoal = true;
}

bool ShowTipForSceneObjClickTutorial::Reached(ShowTipForSceneObjClickDataTutorial&) {
    if (!isGoal && !StuckLongEnough(*this))
        return false;
    isGoal = false;
    dataBlock_ = nullptr;
    TipView::Remove(pointerGO);
    TipView::Remove(tipGO);
    TipView::Show(tutorialMaskPanel, false);
    return true;
}

std::string ShowTipForSceneObjClickTutorial::Describe(const ShowTipForSceneObjClickDataTutorial& part) const {
    return "tap " + PathOf(part.tipTarget.Get());
}

// ---- ShowTipPopup -----------------------------------------------------------------------------------

void ShowTipPopupTutorial::StartPart(ShowTipPopupDataTutorial& part) {
    isGoal = false;
    stuck_ = false;
    GameObject* tip = TipView::Create(*this, part.tipPrefab, Folder(*this, tipsFolder));
    tipGO = tip ? tip->ref() : Ref<GameObject>();
    // Without a pop-up there is no button to press, so only a signal from elsewhere or the time
    // limit ends the step.
    if (!tip) {
        stuck_ = true;
        Report(part, "has no pop-up to show");
        return;
    }
    TipView::PlaceOwn(tip, part.posCorrection);
    // The template's own words are the default; the table's translation of the step wins.
    TipView::SetTipText(tip, part.GetIDTag(), TipView::TextOf(tip));
    tip->SetAsLastSibling();
}

void ShowTipPopupTutorial::SetGoal() {
    if (IsCurrentBlock())
        isGoal = true;
}

bool ShowTipPopupTutorial::Reached(ShowTipPopupDataTutorial&) {
    if (!isGoal && !StuckLongEnough(*this))
        return false;
    isGoal = false;
    TipView::Remove(tipGO);
    return true;
}

GameObject* ShowTipPopupTutorial::Target(const ShowTipPopupDataTutorial&) const {
    GameObject* popup = tipGO.Get();
    if (!popup)
        return nullptr;
    // Returns on the first pass, which gives the first button found. A pop-up without buttons is
    // itself the target.
    for (Button* b : popup->GetComponentsInChildren<Button>())
        return &b->gameObject();
    return popup;
}

// ---- ShowTipUnactiveBtn -----------------------------------------------------------------------------

void ShowTipUnactiveBtnTutorial::StartPart(ShowTipUnactiveBtnDataTutorial& part) {
    GameObject* tip =
        OwnTip(*this, part.tipPrefab, Folder(*this, tipsFolder), part.posCorrection, part, part.tipText);
    tipGO = tip ? tip->ref() : Ref<GameObject>();
    // Reached and Abandon each turn the button on again; a new way out of this step must do the
    // same, or the button stays dead.
    if (Button* b = part.unactiveBtn.Get())
        b->SetInteractable(false);
}

bool ShowTipUnactiveBtnTutorial::Reached(ShowTipUnactiveBtnDataTutorial& part) {
    // Polled against the storages with no signal and no time limit: the step lasts until they hold
    // the whole list.
    if (!StoragesHold(*this, part.needResourcesList))
        return false;
    TipView::Remove(tipGO);
    if (Button* b = part.unactiveBtn.Get())
        b->SetInteractable(true);
    return true;
}

std::string ShowTipUnactiveBtnTutorial::Describe(const ShowTipUnactiveBtnDataTutorial& part) const {
    return DescribeStock(part.needResourcesList);
}

// ---- ShowTipUntilSceneObjClick ----------------------------------------------------------------------

void ShowTipUntilSceneObjClickTutorial::StartPart(ShowTipUntilSceneObjClickDataTutorial& part) {
    dataBlock_ = &part;
    isGoal = false;
    // With an empty tipText the last argument is false, and the label keeps the words of its
    // template.
    GameObject* tip = OwnTip(*this, part.tipPrefab, Folder(*this, tipsFolder), part.posCorrection, part,
                             part.tipText, !part.tipText.empty());
    tipGO = tip ? tip->ref() : Ref<GameObject>();
}

void ShowTipUntilSceneObjClickTutorial::SetGoal(GameObject* object) {
    // The tap and the stock must agree at the same moment. If 10 of a resource are needed and 6
    // are stored, the tap is not remembered, and the player has to tap again once there are 10.
    if (IsCurrentBlock() && dataBlock_ && object && object == dataBlock_->tipTarget.Get() &&
        StoragesHold(*this, dataBlock_->needResourcesList))
        isGoal = true;
}

bool ShowTipUntilSceneObjClickTutorial::Reached(ShowTipUntilSceneObjClickDataTutorial&) {
    if (!isGoal)
        return false;
    isGoal = false;
    dataBlock_ = nullptr;
    TipView::Remove(tipGO);
    return true;
}

std::string
ShowTipUntilSceneObjClickTutorial::Describe(const ShowTipUntilSceneObjClickDataTutorial& part) const {
    return "tap " + PathOf(part.tipTarget.Get()) + " with " + DescribeStock(part.needResourcesList);
}

// ---- Ending a step from outside ---------------------------------------------------------------------

void ShowTipTutorial::Abandon() {
    if (dataBlock_) {
        isGoal = true;
        // Reached needs the real part here, since it hides the cover through
        // part.tutorialMaskPanel. With isGoal set it goes straight to the clean-up.
        Reached(*dataBlock_);
    }
    showIn_ = -1.0f;
    isGoal = false;
}

void ShowTipTutorial::LeaveBehind(AbstractTutorialBlockPart& part) {
    // Leaves the button revealed as Show would have, even if the step ended before Show ran. The
    // cast is unchecked, so the part must be one of this block's own.
    if (GameObject* target = static_cast<ShowTipDataTutorial&>(part).tipTarget.Get())
        target->SetActive(true);
}

void ShowTipClickAnywhereTutorial::Abandon() {
    TipView::Remove(tipGO);
    TipView::Show(tutorialMaskPanel, false);
}

void ShowTipForCraftBtnTutorial::Abandon() {
    isGoal = false;
    // Also unhooks the listener, so a later press in the list does not signal a step that was
    // left.
    TidyUp();
}

void ShowTipForUpgradeBtnTutorial::Abandon() {
    isGoal = false;
    TidyUp();
}

void ShowTipForSceneObjClickTutorial::Abandon() {
    isGoal = true;
    // Reached does not look at its argument in this block; isGoal alone gets it past its test and
    // on to the clean-up.
    ShowTipForSceneObjClickDataTutorial none;
    Reached(none);
}

void ShowTipPopupTutorial::Abandon() {
    isGoal = false;
    TipView::Remove(tipGO);
}

void ShowTipUnactiveBtnTutorial::Abandon() {
    TipView::Remove(tipGO);
    // This block keeps no pointer to its part and asks the tutorial for it. The cast is unchecked,
    // so Abandon must be called while GetDataBlock still gives this block's part, before the
    // tutorial moves on.
    if (AbstractTutorialBlockPart* p = TheTutorial() ? TheTutorial()->GetDataBlock() : nullptr)
        if (Button* b = static_cast<ShowTipUnactiveBtnDataTutorial*>(p)->unactiveBtn.Get())
            b->SetInteractable(true);
}

void ShowTipUntilSceneObjClickTutorial::Abandon() {
    isGoal = false;
    // Without the part, SetGoal ignores taps that come after the step was left.
    dataBlock_ = nullptr;
    TipView::Remove(tipGO);
}

} // namespace rh
