/*
 * Registers the three reporting components with the type registry, each under a text name equal to
 * its class name; a renamed class needs its entry here changed too.
 */
#include "analytics/AnalyticsTypes.h"

#include "analytics/AnalyticsEventReporter.h"
#include "analytics/MilestoneReporter.h"
#include "analytics/SocialSdkStarter.h"
#include "platform/reflect/TypeRegistry.h"

namespace rh {

void RegisterAnalyticsTypes() {
    auto& r = TypeRegistry::Instance();
    r.RegisterComponent<AnalyticsEventReporter>("AnalyticsEventReporter");
    r.RegisterComponent<MilestoneReporter>("MilestoneReporter");
    r.RegisterComponent<SocialSdkStarter>("SocialSdkStarter");
}

} // namespace rh
