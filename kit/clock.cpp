// The machine's clock: local date and time of day, a monotonic millisecond
// count, and sleeping.
#include <chrono>
#include <ctime>
#include <thread>

#include "kit/backend.h"

namespace kit {

namespace {

// Holds the broken-down local time together with the sub-second part of the same reading, so a
// date and a time taken from one call agree.
struct LocalNow {
  std::tm tm{};
  long nanoseconds = 0;
};

LocalNow Now() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  LocalNow now;
  localtime_r(&ts.tv_sec, &now.tm);
  now.nanoseconds = ts.tv_nsec;
  return now;
}

}  // namespace

DateParts SystemClock::Date() {
  const LocalNow now = Now();
  // tm counts months from 0 and years from 1900, hence the +1 and +1900. tm_wday already uses 0
  // for Sunday.
  return DateParts{now.tm.tm_mday, now.tm.tm_mon + 1, now.tm.tm_year + 1900, now.tm.tm_wday};
}

TimeParts SystemClock::Time() {
  const LocalNow now = Now();
  return TimeParts{now.tm.tm_hour, now.tm.tm_min, now.tm.tm_sec,
                   static_cast<int>(now.nanoseconds / 10'000'000)};
}

int64_t SystemClock::Millis() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SystemClock::Sleep(int ms) {
  // Zero or a negative count returns at once.
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace kit
