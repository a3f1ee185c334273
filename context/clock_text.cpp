/*
 * Builds the status line's date and time texts from the kit's date and time parts; NumberText
 * gives the month and hour their leading blank.
 */
#include "context/clock_text.h"

#include <array>

#include "context/number_text.h"

namespace context {
namespace {

std::string TwoDigits(int value) {
  std::string text = std::to_string(value % 100);
  return text.size() < 2 ? "0" + text : text;
}

}  // namespace

std::string MakeWeekdayText(int weekday) {
  static constexpr std::array<const char*, 7> kNames = {"Sun", "Mon", "Tue", "Wed",
                                                        "Thu", "Fri", "Sat"};
  // An out-of-range weekday gives four blanks, as wide as a name and its blank.
  if (weekday < 0 || weekday > 6) return "    ";
  return std::string(kNames[weekday]) + " ";
}

std::string MakeDateText(const kit::DateParts& date) {
  return MakeWeekdayText(date.weekday) + NumberText(date.month) + "/" +
         TwoDigits(date.day) + "/" + TwoDigits(date.year);
}

std::string MakeTimeText(const kit::TimeParts& time) {
  // Hours 0 and 12 both show as 12; hour 13 gives 1 pm.
  int hour = time.hour % 12;
  if (hour == 0) hour = 12;
  const char* suffix = time.hour < 12 ? "am" : "pm";
  return "Time" + NumberText(hour) + ":" + TwoDigits(time.minute) + " " + suffix;
}

}  // namespace context
