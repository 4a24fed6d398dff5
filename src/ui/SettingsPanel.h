#pragma once
#include "core/MainRefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <string>

namespace rh {

// The settings panel: the sound and music switches (kept in the save), the analytics switch (kept in
// the preference store), and the ways to the language panel, the rating prompt and the privacy page.
class SettingsPanel : public MainRefs {
public:
    Ref<Image> soundBtnImg;
    Ref<Image> musicBtnImage;
    std::string soundOnSprite;
    std::string soundOfSprite;
    Ref<Button> rateUsBtn;
    Ref<Text> soundText;
    Ref<Text> musicText;
    Ref<Image> analyticsBtnImage;
    Ref<Text> analyticsText;

    void OnEnable() override;
    void OnClickSoundBtn();
    void OnClickMusicBtn();
    void OnClickAnalyticsBtn();
    void OnClickLanguageBtn();
    void OnClickRateUsBtn();
    void OnClickPrivacyBtn();
    void OnClickCloseBtn();
    // Draws the three switches as they are now.
    void Draw();

    template <class V> static void Fields(V& v) {
        v("soundBtnImg", &SettingsPanel::soundBtnImg);
        v("musicBtnImage", &SettingsPanel::musicBtnImage);
        v("soundOnSprite", &SettingsPanel::soundOnSprite);
        v("soundOfSprite", &SettingsPanel::soundOfSprite);
        v("rateUsBtn", &SettingsPanel::rateUsBtn);
        v("soundText", &SettingsPanel::soundText);
        v("musicText", &SettingsPanel::musicText);
        v("analyticsBtnImage", &SettingsPanel::analyticsBtnImage);
        v("analyticsText", &SettingsPanel::analyticsText);
    }
    template <class B> static void Methods(B& b) {
        b("OnClickSoundBtn", &SettingsPanel::OnClickSoundBtn);
        b("OnClickMusicBtn", &SettingsPanel::OnClickMusicBtn);
        b("OnClickAnalyticsBtn", &SettingsPanel::OnClickAnalyticsBtn);
        b("OnClickLanguageBtn", &SettingsPanel::OnClickLanguageBtn);
        b("OnClickRateUsBtn", &SettingsPanel::OnClickRateUsBtn);
        b("OnClickPrivacyBtn", &SettingsPanel::OnClickPrivacyBtn);
        b("OnClickCloseBtn", &SettingsPanel::OnClickCloseBtn);
    }

private:
    void DrawSwitch(Image* image, Text* text, bool on, const char* onKey, const char* offKey);
};

// The hub's settings button: opens (or closes) the hub's settings panel.
class SettingsButton : public MainRefs {
public:
    void OnClickSettingsBtn();
    template <class B> static void Methods(B& b) {
        b("OnClickSettingsBtn", &SettingsButton::OnClickSettingsBtn);
    }
};

// The language panel: one button per language, each bound with its table's name ("en", "ru"). The choice
// is kept in the preference store under "language" and used from the next start on.
class LanguagePanel : public MainRefs {
public:
    void OnClickLanguage(const std::string& language);
    void OnClickCloseBtn();
    template <class B> static void Methods(B& b) {
        b("OnClickLanguage", &LanguagePanel::OnClickLanguage);
        b("OnClickCloseBtn", &LanguagePanel::OnClickCloseBtn);
    }
};

} // namespace rh
