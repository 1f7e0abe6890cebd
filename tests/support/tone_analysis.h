// Finds the tones in a stream of mono 16-bit samples by their zero crossings:
// stretches of sound between silences, split where the length of the
// half-waves moves away from the tone's. A band-limited wave may cross zero
// with one sample near nought: a single quiet sample between half-waves of
// opposite sign is such a crossing, the first sample of the half-wave after
// it; silence is any other quiet stretch. Shared by the synthesis tests and
// the tool that reads what SDL's disk driver recorded.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

namespace quorblix {

struct ToneSegment {
  double frequency = 0;     // Hz, from the half-waves inside the segment
  std::int64_t start = 0;   // first sample
  std::int64_t length = 0;  // samples
};

namespace tone_analysis {

// Quieter than this counts as silence.
constexpr int SilenceLevel = 256;

struct HalfWave {
  std::int64_t start = 0;
  std::int64_t length = 0;
};

inline bool SameTone(double mean, std::int64_t next) {
  const double tolerance = std::max(1.5, 0.03 * std::max(mean, static_cast<double>(next)));
  return std::abs(mean - static_cast<double>(next)) <= tolerance;
}

// At most this many half-waves, between a tone and the next with no silence
// between them, are where one gave way to the other, not a tone of their own.
constexpr std::size_t MostWavesOfAChange = 2;

inline void SplitSound(const std::vector<HalfWave>& waves, int sampleRate, std::vector<ToneSegment>& out) {
  // Groups of neighbouring half-waves of one length, each measured against
  // the group's mean so far: the half-waves cut where one tone gave way to
  // the next can lie between the two tones' lengths, and must not chain them
  // into one. Such a cut, a group too short to be a tone, goes with the tone
  // before it.
  std::size_t first = 0;
  while (first < waves.size()) {
    std::size_t last = first;
    double total = static_cast<double>(waves[first].length);
    while (last + 1 < waves.size() && SameTone(total / static_cast<double>(last - first + 1), waves[last + 1].length)) {
      ++last;
      total += static_cast<double>(waves[last].length);
    }
    const bool change = last - first < MostWavesOfAChange;
    if (change && !out.empty() && out.back().start + out.back().length == waves[first].start) {
      out.back().length = waves[last].start + waves[last].length - out.back().start;
    } else {
      // Frequency from the inner half-waves; the outer two may be cut.
      std::size_t from = first, to = last;
      if (last - first >= 3) {
        ++from;
        --to;
      }
      std::int64_t samples = 0;
      for (std::size_t i = from; i <= to; ++i) samples += waves[i].length;
      ToneSegment segment;
      segment.frequency = static_cast<double>(to - from + 1) * sampleRate / (2.0 * static_cast<double>(samples));
      segment.start = waves[first].start;
      segment.length = waves[last].start + waves[last].length - waves[first].start;
      out.push_back(segment);
    }
    first = last + 1;
  }
}

}  // namespace tone_analysis

inline std::vector<ToneSegment> FindTones(std::span<const std::int16_t> samples, int sampleRate) {
  using namespace tone_analysis;
  std::vector<ToneSegment> tones;
  std::vector<HalfWave> waves;
  int sign = 0;
  auto close = [&](std::int64_t at) {
    if (!waves.empty()) waves.back().length = at - waves.back().start;
  };
  auto level = [&](std::size_t i) {
    const int value = samples[i];
    return value >= SilenceLevel ? 1 : value <= -SilenceLevel ? -1 : 0;
  };
  for (std::size_t i = 0; i < samples.size(); ++i) {
    int now = level(i);
    if (now == 0 && sign != 0 && i + 1 < samples.size() && level(i + 1) == -sign) now = -sign;
    if (now == sign) continue;
    const auto at = static_cast<std::int64_t>(i);
    close(at);
    if (now == 0) {
      SplitSound(waves, sampleRate, tones);
      waves.clear();
    } else {
      waves.push_back(HalfWave{at, 0});
    }
    sign = now;
  }
  close(static_cast<std::int64_t>(samples.size()));
  SplitSound(waves, sampleRate, tones);
  return tones;
}

// The loudest sample, for telling silence from sound.
inline int Peak(std::span<const std::int16_t> samples) {
  int peak = 0;
  for (std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

}  // namespace quorblix
