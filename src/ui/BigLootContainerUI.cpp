/*
 * Fills and runs the floating panel of one loot container, from placement to closing.
 * SetParameters comes first: it binds the container, anchors the panel, lays footsteps to it and
 * sets the open button; SetRequirements then narrows that button and stores the needs in `shown_`.
 * Both have ShowTexts word the labels, which a language switch also runs. The open and close
 * buttons leave through DestroyPanel, which also clears the footsteps, while the view button only
 * moves the camera.
 */
#include "ui/BigLootContainerUI.h"

#include "core/SharedObjects.h"
#include "core/config/IScriptableObjectData.h"
#include "core/world/Main.h"
#include "economy/ItemImprovement.h"
#include "platform/effects/LineRenderer.h"
#include "platform/io/Log.h"
#include "platform/reflect/Enum.h"
#include "platform/scene/Scene.h"
#include "platform/services/ServiceLocator.h"
#include "platform/text/Numbers.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/WorldAnchoredPanel.h"
#include "sources/ClickablesContainersHandler.h"
#include "sources/LootContainerCore.h"
#include "survivors/FootStepPath.h"
#include "ui/FloatingPlacement.h"
#include "ui/UI.h"

namespace rh {

namespace {

void SetText(const Ref<Text>& label, std::string value) {
    if (Text* t = label.Get())
        t->SetText(std::move(value));
}

void Show(const Ref<GameObject>& obj, bool on) {
    if (GameObject* o = obj.Get())
        o->SetActive(on);
}

} // namespace

void BigLootContainerUI::OnEnable() {
    // The lambda holds a raw `this`, so OnDisable has to take the subscription out again; without
    // that a language switch could call into a panel that is gone.
    Services().localisation().OnLocalize.Add(RefAs<BigLootContainerUI>(), [this] { ShowTexts(); });
}

void BigLootContainerUI::OnDisable() {
    Services().localisation().OnLocalize.Remove(this);
}

// No path, or a path whose block is no longer alive, reads as open. The answer is worked out anew
// on each call.
bool BigLootContainerUI::IsPathBlocked() const {
    const FootStepPath* path = footStepPath.Get();
    return path && path->pathBlock.IsAlive();
}

void BigLootContainerUI::SetParameters(GameObject* caller, GameObject* point) {
    SetRefs();
    FootStepPath* path = gameObject().scene() ? scene().FindObjectOfType<FootStepPath>() : nullptr;
    footStepPath = path ? RefTo(path) : Ref<FootStepPath>();
    if (path)
        path->DestroyFootSteps();

    ILootContainer* container = caller ? caller->GetComponentInParent<ILootContainer>(true) : nullptr;
    lootContainer = LootContainerRef(container);
    if (!container)
        Log::Error("Loot panel: " + (caller ? caller->Path() : std::string("no object")) +
                   " is not a loot container; the panel can only be closed");
    // `point` wins over `caller` as the anchor; with neither, the panel gets no target to follow
    // and no footsteps.
    GameObject* anchor = point ? point : caller;
    if (anchor) {
        auto* follow = GetComponent<WorldAnchoredPanel>();
        if (!follow)
            follow = gameObject().AddComponent<WorldAnchoredPanel>();
        follow->keepOnScreen = true;
        follow->keepInside = RefTo(KeepClearArea());
        follow->SetTarget(anchor, {0, kScreenOffset});
    }

    // Without a footstep path in the scene there is no way to check: the way counts as open.
    if (path && anchor)
        path->CreateFootSteps(anchor->transform().position(), caller);
    // Asked after CreateFootSteps, so the answer belongs to the path now laid and not to the one
    // destroyed above.
    const bool blocked = IsPathBlocked();
    if (Button* open = openButton.Get())
        open->SetInteractable(container && !blocked);
    if (Button* view = viewBtn.Get())
        view->gameObject().SetActive(blocked);
    ShowTexts();
}

std::string BigLootContainerUI::ContainerName() {
    ILootContainer* container = lootContainer.Get();
    return container ? container->GetTransform().gameObject().name() : std::string();
}

void BigLootContainerUI::SetRequirements(bool canOpen, ResourceType need, int needLevel, float count) {
    const std::string name = ContainerName();
    if (name.find("LootTrain") != std::string::npos)
        Log::Info("LootTrain panel: CanOpen=" + std::string(canOpen ? "true" : "false") +
                  " Need=" + EnumName(need) + " NeedLevel=" + std::to_string(needLevel) +
                  " Count=" + FormatGeneral(count));
    const bool blocked = IsPathBlocked();
    // This can switch the button off but not on: a button that SetParameters left off for a
    // blocked way or a missing container stays off even when `canOpen` is true.
    if (Button* open = openButton.Get(); open && open->interactable)
        open->SetInteractable(canOpen);

    shown_ = Requirements{canOpen, need, needLevel, count};
    ShowTexts();

    Show(needLevelCircle, need != ResourceType::none && !blocked);
    if (Image* circle = needCraftItemCircleImg.Get(); circle && (!canOpen || blocked))
        circle->color = unableToOpenColor;
    if (Image* icon = needCraftItemIcon.Get()) {
        const SharedObjects* shared = Get<SharedObjects>();
        std::string sprite;
        // A block takes precedence over the needed resource. `blocked` is true only when the path
        // and its block were both there, which is why neither is checked again before use.
        if (shared && blocked)
            sprite = shared->GetPathBlockSprite(footStepPath->pathBlock->GetPathBlockType());
        else if (shared && need != ResourceType::none)
            sprite = shared->GetResourceSprite(need);
        icon->sprite = sprite;
        // No sprite means no icon, not a blank square over the circle.
        icon->SetEnabled(!sprite.empty());
    }
    // Level wins over amount: needLevel 2 gives "lv:2" whatever the count, needLevel 0 with a
    // count above 0 gives the count, and with neither the label keeps its old text.
    if (needLevel >= 1)
        SetText(needLevelText, "lv:" + std::to_string(needLevel));
    else if (count > 0)
        SetText(needLevelText, FormatGeneral(count));
    // A container with "Wheel" in its name shows this sign whatever it needs, even when the way is
    // blocked.
    Show(noToolsNeeded,
         (need == ResourceType::none && canOpen && !blocked) || name.find("Wheel") != std::string::npos);
}

void BigLootContainerUI::ShowTexts() {
    if (ILootContainer* container = lootContainer.Get())
        if (IScriptableObjectData* data = container->GetSOData())
            SetText(titleText, UI::GetLocalizedNameDescription(*data).first);
    // Until SetRequirements has run there are no needs to word, so the call from SetParameters
    // writes only the title.
    if (!shown_)
        return;
    const Requirements& r = *shown_;
    std::string line;
    if (r.canOpen || r.need == ResourceType::none) {
        line = UI::GetLocalizedString("Open", "Open");
    } else {
        const Main* m = Get<Main>();
        ItemImprovement* item = m ? m->GetCraftItemImprovement(r.need) : nullptr;
        IScriptableObjectData* data = item ? item->GetSOData() : nullptr;
        const std::string id = EnumName(r.need);
        std::string needName = data ? UI::GetLocalizedNameDescription(*data).first : std::string();
        // An item whose asset names nothing is still named, by its identifier.
        if (needName.empty())
            needName = UI::GetLocalizedString(id, id);
        line = UI::GetLocalizedString("Need", "Need") + ": " + needName;
    }
    // A count of 0 means the need is a level and not an amount: needLevel 3 adds the word for
    // level and "3", while a count of 5 adds nothing.
    if (r.count == 0 && !r.canOpen)
        line += " " + UI::GetLocalizedString("Level", "Level") + " " + std::to_string(r.needLevel);
    SetText(text, std::move(line));
}

void BigLootContainerUI::OnClickOpenBtn() {
    if (Button* open = openButton.Get())
        open->SetInteractable(false);
    if (ILootContainer* container = lootContainer.Get())
        container->CreateOpenContainerTask();
    DestroyPanel();
}

void BigLootContainerUI::OnClickCloseBtn() {
    DestroyPanel();
}

void BigLootContainerUI::OnClickViewBtn() {
    const FootStepPath* path = footStepPath.Get();
    const LineRenderer* behind = path ? path->lineRenderer1.Get() : nullptr;
    // With no points front() would have nothing to return, so the camera stays where it is.
    if (!behind || behind->positionCount() == 0)
        return;
    if (Main* m = Get<Main>())
        m->AlignCameraOnTarget(behind->WorldPositions().front(), true, true);
}

void BigLootContainerUI::DestroyPanel() {
    if (FootStepPath* path = footStepPath.Get())
        path->DestroyFootSteps();
    // The handler gets the panel's address, so it is told before Destroy is called.
    if (ClickablesContainersHandler* handler = Get<ClickablesContainersHandler>())
        handler->OnLootPanelClosed(&gameObject());
    if (gameObject().scene())
        scene().Destroy(&gameObject());
}

} // namespace rh
