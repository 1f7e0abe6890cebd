#include "host/batch/batch_host.h"

#include <chrono>
#include <ctime>
#include <thread>

std::int64_t BatchHost::Now() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t BatchHost::TimeOfDay() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const std::int64_t micros = duration_cast<microseconds>(now.time_since_epoch()).count() % 1000000;
  return ((local.tm_hour * 60LL + local.tm_min) * 60 + local.tm_sec) * 1000000 + (micros < 0 ? 0 : micros);
}

void BatchHost::Sleep(std::int64_t deadline) {
  const std::int64_t wait = deadline - Now();
  if (wait > 0) std::this_thread::sleep_for(std::chrono::microseconds(wait));
}
