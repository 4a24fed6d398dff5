#pragma once
#include "platform/services/Analytics.h"
#include "platform/services/Browser.h"
#include "platform/services/Consent.h"
#include "platform/services/Device.h"
#include "platform/services/Localisation.h"
#include "platform/services/ScreenSleep.h"

#include <memory>

namespace rh {

// The outside services, one of each per game, reached from anywhere through Services(). Every slot starts
// with a null object, so headless runs and tests need no set-up; the desktop start-up installs the real
// ones. Install services before the scene loads: replacing one drops subscriptions made on the old one
// (its OnLocalize, for instance). Used from the thread that runs its game.
class ServiceLocator {
public:
    ServiceLocator() { Reset(); }

    ILocalisation& localisation() { return *localisation_; }
    IAnalytics& analytics() { return *analytics_; }
    IAppAnalytics& appAnalytics() { return *appAnalytics_; }
    IAttribution& attribution() { return *attribution_; }
    ISocialSdk& socialSdk() { return *socialSdk_; }
    IConsent& consent() { return *consent_; }
    IBrowser& browser() { return *browser_; }
    IScreenSleep& screenSleep() { return *screenSleep_; }
    Device& device() { return device_; }

    // A null argument puts the null object back.
    void SetLocalisation(std::unique_ptr<ILocalisation> s);
    void SetAnalytics(std::unique_ptr<IAnalytics> s);
    void SetAppAnalytics(std::unique_ptr<IAppAnalytics> s);
    void SetAttribution(std::unique_ptr<IAttribution> s);
    void SetSocialSdk(std::unique_ptr<ISocialSdk> s);
    void SetConsent(std::unique_ptr<IConsent> s);
    void SetBrowser(std::unique_ptr<IBrowser> s);
    void SetScreenSleep(std::unique_ptr<IScreenSleep> s);
    void SetDevice(Device d) { device_ = d; }

    // Every slot back to its null object.
    void Reset();

private:
    std::unique_ptr<ILocalisation> localisation_;
    std::unique_ptr<IAnalytics> analytics_;
    std::unique_ptr<IAppAnalytics> appAnalytics_;
    std::unique_ptr<IAttribution> attribution_;
    std::unique_ptr<ISocialSdk> socialSdk_;
    std::unique_ptr<IConsent> consent_;
    std::unique_ptr<IBrowser> browser_;
    std::unique_ptr<IScreenSleep> screenSleep_;
    Device device_;
};

// The current engine context's locator (defined with EngineContext): each engine has its own, so games
// played side by side (the economy report's seeds) never report into one another.
ServiceLocator& Services();

} // namespace rh
