#pragma once
#include "platform/time/DateTime.h"

#include <optional>
#include <string>
#include <string_view>

namespace rh {

// The days a seasonal event is on. Dates are written day first, "dd.MM.yyyy" for one year's window or
// "dd.MM" for a window that comes back every year. The end day is included. A window whose end falls
// before its start ("20.12" to "10.01") runs over the new year.
class EventWindow {
public:
    // None, with the reason in `problem`, when a date does not parse or the two forms are mixed.
    static std::optional<EventWindow> Parse(std::string_view startDate, std::string_view endDate,
                                            std::string* problem = nullptr);

    // Whether `utc` lies inside: from the start day's midnight to the end of the end day.
    bool Contains(DateTime utc) const;
    bool recurring() const { return recurring_; }

private:
    bool recurring_ = false;
    int startDay_ = 0, startMonth_ = 0, endDay_ = 0, endMonth_ = 0;
    DateTime start_, end_; // one year's window: the first instant and the first instant after it
};

} // namespace rh
