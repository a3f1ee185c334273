/*
 * Checks through tables of cases that MakeTimeText gives a twelve-hour time with am or pm, and
 * that MakeDateText gives the weekday's name, then month/day and a two-digit year.
 */
#include "context/clock_text.h"

#include <gtest/gtest.h>

namespace context {
namespace {

// Hour 0 reads as 12 am and hour 12 as 12 pm. The minutes always take two digits, while the hour
// is never padded, so 1:05 gives "Time 1:05 am".
TEST(ClockText, TimeOfDay) {
  struct Case { int hour, minute; const char* text; };
  const Case cases[] = {
      {0, 15, "Time 12:15 am"}, {0, 0, "Time 12:00 am"},  {1, 5, "Time 1:05 am"},
      {9, 5, "Time 9:05 am"},   {11, 59, "Time 11:59 am"}, {12, 30, "Time 12:30 pm"},
      {13, 7, "Time 1:07 pm"},  {23, 9, "Time 11:09 pm"},
  };
  // The hour and minute are streamed after a failure, so the failing case can be told apart.
  for (const auto& c : cases)
    EXPECT_EQ(MakeTimeText({c.hour, c.minute, 0, 0}), c.text) << c.hour << ":" << c.minute;
}

// Weekday 0 is Sunday and 6 is Saturday. The month has no leading zero, the day always has two
// digits, and the year keeps only its last two digits (2000 gives "00"). Two blanks follow the
// weekday's name.
TEST(ClockText, Date) {
  // The weekday is given apart from the date, and these cases pair each date with its true
  // weekday.
  struct Case { int day, month, year, weekday; const char* text; };
  const Case cases[] = {
      {5, 7, 1998, 0, "Sun  7/05/98"},  {23, 12, 1998, 3, "Wed  12/23/98"},
      {1, 1, 2000, 6, "Sat  1/01/00"},  {9, 10, 2005, 0, "Sun  10/09/05"},
      {31, 3, 2026, 2, "Tue  3/31/26"}, {12, 12, 2026, 6, "Sat  12/12/26"},
      {10, 9, 2001, 1, "Mon  9/10/01"}, {15, 2, 2024, 4, "Thu  2/15/24"},
      {16, 8, 2024, 5, "Fri  8/16/24"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MakeDateText({c.day, c.month, c.year, c.weekday}), c.text) << c.text;
}

}  // namespace
}  // namespace context
