/*
 * Parses a pair of dates into a window and tells whether a moment lies in it. Two dd.MM dates make
 * a recurring window, kept as days and months and turned into real dates for each year tested;
 * full dates make a single fixed one. Both kinds include the start and exclude the end, which is
 * stored or computed as the day after the authored last day.
 */
#include "seasonal/EventWindow.h"

#include <cctype>

namespace rh {

namespace {
struct DayMonth {
    int day = 0, month = 0;
};

std::optional<DayMonth> ParseDayMonth(std::string_view text) {
    // Both parts need two digits: 05.01 is accepted, 5.1 is not.
    if (text.size() != 5 || text[2] != '.')
        return std::nullopt;
    for (std::size_t i : {0u, 1u, 3u, 4u})
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return std::nullopt;
    DayMonth d{(text[0] - '0') * 10 + (text[1] - '0'), (text[3] - '0') * 10 + (text[4] - '0')};
    // Any year the day exists in (29.02 included).
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > DateTime::DaysInMonth(2024, d.month))
        return std::nullopt;
    return d;
}

// The window of the year `year` (start in `year`), or none when one of its days does not exist that year.
std::optional<std::pair<DateTime, DateTime>> YearWindow(int year, DayMonth s, DayMonth e) {
    // An end earlier in the calendar than the start belongs to the next year: 20.12 to 10.01
    // spans, while equal dates make a one-day window.
    const bool spans = e.month < s.month || (e.month == s.month && e.day < s.day);
    auto start = DateTime::FromParts(year, s.month, s.day);
    auto end = DateTime::FromParts(spans ? year + 1 : year, e.month, e.day);
    // A window bounded by 29.02 is absent in years without that day.
    if (!start || !end)
        return std::nullopt;
    return std::pair{*start, end->AddDays(1)};
}
} // namespace

std::optional<EventWindow> EventWindow::Parse(std::string_view startDate, std::string_view endDate,
                                              std::string* problem) {
    auto fail = [problem](std::string why) -> std::optional<EventWindow> {
        if (problem)
            *problem = std::move(why);
        return std::nullopt;
    };
    EventWindow w;
    // A pair of mixed lengths goes on to the full-date parsing below.
    if (startDate.size() == 5 && endDate.size() == 5) {
        auto s = ParseDayMonth(startDate);
        auto e = ParseDayMonth(endDate);
        if (!s)
            return fail("the start date \"" + std::string(startDate) + "\" is not a day.month date");
        if (!e)
            return fail("the end date \"" + std::string(endDate) + "\" is not a day.month date");
        w.recurring_ = true;
        w.startDay_ = s->day;
        w.startMonth_ = s->month;
        w.endDay_ = e->day;
        w.endMonth_ = e->month;
        return w;
    }
    auto s = DateTime::ParseDayMonthYear(startDate);
    auto e = DateTime::ParseDayMonthYear(endDate);
    if (!s)
        return fail("the start date \"" + std::string(startDate) + "\" is not a dd.MM.yyyy or dd.MM date");
    if (!e)
        return fail("the end date \"" + std::string(endDate) + "\" is not a dd.MM.yyyy or dd.MM date");
    w.start_ = *s;
    w.end_ = e->AddDays(1);
    // 20.12.2023 to 10.01.2023: the author meant the new year that follows.
    if (w.end_ <= w.start_) {
        // The end moves on by one year, with the day limited to the month's length, so 29.02.2024
        // becomes 28.02.2025. In the example above the last day becomes 10.01.2024 and the stored
        // end 11.01.2024.
        auto next = DateTime::FromParts(e->Year() + 1, e->Month(),
                                        std::min(e->Day(), DateTime::DaysInMonth(e->Year() + 1, e->Month())));
        if (!next)
            return fail("the end date \"" + std::string(endDate) + "\" cannot be moved into the next year");
        w.end_ = next->AddDays(1);
        // One year is the most that is added: 20.12.2023 to 10.01.2021 still ends before it starts
        // and fails.
        if (w.end_ <= w.start_)
            return fail("the window ends more than a year before it starts");
    }
    return w;
}

bool EventWindow::Contains(DateTime utc) const {
    if (!recurring_)
        return start_ <= utc && utc < end_;
    const DayMonth s{startDay_, startMonth_}, e{endDay_, endMonth_};
    // The window that started last year may still be running (5 January of a 20.12-10.01 window).
    for (int year : {utc.Year() - 1, utc.Year()})
        if (auto w = YearWindow(year, s, e); w && w->first <= utc && utc < w->second)
            return true;
    return false;
}

} // namespace rh
