/*
 * Turns clicks on the settings and language panels into calls on SettingsAccess,
 * AnalyticsEventReporter and the UI hub. The panel keeps no switch state of its own: a click reads
 * the current value, writes its opposite and calls Draw, which reads all three switches again. The
 * hub's ShowHidePanel flips a panel, so on the way to the language panel or the rating prompt the
 * settings panel is flipped shut first.
 */
#include "ui/SettingsPanel.h"

#include "analytics/AnalyticsEventReporter.h"
#include "core/ICampSaver.h"
#include "core/world/Main.h"
#include "platform/engine/Engine.h"
#include "platform/io/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/services/Preferences.h"
#include "platform/services/ServiceLocator.h"
#include "ui/GDRP.h"
#include "ui/RateUs.h"
#include "ui/SettingsAccess.h"
#include "ui/UI.h"

namespace rh {

void SettingsPanel::OnEnable() {
    SetRefs();
    // A rating of five hides the button; without a save service ReadSettings gives nothing and the
    // button is left as it is.
    if (auto prompts = ReadSettings(*this); prompts && prompts->rateUsStarsCount == 5)
        if (Button* b = rateUsBtn.Get())
            b->gameObject().SetActive(false);
    Draw();
}

// Image and text are each optional, and one pair of sprites serves all three switches.
void SettingsPanel::DrawSwitch(Image* image, Text* text, bool on, const char* onKey, const char* offKey) {
    if (image)
        image->sprite = on ? soundOnSprite : soundOfSprite;
    if (text)
        text->text = UI::GetLocalizedString(on ? onKey : offKey, on ? onKey : offKey);
}

void SettingsPanel::Draw() {
    const ICampSaver* saver = CampSaverOf(*this);
    DrawSwitch(soundBtnImg.Get(), soundText.Get(), SoundSwitchOn(saver, SoundSwitch::sound), "Sound On",
               "Sound Off");
    DrawSwitch(musicBtnImage.Get(), musicText.Get(), SoundSwitchOn(saver, SoundSwitch::music), "Music On",
               "Music Off");
    DrawSwitch(analyticsBtnImage.Get(), analyticsText.Get(), AnalyticsEventReporter::RecordingEnabled(),
               "Analytics On", "Analytics Off");
}

void SettingsPanel::OnClickSoundBtn() {
    ICampSaver* saver = CampSaverOf(*this);
    // Without a save service SoundSwitchOn reads the sound service, so the click still flips what
    // is playing.
    SetSoundSwitch(saver, SoundSwitch::sound, !SoundSwitchOn(saver, SoundSwitch::sound));
    Draw();
}

void SettingsPanel::OnClickMusicBtn() {
    ICampSaver* saver = CampSaverOf(*this);
    SetSoundSwitch(saver, SoundSwitch::music, !SoundSwitchOn(saver, SoundSwitch::music));
    Draw();
}

void SettingsPanel::OnClickAnalyticsBtn() {
    AnalyticsEventReporter::SetRecordingEnabled(!AnalyticsEventReporter::RecordingEnabled());
    Draw();
}

void SettingsPanel::OnClickLanguageBtn() {
    if (UI* ui = Get<UI>()) {
        ui->ShowHidePanel(ui->settingsPanel.Get());
        ui->ShowHidePanel(ui->languagePanel.Get());
    }
}

void SettingsPanel::OnClickRateUsBtn() {
    UI* ui = Get<UI>();
    if (!ui)
        return;
    ui->ShowHidePanel(ui->settingsPanel.Get());
    GameObject* panel = ui->rateUsPanel.Get();
    RateUs* rate = panel ? panel->GetComponentInParent<RateUs>(true) : nullptr;
    // The prompt is looked for from the hub's rating panel upwards first, then in the whole scene.
    if (!rate)
        rate = scene().FindObjectOfType<RateUs>(true);
    if (rate)
        rate->OnClickShowRateUsBtn();
    else
        Log::Error("SettingsPanel on \"" + gameObject().name() + "\": the level has no rating prompt");
}

void SettingsPanel::OnClickPrivacyBtn() {
    if (GDRP* consent = scene().FindObjectOfType<GDRP>(true))
        consent->OnClickShowGDRPBtn(false);
}

void SettingsPanel::OnClickCloseBtn() {
    if (UI* ui = Get<UI>())
        ui->ShowHidePanel(ui->settingsPanel.Get());
}

void SettingsButton::OnClickSettingsBtn() {
    if (UI* ui = Get<UI>())
        ui->ShowHidePanel(ui->settingsPanel.Get());
}

void LanguagePanel::OnClickLanguage(const std::string& language) {
    // The result is not used here: a failed load has been logged by ChooseLanguage, and the panel
    // stays open either way.
    ChooseLanguage(language);
}

void LanguagePanel::OnClickCloseBtn() {
    if (UI* ui = Get<UI>())
        ui->ShowHidePanel(ui->languagePanel.Get());
}

} // namespace rh
