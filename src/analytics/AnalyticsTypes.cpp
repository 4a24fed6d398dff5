#include "analytics/AnalyticsTypes.h"

#include "analytics/AnalyticsEventReporter.h"
#include "platform/reflect/TypeRegistry.h"

namespace rh {

void RegisterAnalyticsTypes() {
    auto& r = TypeRegistry::Instance();
    r.RegisterComponent<AnalyticsEventReporter>("AnalyticsEventReporter");
}

} // namespace rh
