/*
 * Takes ownership of the outside services and puts a default object in any slot given null. The
 * setters share one helper, and Reset, which the constructor also runs, goes through them.
 */
#include "platform/services/ServiceLocator.h"

namespace rh {

namespace {
template <class I, class Null> void Install(std::unique_ptr<I>& slot, std::unique_ptr<I> s) {
    slot = s ? std::move(s) : std::make_unique<Null>();
}
} // namespace

void ServiceLocator::SetLocalisation(std::unique_ptr<ILocalisation> s) {
    Install<ILocalisation, NullLocalisation>(localisation_, std::move(s));
}
void ServiceLocator::SetAnalytics(std::unique_ptr<IAnalytics> s) {
    Install<IAnalytics, NullAnalytics>(analytics_, std::move(s));
}
void ServiceLocator::SetAppAnalytics(std::unique_ptr<IAppAnalytics> s) {
    Install<IAppAnalytics, NullAppAnalytics>(appAnalytics_, std::move(s));
}
void ServiceLocator::SetAttribution(std::unique_ptr<IAttribution> s) {
    Install<IAttribution, NullAttribution>(attribution_, std::move(s));
}
void ServiceLocator::SetSocialSdk(std::unique_ptr<ISocialSdk> s) {
    Install<ISocialSdk, NullSocialSdk>(socialSdk_, std::move(s));
}
void ServiceLocator::SetConsent(std::unique_ptr<IConsent> s) {
    Install<IConsent, FixedConsent>(consent_, std::move(s));
}
void ServiceLocator::SetBrowser(std::unique_ptr<IBrowser> s) {
    Install<IBrowser, NullBrowser>(browser_, std::move(s));
}
void ServiceLocator::SetScreenSleep(std::unique_ptr<IScreenSleep> s) {
    Install<IScreenSleep, NullScreenSleep>(screenSleep_, std::move(s));
}

// The accessors dereference their slots unchecked, so a new slot needs its setter called here or
// it stays null after construction.
void ServiceLocator::Reset() {
    SetLocalisation(nullptr);
    SetAnalytics(nullptr);
    SetAppAnalytics(nullptr);
    SetAttribution(nullptr);
    SetSocialSdk(nullptr);
    SetConsent(nullptr);
    SetBrowser(nullptr);
    SetScreenSleep(nullptr);
    // Held by value, so a default-constructed one stands in for a null object.
    device_ = Device{};
}

} // namespace rh
