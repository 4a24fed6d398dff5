/*
 * Handles privacy consent at the start of a level and the level's picture story. For consent, the
 * start raises a loading cover where needed and asks the consent service; its answer comes back
 * through a callback that opens the panel or stores acceptance, then lifts the cover. The buttons
 * work on the same panel afterwards. Both classes keep their lasting state in the settings, which
 * are read, changed and written back.
 */
#include "ui/GDRP.h"

#include "analytics/AnalyticsEventReporter.h"
#include "audio/ISoundMusic.h"
#include "platform/scene/GameObject.h"
#include "platform/services/ServiceLocator.h"
#include "platform/tween/TweenHandle.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "ui/SettingsAccess.h"

namespace rh {

namespace {
void SetShown(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.Get())
        g->SetActive(on);
}
} // namespace

bool GDRP::Accepted() const {
    // Without settings the answer is no, so consent is asked for, not assumed.
    auto p = ReadSettings(*this);
    return p && p->isGDRPAccepted;
}

void GDRP::Start() {
    MainRefs::Start();
    SetShown(loadingPanel, !Accepted() && !Services().device().developerMode);
    if (AnalyticsEventReporter* a = Get<AnalyticsEventReporter>())
        a->SendTechnicalInfo("SceneStarted");
    const Ref<GDRP> self = RefAs<GDRP>();
    // The callback holds a Ref, because the component may be gone when the answer arrives.
    Services().consent().RequestState([self](int state) {
        if (GDRP* g = self.Get())
            g->OnConsentState(state);
    });
}

void GDRP::OnConsentState(int state) {
    if (AnalyticsEventReporter* a = Get<AnalyticsEventReporter>())
        a->SendTechnicalInfo("OnLoadGDPR");
    const bool accepted = Accepted();
    if (state == ConsentState::Undetermined || state == ConsentState::Required) {
        if (!accepted)
            ShowPanel(true, false);
    } else if (state == ConsentState::NotRequired) {
        // Stored as accepted, so later starts skip the loading cover.
        if (auto p = ReadSettings(*this)) {
            p->isGDRPAccepted = true;
            WriteSettings(*this, *p);
        }
    } else if (!Services().device().isHandheld() && !accepted && !Services().device().developerMode) {
        ShowPanel(true, false);
    }
    // Lifted whatever the state was; otherwise the cover would stay up.
    SetShown(loadingPanel, false);
}

void GDRP::ShowPanel(bool withAccept, bool withClose) {
    SetShown(gdrpPanel, true);
    SetShown(acceptBtn, withAccept);
    SetShown(closeBtn, withClose);
}

void GDRP::OnClickShowGDRPBtn(bool showAcceptBtn) {
    ShowPanel(showAcceptBtn, true);
}

void GDRP::OnClickTermsBtn() {
    OpenSettingsPage("privacy policy", kPrivacyPageKey, privacyPolicyUrl);
}

void GDRP::OnClickAcceptBtn() {
    SetShown(gdrpPanel, false);
    if (auto p = ReadSettings(*this)) {
        p->isGDRPAccepted = true;
        WriteSettings(*this, *p);
    }
    Services().consent().RecordConsent();
}

void GDRP::OnClickCloseBtn() {
    SetShown(gdrpPanel, false);
}

void Comics::Start() {
    MainRefs::Start();
    // With sceneIndex 2 and comicsCount 1 the story shows; the tap makes the count 2, and 2 < 2
    // keeps it hidden from then on.
    auto p = ReadSettings(*this);
    // A developer's run (the headless runner unless told otherwise) goes straight to the camp.
    SetEnable(p && p->comicsCount < p->sceneIndex && !Services().device().developerMode);
}

void Comics::SetEnable(bool on) {
    SetShown(comicsGO, on);
    // Hiding leaves the music alone; OnTapComics unmutes it itself.
    if (!on)
        return;
    if (ISoundMusic* s = Get<ISoundMusic>())
        s->TemporaryMuteMusic(true);
    if (Text* t = tapText.Get()) {
        Color c = t->color;
        c.a = 1.0f;
        t->color = c;
        UiTweens::Fade(*t, kBlinkAlpha, kBlinkSeconds).SetLoops(kBlinkTimes, LoopType::Restart);
    }
}

void Comics::OnTapComics() {
    if (auto p = ReadSettings(*this)) {
        ++p->comicsCount;
        WriteSettings(*this, *p);
    }
    SetEnable(false);
    if (ISoundMusic* s = Get<ISoundMusic>())
        s->TemporaryMuteMusic(false);
}

} // namespace rh
