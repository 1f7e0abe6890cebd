// From a tone asked for to its first samples in the device's stream, with
// SDL's disk driver (into /dev/null). The device callback is the speaker's
// own (hand-over ring, then the synth) plus a look for the first sound in
// each buffer it fills.
//   audio_latency_bench [tones] [samples per buffer, the speaker's by default]
#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

#include "host/audio/speaker.h"
#include "host/audio/tone_queue.h"
#include "host/audio/tone_synth.h"

namespace {

std::int64_t ClockMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

struct Device {
  ToneQueue queue;
  ToneSynth synth;
  std::atomic<std::int64_t> askedAt{0};   // the tone being timed; 0: none
  std::atomic<std::int64_t> entered{0};   // callback time that wrote its first sample
  std::atomic<std::int64_t> offset{0};    // where in that buffer, samples
  std::int64_t previousCallback = 0;
  std::vector<double> periods;            // ms between callbacks
};

void FillBuffer(void* userdata, Uint8* stream, int length) {
  auto& device = *static_cast<Device*>(userdata);
  const std::int64_t now = ClockMicros();
  if (device.previousCallback != 0 && device.periods.size() < 100000) {
    device.periods.push_back(static_cast<double>(now - device.previousCallback) / 1000.0);
  }
  device.previousCallback = now;
  ToneRequest request;
  while (device.queue.Pop(request)) device.synth.Take(request);
  auto* samples = reinterpret_cast<std::int16_t*>(stream);
  const auto count = static_cast<std::size_t>(length) / 2;
  device.synth.Render(std::span(samples, count), now);
  if (device.askedAt.load() != 0 && device.entered.load() == 0) {
    for (std::size_t i = 0; i < count; ++i) {
      if (samples[i] != 0) {
        device.offset = static_cast<std::int64_t>(i);
        device.entered = now;
        break;
      }
    }
  }
}

double ProcessorSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double Percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
  const int tones = argc > 1 ? std::atoi(argv[1]) : 200;
  const int bufferSamples = argc > 2 ? std::atoi(argv[2]) : Speaker::BufferSamples;
  const double idleSeconds = argc > 3 ? std::atof(argv[3]) : 10;
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "audio_latency_bench: %s\n", SDL_GetError());
    return 1;
  }
  Device device;
  SDL_AudioSpec wanted{};
  wanted.freq = AudioSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = static_cast<Uint16>(bufferSamples);
  wanted.callback = FillBuffer;
  wanted.userdata = &device;
  SDL_AudioSpec got{};
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
  if (id == 0) {
    std::fprintf(stderr, "audio_latency_bench: %s\n", SDL_GetError());
    return 1;
  }
  SDL_PauseAudioDevice(id, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));

  // The device open and silent: what its thread costs.
  const double before = ProcessorSeconds();
  std::this_thread::sleep_for(std::chrono::duration<double>(idleSeconds));
  const double idleShare = (ProcessorSeconds() - before) / idleSeconds;

  std::mt19937 chance(1);
  std::uniform_int_distribution<int> pause(60, 120);
  std::vector<double> entry, stream;
  for (int i = 0; i < tones; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(pause(chance)));
    device.entered = 0;
    const std::int64_t asked = ClockMicros();
    device.askedAt = asked;
    device.queue.Push(ToneRequest{1000, 5000, asked});
    while (device.entered.load() == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    const double enteredMs = static_cast<double>(device.entered.load() - asked) / 1000.0;
    entry.push_back(enteredMs);
    stream.push_back(enteredMs + static_cast<double>(device.offset.load()) * 1000.0 / AudioSampleRate);
    device.askedAt = 0;
  }
  SDL_CloseAudioDevice(id);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);

  const double bufferMs = got.samples * 1000.0 / got.freq;
  std::printf("device: %d Hz, %d channel(s), %d samples a buffer (%.2f ms); callbacks every %.2f ms (median)\n",
              got.freq, got.channels, got.samples, bufferMs, Percentile(device.periods, 0.5));
  std::printf("device open, nothing playing, for %.0f s: %.3f%% of one core\n", idleSeconds, 100 * idleShare);
  std::printf("tone asked -> buffer holding its first sample handed to the device (%d tones): "
              "median %.2f ms, 90th %.2f ms, max %.2f ms\n",
              tones, Percentile(entry, 0.5), Percentile(entry, 0.9), Percentile(entry, 1.0));
  std::printf("tone asked -> its first sample's place in the stream, counted from that hand-over: "
              "median %.2f ms, 90th %.2f ms, max %.2f ms\n",
              Percentile(stream, 0.5), Percentile(stream, 0.9), Percentile(stream, 1.0));
  return 0;
}
