#include "host/audio/speaker.h"

#include <SDL.h>
#include <pthread.h>
#include <signal.h>

#include <chrono>
#include <span>
#include <system_error>

namespace {

std::int64_t ClockMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// SDL's audio thread: takes what arrived, renders one buffer.
void FillBuffer(void* userdata, Uint8* stream, int length) {
  auto& shared = *static_cast<Speaker::Shared*>(userdata);
  ToneRequest request;
  while (shared.queue.Pop(request)) shared.synth.Take(request);
  shared.synth.Render(std::span(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(length) / 2),
                      ClockMicros());
}

void RunDevice(std::shared_ptr<Speaker::Shared> shared) {
  // Signals are the program's thread's business; SDL's audio thread inherits this mask.
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, nullptr);
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "quorblix");

  SDL_AudioDeviceID device = 0;
  const bool initialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (initialised) {
    SDL_AudioSpec wanted{};
    wanted.freq = AudioSampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = Speaker::BufferSamples;
    wanted.callback = FillBuffer;
    wanted.userdata = shared.get();
    // No changes allowed: SDL converts to whatever the device takes.
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device != 0) SDL_PauseAudioDevice(device, 0);
  }
  {
    std::unique_lock lock(shared->mutex);
    shared->changed.wait(lock, [&] { return shared->stopRequested; });
  }
  if (device != 0) SDL_CloseAudioDevice(device);
  if (initialised) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  // The last one out frees SDL's globals (its hints) too.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  // SDL keeps data of its own for this thread, which SDL did not start.
  SDL_TLSCleanup();
  {
    std::lock_guard lock(shared->mutex);
    shared->finished = true;
  }
  shared->changed.notify_all();
}

}  // namespace

void Speaker::Start() {
  if (shared_) return;
  shared_ = std::make_shared<Shared>();
  try {
    device_ = std::thread(RunDevice, shared_);
  } catch (const std::system_error&) {
    shared_.reset();
  }
}

void Speaker::Stop() {
  if (!shared_) return;
  bool finished;
  {
    std::unique_lock lock(shared_->mutex);
    shared_->stopRequested = true;
    shared_->changed.notify_all();
    // A device that hangs on closing is left to the end of the process.
    finished = shared_->changed.wait_for(lock, std::chrono::milliseconds(500), [&] { return shared_->finished; });
  }
  if (finished) {
    device_.join();
  } else {
    device_.detach();
  }
  shared_.reset();
}

void Speaker::Tone(int frequency, std::int64_t durationMicros) {
  if (shared_) shared_->queue.Push(ToneRequest{frequency, durationMicros, ClockMicros()});
}
