// A square wave without the aliasing of a naive one: each jump between the
// two levels is a band-limited step (a Kaiser-windowed sinc, integrated),
// drawn as the naive jump plus a correction that spreads over the 16 samples
// either side of it. The step passes everything up to 21 kHz as it is and
// keeps at least 79 dB down what lies from 28 kHz up, the first frequency
// that folds back below 20 kHz at 48,000 samples a second.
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

// Builds the step's table (about a millisecond, once a process), so that
// the audio device's callback never does; the first fill builds it
// otherwise. Later calls return at once.
void PrepareBandLimitedSquare();

}  // namespace quorblix
