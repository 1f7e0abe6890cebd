// The speaker's synth on the processor: one second of a sounding tone
// rendered in device buffers, for a low, a middle, the quit question's and a
// high tone, against, in the same run, a second of a rest (the synth's own
// bookkeeping) and a second of a naive square drawn from a phase counter
// (what the samples cost without band-limiting). Each iteration is one second
// of audio, so its time is the processor time per second of sound.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "host/audio/audio_output.h"
#include "host/audio/tone_synth.h"

namespace quorblix {

namespace {

constexpr int BuffersPerSecond = AudioSampleRate / AudioBufferSamples;
constexpr std::int64_t BufferMicros = std::int64_t{1000000} * AudioBufferSamples / AudioSampleRate;

void SynthSecond(benchmark::State& state) {
  ToneSynth synth;
  std::array<std::int16_t, AudioBufferSamples> buffer{};
  std::int64_t now = 0;
  synth.Take(ToneRequest{static_cast<int>(state.range(0)), std::int64_t{3600} * 1000000, now});
  // Into the tone before timing it.
  for (int i = 0; i < 10; ++i, now += BufferMicros) synth.Render(buffer, now);
  for (auto _ : state) {
    for (int i = 0; i < BuffersPerSecond; ++i, now += BufferMicros) {
      synth.Render(buffer, now);
      benchmark::DoNotOptimize(buffer.data());
    }
  }
}

void NaiveSquareSecond(benchmark::State& state) {
  std::array<std::int16_t, AudioBufferSamples> buffer{};
  const auto step =
      static_cast<std::uint32_t>(std::llround(static_cast<double>(state.range(0)) * 4294967296.0 / AudioSampleRate));
  std::uint32_t phase = 0;
  for (auto _ : state) {
    for (int i = 0; i < BuffersPerSecond; ++i) {
      for (std::int16_t& sample : buffer) {
        sample = (phase & 0x80000000u) != 0 ? static_cast<std::int16_t>(-ToneSynth::Amplitude) : ToneSynth::Amplitude;
        phase += step;
      }
      benchmark::DoNotOptimize(buffer.data());
    }
  }
}

double Least(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }
double Greatest(const std::vector<double>& values) { return *std::max_element(values.begin(), values.end()); }

void Spread(benchmark::internal::Benchmark* bench) {
  bench->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Least)->ComputeStatistics("max", Greatest);
}

BENCHMARK(SynthSecond)->Name("Rest")->Arg(0)->Apply(Spread);
BENCHMARK(SynthSecond)->Name("Tone")->Arg(37)->Arg(440)->Arg(1900)->Arg(10000)->Apply(Spread);
BENCHMARK(NaiveSquareSecond)->Name("NaiveSquare")->Arg(1900)->Apply(Spread);

}  // namespace

}  // namespace quorblix

BENCHMARK_MAIN();
