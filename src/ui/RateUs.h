#pragma once
#include "core/MainRefs.h"
#include "core/Timer.h"
#include "platform/math/Color.h"
#include "platform/ui/Button.h"

#include <string>

namespace rh {

class GameObject;
class ILootContainer;
class ItemImprovement;

// The rating prompt: five stars, and at five the app's store page. It offers itself after 450 s of play
// in a level, on a crafted item or an opened container, at most once a day and at most twice in all.
class RateUs : public MainRefs {
public:
    static constexpr float kPlaySeconds = 450.0f;
    static constexpr const char* kStorePageKey = "storePageUrl";

    Ref<GameObject> starsFolder;
    Ref<Button> rateBtn;
    Ref<GameObject> rateUsPanel;
    Color defaultColor{0.45f, 0.45f, 0.45f, 1.0f};
    Color ratedStarColor{1.0f, 0.8f, 0.2f, 1.0f};
    int starsCount = 0;
    Timer timer{TimerMode::counterFixedUpdate, false};
    // The app's store page as the level's content gives it; the preference store's storePageUrl wins.
    std::string storePageUrl;
    // Optional: the object of a loot container that must be open before the prompt offers itself.
    Ref<GameObject> showRateUsContainer;

    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    void ShowRateUsPanel();
    void OnClickShowRateUsBtn();
    void SetStarsCount(int count);
    void OnClickRateUsBtn();
    void OnClickCloseBtn();

    template <class V> static void Fields(V& v) {
        v("starsFolder", &RateUs::starsFolder);
        v("rateBtn", &RateUs::rateBtn);
        v("rateUsPanel", &RateUs::rateUsPanel);
        v("defaultColor", &RateUs::defaultColor);
        v("ratedStarColor", &RateUs::ratedStarColor);
        v("storePageUrl", &RateUs::storePageUrl);
        v("showRateUsContainer", &RateUs::showRateUsContainer);
        v("starsCount", &RateUs::starsCount, kFieldRuntime);
    }
    template <class B> static void Methods(B& b) {
        b("OnClickShowRateUsBtn", &RateUs::OnClickShowRateUsBtn);
        b("SetStarsCount", &RateUs::SetStarsCount);
        b("OnClickRateUsBtn", &RateUs::OnClickRateUsBtn);
        b("OnClickCloseBtn", &RateUs::OnClickCloseBtn);
    }

private:
    void Show(bool on);
    // True unless a container is named and is not open yet.
    bool ContainerAllows() const;
};

} // namespace rh
