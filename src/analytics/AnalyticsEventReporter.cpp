#include "analytics/AnalyticsEventReporter.h"

#include "core/MainRefs.inl"

namespace rh {

void AnalyticsEventReporter::Awake() {
    AnnounceService(this);
}

} // namespace rh
