#include "host/audio/square_wave.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace quorblix {

namespace {

// The step reaches from 16 samples before a jump to 16 after it.
constexpr int HalfWidth = 16;
constexpr int Taps = 2 * HalfWidth;
// Where the jump falls between two samples, in steps of 1/Phases; the
// correction in between is interpolated along a straight line.
constexpr int Phases = 128;
// The Kaiser window's shape: with 32 taps, flat to 21 kHz, half the height
// at 24 kHz, at least 79 dB down from 28 kHz.
constexpr double KaiserBeta = 7.0;

// The correction for the sample `tap - HalfWidth` samples after the first
// sample at or past a jump, the jump `phase / Phases` of a sample before
// that one: the band-limited step minus the naive one, for a jump of 1.
using StepTable = std::array<std::array<float, Taps>, Phases + 1>;

// The modified Bessel function of order 0 by its power series, which for
// arguments up to KaiserBeta reaches double precision within 30 terms (far
// quicker than the library's general one: the table is built at start-up).
double BesselI0(double x) {
  const double quarterSquare = x * x / 4;
  double term = 1, sum = 1;
  for (int k = 1; k <= 30 && term > sum * 1e-17; ++k) {
    term *= quarterSquare / (static_cast<double>(k) * k);
    sum += term;
  }
  return sum;
}

// The window over the reach of the step, x samples from the jump; 1 at x = 0.
double Kaiser(double x, double atCentre) {
  const double r = x / HalfWidth;
  if (r <= -1 || r >= 1) return 0;
  return BesselI0(KaiserBeta * std::sqrt(1 - r * r)) / atCentre;
}

double WindowedSinc(double x, double atCentre) {
  const double sinc = x == 0 ? 1 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
  return sinc * Kaiser(x, atCentre);
}

StepTable MakeStepTable() {
  // The step is the running integral of the windowed sinc, summed by
  // trapezoids on a grid fine enough for every table entry to be on it,
  // then scaled so that it ends at exactly 1.
  constexpr int Fine = 4;
  constexpr int PerSample = Phases * Fine;
  constexpr int Points = Taps * PerSample;
  const double atCentre = BesselI0(KaiserBeta);
  // The windowed sinc is even: each value serves both sides of the jump.
  std::vector<double> values(Points + 1);
  for (int i = 0; i <= Points / 2; ++i) {
    const double value = WindowedSinc(-HalfWidth + static_cast<double>(i) / PerSample, atCentre);
    values[static_cast<std::size_t>(i)] = value;
    values[static_cast<std::size_t>(Points - i)] = value;
  }
  std::vector<double> integral(Points + 1);
  for (std::size_t i = 1; i <= Points; ++i) {
    integral[i] = integral[i - 1] + (values[i - 1] + values[i]) / (2.0 * PerSample);
  }
  const double total = integral[Points];
  StepTable table{};
  for (int phase = 0; phase <= Phases; ++phase) {
    for (int tap = 0; tap < Taps; ++tap) {
      // Distance from the jump: tap - HalfWidth samples plus the fraction.
      const int point = tap * PerSample + phase * Fine;
      const double naive = tap >= HalfWidth ? 1.0 : 0.0;
      table[static_cast<std::size_t>(phase)][static_cast<std::size_t>(tap)] =
          static_cast<float>(integral[static_cast<std::size_t>(point)] / total - naive);
    }
  }
  return table;
}

const StepTable& Steps() {
  static const StepTable table = MakeStepTable();
  return table;
}

}  // namespace

void PrepareBandLimitedSquare() { static_cast<void>(Steps()); }

namespace {

// Samples drawn at a time.
constexpr int Chunk = 256;

// Adds each jump's correction to the naive wave in `wave`, whose first
// sample has phase `phase`: for a jump, where it falls between two samples
// is worked out once, then its row of the table is added along the samples
// it reaches.
void AddJumps(std::span<double> wave, std::int64_t phase, std::int64_t step) {
  const StepTable& steps = Steps();
  const std::int64_t reach = HalfWidth * step;
  const double perStep = 1.0 / static_cast<double>(step);
  const auto count = static_cast<std::int64_t>(wave.size());
  // The jumps after phase 0 within HalfWidth samples of the chunk.
  const std::int64_t first = std::max<std::int64_t>(((phase - reach) >> 31) + 1, 1);
  const std::int64_t last = (phase + (count - 1) * step + reach - 1) >> 31;
  for (std::int64_t jump = first; jump <= last; ++jump) {
    // The first sample is `whole` samples after the first sample at or past
    // the jump; the jump falls `fraction` of a sample before that one.
    const std::int64_t since = phase - jump * HalfPeriodPhase;
    auto whole = static_cast<std::int64_t>(std::floor(static_cast<double>(since) * perStep));
    if (whole * step > since) --whole;
    if ((whole + 1) * step <= since) ++whole;
    const double fraction = static_cast<double>(since - whole * step) * perStep * Phases;
    const int row = std::min(static_cast<int>(fraction), Phases - 1);
    const auto along = static_cast<float>(fraction - row);
    const auto& before = steps[static_cast<std::size_t>(row)];
    const auto& after = steps[static_cast<std::size_t>(row) + 1];
    const double size = jump % 2 == 1 ? -2.0 : 2.0;
    // Tap t lands on sample t - HalfWidth - whole.
    const std::int64_t fromTap = std::max<std::int64_t>(0, whole + HalfWidth);
    const std::int64_t toTap = std::min<std::int64_t>(Taps, count + whole + HalfWidth);
    for (std::int64_t tap = fromTap; tap < toTap; ++tap) {
      const auto t = static_cast<std::size_t>(tap);
      wave[static_cast<std::size_t>(tap - HalfWidth - whole)] += size * (before[t] + (after[t] - before[t]) * along);
    }
  }
}

}  // namespace

std::int64_t FillBandLimitedSquare(std::span<std::int16_t> out, std::int64_t phase, std::int64_t step, int height) {
  std::array<double, Chunk> wave{};
  for (std::size_t done = 0; done < out.size(); done += Chunk) {
    const std::size_t count = std::min<std::size_t>(Chunk, out.size() - done);
    const std::span<double> part(wave.data(), count);
    std::int64_t at = phase;
    for (double& value : part) {
      value = ((at >> 31) % 2 == 0) ? 1.0 : -1.0;
      at += step;
    }
    AddJumps(part, phase, step);
    for (std::size_t i = 0; i < count; ++i) out[done + i] = static_cast<std::int16_t>(std::lrint(height * part[i]));
    phase = at;
  }
  return phase;
}

}  // namespace quorblix
