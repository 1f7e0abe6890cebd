// A host for runs without a terminal: the system's clocks, no keys, nothing
// shown, no sound. Sleeping sleeps.
#pragma once

#include <cstdint>

#include "platform/host.h"

namespace quorblix {

class BatchHost final : public Host {
 public:
  std::int64_t Now() override;
  std::int64_t TimeOfDay() override;
  std::optional<KeyPress> TakeKey() override { return std::nullopt; }
  void Present(ScreenView, int) override {}
  void Sleep(std::int64_t deadline) override;
  void Tone(int, std::int64_t) override {}
  bool MonochromeDisplay() override { return false; }
};

}  // namespace quorblix
