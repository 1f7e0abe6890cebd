// A square wave without the aliasing of a naive one: each jump between the
// two levels is a band-limited step (a Kaiser-windowed sinc, integrated),
// drawn as the naive jump plus a correction that spreads over the 16 samples
// either side of it. What is left above half the sample rate is at least
// 70 dB down, so nothing audible folds back; a tone's odd harmonics below
// about 20 kHz pass as they are.
#pragma once

#include <cstdint>

namespace quorblix {

// The wave's phase runs from 0 at its first sample; one half-period is 2^31,
// so a jump falls where the phase crosses a multiple of 2^31: down at odd
// multiples, up at even ones. The wave is +1 from phase 0, and only the jumps
// after phase 0 are smoothed: what comes before it is silence.
constexpr std::int64_t HalfPeriodPhase = std::int64_t{1} << 31;

// The wave, between -1 and +1 give or take the overshoot at the jumps, at
// the sample whose phase is `phase`; `step` is the phase from one sample to
// the next (0 < step < 2^31).
[[nodiscard]] double BandLimitedSquare(std::int64_t phase, std::int64_t step);

// Builds the step's table, so that the audio thread never does; later calls
// return at once.
void PrepareBandLimitedSquare();

}  // namespace quorblix
