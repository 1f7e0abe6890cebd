// The PC's clock: its timer chip counts at 1193182 Hz, and the time of day
// moves on by one tick every 65536 counts, about 18.2 times a second. Tone
// lengths are given in these ticks too.
#pragma once

#include <cstdint>

namespace quorblix {

constexpr std::int64_t PcTimerHz = 1193182;
constexpr std::int64_t PcTimerCountsPerTick = 65536;
constexpr double PcTickSeconds = static_cast<double>(PcTimerCountsPerTick) / static_cast<double>(PcTimerHz);

}  // namespace quorblix
