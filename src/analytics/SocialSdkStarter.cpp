/*
 * Activation is reported at once when the SDK is already initialised; otherwise Awake starts the
 * initialisation and its first callback reports it, while the second sets the time scale to 0 or
 * 1.
 */
#include "analytics/SocialSdkStarter.h"

#include "core/MainRefs.inl"
#include "platform/io/Log.h"
#include "platform/services/ServiceLocator.h"
#include "platform/time/Time.h"

namespace rh {

void SocialSdkStarter::Awake() {
    ISocialSdk& sdk = Services().socialSdk();
    if (sdk.IsInitialized()) {
        sdk.ActivateApp();
        return;
    }
    ISocialSdk* started = &sdk;
    sdk.Init(
        [started] {
            if (started->IsInitialized())
                started->ActivateApp();
            else
                Log::Warning("Social SDK: it could not be initialised; the app's activation is not reported");
        },
        [](bool gameShown) { Time::SetTimeScale(gameShown ? 1.0f : 0.0f); });
}

} // namespace rh
