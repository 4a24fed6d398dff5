#pragma once
#include "platform/services/Analytics.h"
#include "platform/services/Browser.h"
#include "platform/services/Consent.h"
#include "platform/services/Device.h"
#include "platform/services/Localisation.h"
#include "platform/services/ScreenSleep.h"

#include <memory>

namespace rh {

// The outside services, one of each, reached from anywhere through Services(). Every slot starts with
// a null object, so headless runs and tests need no set-up; the desktop start-up installs the real ones.
// Install services before the scene loads: replacing one drops subscriptions made on the old one (its
// OnLocalize, for instance). Main thread only.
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

    // Every slot back to its null object; tests call it between cases.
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

// The process-wide locator. One per process rather than per engine: the services outlive scene and
// engine changes, and there is one player, one browser and one analytics session.
ServiceLocator& Services();

} // namespace rh
