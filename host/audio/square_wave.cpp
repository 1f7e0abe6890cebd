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
// The Kaiser window's shape: with 32 taps the step passes up to about
// 21 kHz and is 70 dB down from about 27 kHz; at 48,000 samples a second
// only what lies above 28 kHz folds back below 20 kHz.
constexpr double KaiserBeta = 7.0;

// The correction for the sample `tap - HalfWidth` samples after the first
// sample at or past a jump, the jump `phase / Phases` of a sample before
// that one: the band-limited step minus the naive one, for a jump of 1.
using StepTable = std::array<std::array<float, Taps>, Phases + 1>;

double Kaiser(double x) {
  const double r = x / HalfWidth;
  if (r <= -1 || r >= 1) return 0;
  return std::cyl_bessel_i(0.0, KaiserBeta * std::sqrt(1 - r * r)) / std::cyl_bessel_i(0.0, KaiserBeta);
}

double WindowedSinc(double x) {
  const double sinc = x == 0 ? 1 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
  return sinc * Kaiser(x);
}

StepTable MakeStepTable() {
  // The step is the running integral of the windowed sinc, summed by
  // trapezoids on a grid fine enough for every table entry to be on it,
  // then scaled so that it ends at exactly 1.
  constexpr int Fine = 8;
  constexpr int PerSample = Phases * Fine;
  constexpr int Points = Taps * PerSample;
  std::vector<double> integral(Points + 1);
  double previous = WindowedSinc(-HalfWidth);
  for (int i = 1; i <= Points; ++i) {
    const double value = WindowedSinc(-HalfWidth + static_cast<double>(i) / PerSample);
    integral[static_cast<std::size_t>(i)] =
        integral[static_cast<std::size_t>(i - 1)] + (previous + value) / (2.0 * PerSample);
    previous = value;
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

double BandLimitedSquare(std::int64_t phase, std::int64_t step) {
  const StepTable& steps = Steps();
  double value = ((phase / HalfPeriodPhase) % 2 == 0) ? 1.0 : -1.0;
  // The jumps within HalfWidth samples of this one, after phase 0.
  const std::int64_t reach = HalfWidth * step;
  const std::int64_t first = std::max<std::int64_t>(((phase - reach) >> 31) + 1, 1);
  const std::int64_t last = (phase + reach - 1) >> 31;
  const double perStep = 1.0 / static_cast<double>(step);
  for (std::int64_t jump = first; jump <= last; ++jump) {
    // Whole samples from the first sample at or past the jump, and how far
    // before that sample the jump falls.
    const std::int64_t since = phase - jump * HalfPeriodPhase;
    auto whole = static_cast<std::int64_t>(std::floor(static_cast<double>(since) * perStep));
    if (whole * step > since) --whole;
    if ((whole + 1) * step <= since) ++whole;
    const double fraction = static_cast<double>(since - whole * step) * perStep * Phases;
    const int row = std::min(static_cast<int>(fraction), Phases - 1);
    const double along = fraction - row;
    const auto tap = static_cast<std::size_t>(whole + HalfWidth);
    const float before = steps[static_cast<std::size_t>(row)][tap];
    const float after = steps[static_cast<std::size_t>(row) + 1][tap];
    const double correction = before + (after - before) * along;
    value += (jump % 2 == 1 ? -2.0 : 2.0) * correction;
  }
  return value;
}

}  // namespace quorblix
