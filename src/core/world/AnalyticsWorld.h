#pragma once
#include "analytics/AnalyticsEventReporter.h"

#include <memory>

namespace rh {

// The camp as the analytics events describe it, and the game events they are sent on.
std::shared_ptr<IAnalyticsWorld> MakeAnalyticsWorld();

} // namespace rh
