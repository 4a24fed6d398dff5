/*
 * Offers the rating panel and records what the player did with it. A play timer runs from the
 * start, and crafted items and opened containers both trigger the same check, which opens the
 * panel only if every condition holds; the player's own button skips that check. Rating or closing
 * raises a stored count that ends the offers, and the stored date spaces them out.
 */
#include "ui/RateUs.h"

#include "core/world/Main.h"
#include "economy/ILootContainer.h"
#include "platform/io/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "sources/ClickablesContainersHandler.h"
#include "ui/SettingsAccess.h"

namespace rh {

void RateUs::Start() {
    MainRefs::Start();
    if (GameObject* o = showRateUsContainer.Get(); o && !o->GetComponent<ILootContainer>()) {
        // A content mistake must not keep the prompt away for ever: the condition is dropped.
        Log::Error("RateUs: showRateUsContainer \"" + o->Path() + "\" carries no loot container; ignored");
        showRateUsContainer.Reset();
    }
    timer.StartTimer(kPlaySeconds, 1);
    const Ref<RateUs> self = RefAs<RateUs>();
    // Registered under this component, the key by which OnDestroy removes the handlers; they use
    // `this` and must not outlive it.
    if (Main* m = Get<Main>())
        m->OnItemCrafted.Add(self, [this](ItemImprovement*) { ShowRateUsPanel(); });
    if (ClickablesContainersHandler* h = Get<ClickablesContainersHandler>())
        h->OnContainerOpenedAction.Add(self, [this](ILootContainer*) { ShowRateUsPanel(); });
}

void RateUs::OnDestroy() {
    if (Main* m = main.Get())
        m->OnItemCrafted.Remove(this);
    if (ClickablesContainersHandler* h = clickablesContainersHandler.Get())
        h->OnContainerOpenedAction.Remove(this);
}

void RateUs::FixedUpdate() {
    // The timer moves only through this call; without it the automatic offer would never come.
    timer.TimerUpdate();
}

void RateUs::Show(bool on) {
    if (GameObject* panel = rateUsPanel.Get())
        panel->SetActive(on);
}

bool RateUs::ContainerAllows() const {
    GameObject* o = showRateUsContainer.Get();
    ILootContainer* c = o ? o->GetComponent<ILootContainer>() : nullptr;
    // No object, or one without a container, counts as permission.
    return !c || c->IsHacked();
}

void RateUs::ShowRateUsPanel() {
    auto prompts = ReadSettings(*this);
    // One close leaves the count at 1 and allows another offer; a second close, or a rating,
    // brings it to 2 and ends them.
    if (!prompts || !timer.isTimerDone() || !ContainerAllows() || prompts->rateUsCount > 1)
        return;
    const DateTime now = Time::LocalNow();
    // Shown at 10:00, it is held back until 10:00 the next day.
    if (prompts->lastDateRateUsShown.AddHours(24) > now)
        return;
    if (GameObject* panel = rateUsPanel.Get(); panel && panel->activeSelf())
        return;
    Show(true);
    // The date is saved on showing, so a panel left unanswered still uses up the day.
    prompts->lastDateRateUsShown = now;
    WriteSettings(*this, *prompts);
}

void RateUs::OnClickShowRateUsBtn() {
    Show(true);
}

void RateUs::SetStarsCount(int count) {
    if (GameObject* folder = starsFolder.Get()) {
        int i = 0;
        for (GameObject* star : folder->Children()) {
            star->SetActive(true);
            // A count of 3 colours the stars at 0, 1 and 2 as rated and the rest as default.
            if (Image* img = star->GetComponent<Image>())
                img->color = i < count ? ratedStarColor : defaultColor;
            ++i;
        }
    }
    if (Button* b = rateBtn.Get())
        b->interactable = true;
    starsCount = count;
}

void RateUs::OnClickRateUsBtn() {
    if (auto prompts = ReadSettings(*this)) {
        prompts->rateUsCount = 2; // rated: never offered again
        prompts->rateUsStarsCount = starsCount;
        WriteSettings(*this, *prompts);
    }
    if (starsCount == 5)
        OpenSettingsPage("store page", kStorePageKey, storePageUrl);
    Show(false);
}

void RateUs::OnClickCloseBtn() {
    if (auto prompts = ReadSettings(*this)) {
        // Closing a panel the player opened by button counts as well.
        ++prompts->rateUsCount;
        WriteSettings(*this, *prompts);
    }
    Show(false);
}

} // namespace rh
