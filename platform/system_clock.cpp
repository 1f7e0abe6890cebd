/*
 * Reads the system's two clocks through POSIX calls and cuts nanoseconds to whole microseconds.
 */
#include "platform/system_clock.h"

#include <time.h>  // NOLINT(modernize-deprecated-headers): POSIX clock_gettime, not <ctime>

#include <algorithm>

namespace quorblix {

std::int64_t MonotonicMicros() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

std::int64_t LocalTimeOfDayMicros() {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  tm local;
  localtime_r(&now.tv_sec, &local);
  // Uncapped, a tm_sec of 60 at 23:59 would give 86400, past the day's last second, 86399.
  const int seconds = local.tm_hour * 3600 + local.tm_min * 60 + std::min(local.tm_sec, 59);
  return static_cast<std::int64_t>(seconds) * 1000000 + now.tv_nsec / 1000;
}

}  // namespace quorblix
