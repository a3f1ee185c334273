#pragma once
// The date and clock texts of the status line.
#include <string>

#include "kit/backend.h"

namespace context {

// "Sun" .. "Sat" followed by one blank.
std::string MakeWeekdayText(int weekday);
// Weekday, month with a leading blank, two-digit day and year: "Sun  7/05/98".
std::string MakeDateText(const kit::DateParts& date);
// 12-hour clock: "Time 1:07 pm", "Time 12:15 am".
std::string MakeTimeText(const kit::TimeParts& time);

}  // namespace context
