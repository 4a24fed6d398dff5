#pragma once
#include "core/MainRefs.h"

#include <string>

namespace rh {

class GameObject;

// The privacy-consent panel: shown on a first start where consent is required, with the way to the
// privacy-policy page; the loading cover stays until the consent service has answered.
class GDRP : public MainRefs {
public:
    static constexpr const char* kPrivacyPageKey = "privacyPolicyUrl";

    Ref<GameObject> gdrpPanel;
    Ref<GameObject> closeBtn;
    Ref<GameObject> acceptBtn;
    Ref<GameObject> loadingPanel;
    // The privacy-policy page as the level's content gives it; the preference store's privacyPolicyUrl wins.
    std::string privacyPolicyUrl;

    void Start() override;
    void OnConsentState(int state);
    void OnClickShowGDRPBtn(bool showAcceptBtn);
    void OnClickTermsBtn();
    void OnClickAcceptBtn();
    void OnClickCloseBtn();

    template <class V> static void Fields(V& v) {
        v("gdrpPanel", &GDRP::gdrpPanel);
        v("closeBtn", &GDRP::closeBtn);
        v("acceptBtn", &GDRP::acceptBtn);
        v("loadingPanel", &GDRP::loadingPanel);
        v("privacyPolicyUrl", &GDRP::privacyPolicyUrl);
    }
    template <class B> static void Methods(B& b) {
        b("OnClickShowGDRPBtn", &GDRP::OnClickShowGDRPBtn);
        b("OnClickTermsBtn", &GDRP::OnClickTermsBtn);
        b("OnClickAcceptBtn", &GDRP::OnClickAcceptBtn);
        b("OnClickCloseBtn", &GDRP::OnClickCloseBtn);
    }

private:
    bool Accepted() const;
    void ShowPanel(bool withAccept, bool withClose);
};

// The picture story of a level, shown once at its first start; a tap anywhere on it ends it.
class Comics : public MainRefs {
public:
    static constexpr float kBlinkAlpha = 0.3f;
    static constexpr float kBlinkSeconds = 1.0f;
    static constexpr int kBlinkTimes = 100;

    Ref<GameObject> comicsGO;
    Ref<class Text> tapText;

    void Start() override;
    void SetEnable(bool on);
    void OnTapComics();

    template <class V> static void Fields(V& v) {
        v("comicsGO", &Comics::comicsGO);
        v("tapText", &Comics::tapText);
    }
    template <class B> static void Methods(B& b) { b("OnTapComics", &Comics::OnTapComics); }
};

} // namespace rh
