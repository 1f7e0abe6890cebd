// The machine's clocks, as the real hosts report them to the console.
#pragma once

#include <cstdint>

namespace quorblix {

// A monotonic clock in microseconds.
std::int64_t MonotonicMicros();
// Local time of day in microseconds since midnight; a leap second counts as
// the last second of the day.
std::int64_t LocalTimeOfDayMicros();

}  // namespace quorblix
