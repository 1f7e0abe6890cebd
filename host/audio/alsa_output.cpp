#include "host/audio/alsa_output.h"

#include <alsa/asoundlib.h>
#include <dlfcn.h>
#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <system_error>
#include <thread>
#include <vector>

#include "host/audio/audio_output.h"
#include "host/audio/tone_synth.h"

namespace quorblix {

namespace {

// The ALSA functions the stream calls.
#define QUORBLIX_ALSA_FUNCTIONS(X) \
  X(snd_lib_error_set_handler)     \
  X(snd_pcm_open)                  \
  X(snd_pcm_set_params)            \
  X(snd_pcm_writei)                \
  X(snd_pcm_recover)               \
  X(snd_pcm_drop)                  \
  X(snd_pcm_close)                 \
  X(snd_config_update_free_global)

struct AlsaLibrary {
// NOLINTNEXTLINE(bugprone-macro-parentheses): the argument is a name, not an expression
#define QUORBLIX_ALSA_MEMBER(name) decltype(&::name) name = nullptr;
  QUORBLIX_ALSA_FUNCTIONS(QUORBLIX_ALSA_MEMBER)
#undef QUORBLIX_ALSA_MEMBER
};

// Room for two buffers in the device: a buffer written now is heard within
// 40 ms, and a late wake-up of the thread does not run it dry.
constexpr unsigned int DeviceLatencyMicros = 2u * 1000000u * AudioBufferSamples / AudioSampleRate;

// ALSA reports its failures on standard error, where the game's screen is.
void KeepQuiet(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/, const char* /*format*/,
               ...) {}

template <typename Function>
void LookUp(void* handle, const char* name, Function& function, bool& complete) {
  function = reinterpret_cast<Function>(dlsym(handle, name));
  if (function == nullptr) complete = false;
}

// Gives back what the library kept and the library itself, and the freed
// heap to the system.
void Unload(void* handle, const AlsaLibrary& alsa) {
  if (alsa.snd_config_update_free_global != nullptr) alsa.snd_config_update_free_global();
  dlclose(handle);
  malloc_trim(0);
}

}  // namespace

struct AlsaStream {
  void* handle = nullptr;
  AlsaLibrary alsa;
  snd_pcm_t* pcm = nullptr;
  SDL_AudioCallback fill = nullptr;
  void* userdata = nullptr;
  std::atomic<bool> stopping{false};
  std::thread player;
};

namespace {

// The stream's thread: a buffer asked of the callback, then written, which
// waits while the device holds two. A device that takes samples faster than
// it plays them (ALSA's null device) is held to the stream's pace instead.
void Play(AlsaStream& stream) {
  using Clock = std::chrono::steady_clock;
  constexpr auto Latency = std::chrono::microseconds(DeviceLatencyMicros);
  std::vector<std::int16_t> buffer(AudioBufferSamples);
  const AlsaLibrary& alsa = stream.alsa;
  Clock::time_point start = Clock::now();
  std::int64_t samples = 0;  // written since start
  while (!stream.stopping.load(std::memory_order_acquire)) {
    stream.fill(stream.userdata, reinterpret_cast<Uint8*>(buffer.data()), AudioBufferSamples * 2);
    std::size_t done = 0;
    while (done < buffer.size() && !stream.stopping.load(std::memory_order_acquire)) {
      const snd_pcm_sframes_t written = alsa.snd_pcm_writei(stream.pcm, buffer.data() + done, buffer.size() - done);
      if (written >= 0) {
        done += static_cast<std::size_t>(written);
      } else if (alsa.snd_pcm_recover(stream.pcm, static_cast<int>(written), 1) < 0) {
        return;  // a device gone: silence until the speaker closes it
      }
    }
    samples += AudioBufferSamples;
    const Clock::time_point now = Clock::now();
    const Clock::time_point due = start + std::chrono::microseconds(samples * 1000000 / AudioSampleRate);
    if (due + Latency < now) {
      start = now;  // the device fell behind and caught up again
      samples = 0;
    } else if (due > now + Latency) {
      std::this_thread::sleep_until(due - Latency);
    }
  }
}

}  // namespace

void AlsaStreamClose::operator()(AlsaStream* stream) const {
  stream->stopping.store(true, std::memory_order_release);
  if (stream->player.joinable()) stream->player.join();
  stream->alsa.snd_pcm_drop(stream->pcm);
  stream->alsa.snd_pcm_close(stream->pcm);
  Unload(stream->handle, stream->alsa);
  delete stream;
}

AlsaStreamHandle OpenAlsaStream(const char* device, SDL_AudioCallback fill, void* userdata) {
  void* handle = dlopen(AlsaLibraryFile, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return nullptr;
  AlsaLibrary alsa;
  bool complete = true;
#define QUORBLIX_ALSA_LOOK_UP(name) LookUp(handle, #name, alsa.name, complete);
  QUORBLIX_ALSA_FUNCTIONS(QUORBLIX_ALSA_LOOK_UP)
#undef QUORBLIX_ALSA_LOOK_UP
  if (!complete) {
    Unload(handle, AlsaLibrary{});
    return nullptr;
  }
  alsa.snd_lib_error_set_handler(KeepQuiet);
  snd_pcm_t* pcm = nullptr;
  if (alsa.snd_pcm_open(&pcm, device, SND_PCM_STREAM_PLAYBACK, 0) < 0) {
    Unload(handle, alsa);
    return nullptr;
  }
  // ALSA converts to whatever the device takes.
  if (alsa.snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, AudioSampleRate, 1,
                              DeviceLatencyMicros) < 0) {
    alsa.snd_pcm_close(pcm);
    Unload(handle, alsa);
    return nullptr;
  }
  AlsaStreamHandle stream(new AlsaStream);
  stream->handle = handle;
  stream->alsa = alsa;
  stream->pcm = pcm;
  stream->fill = fill;
  stream->userdata = userdata;
  try {
    stream->player = std::thread(Play, std::ref(*stream));
  } catch (const std::system_error&) {
    return nullptr;  // closed and unloaded by the handle
  }
  return stream;
}

}  // namespace quorblix
