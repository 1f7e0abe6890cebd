// A square wave without the aliasing of a naive one: each jump between the
// two levels is a band-limited step (a Kaiser-windowed sinc, integrated),
// drawn as the naive jump plus a correction that spreads over the 16 samples
// either side of it. What is left above half the sample rate is at least
// 70 dB down, so nothing audible folds back; a tone's odd harmonics below
// about 20 kHz pass as they are.
#pragma once

#include <cstdint>
#include <span>

namespace quorblix {

// The wave's phase runs from 0 at its first sample; one half-period is 2^31,
// so a jump falls where the phase crosses a multiple of 2^31: down at odd
// multiples, up at even ones. The wave is +1 from phase 0, and only the jumps
// after phase 0 are smoothed: what comes before it is silence.
constexpr std::int64_t HalfPeriodPhase = std::int64_t{1} << 31;

// Fills `out` with the wave at `height` (the level of its flat tops), the
// first sample's phase `phase`, each next one `step` on (0 < step < 2^31);
// returns the phase of the sample after the last.
std::int64_t FillBandLimitedSquare(std::span<std::int16_t> out, std::int64_t phase, std::int64_t step, int height);

// Builds the step's table, so that the audio thread never does; later calls
// return at once.
void PrepareBandLimitedSquare();

}  // namespace quorblix
