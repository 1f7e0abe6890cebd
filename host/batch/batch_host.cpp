/*
 * Reads the system's clocks and sleeps the calling thread until a deadline given on the monotonic
 * one.
 */
#include "host/batch/batch_host.h"

#include <chrono>
#include <thread>

#include "platform/system_clock.h"

namespace quorblix {

std::int64_t BatchHost::Now() { return MonotonicMicros(); }

std::int64_t BatchHost::TimeOfDay() { return LocalTimeOfDayMicros(); }

void BatchHost::Sleep(std::int64_t deadline) {
  // Zero or less once the deadline has passed: no sleep.
  const std::int64_t wait = deadline - Now();
  if (wait > 0) std::this_thread::sleep_for(std::chrono::microseconds(wait));
}

}  // namespace quorblix
