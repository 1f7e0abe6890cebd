#include "host/audio/speaker.h"

#include <pthread.h>
#include <signal.h>  // NOLINT(modernize-deprecated-headers): POSIX signals, not <csignal>

#include <algorithm>
#include <chrono>
#include <span>
#include <system_error>

#include "host/audio/audio_output.h"
#include "host/audio/square_wave.h"
#include "platform/system_clock.h"

namespace quorblix {

namespace {

// SDL's audio thread: takes what arrived, renders one buffer.
void FillBuffer(void* userdata, Uint8* stream, int length) {
  auto& shared = *static_cast<Speaker::Shared*>(userdata);
  ToneRequest request;
  while (shared.queue.Pop(request)) shared.synth.Take(request);
  shared.synth.Render(std::span(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(length) / 2),
                      MonotonicMicros());
}

// With no device open the device thread is the ring's only reader.
void DropRequests(ToneQueue& queue) {
  ToneRequest request;
  while (queue.Pop(request)) {
  }
}

// Signals are the program's thread's business: the device thread starts with
// every signal blocked (it inherits the mask of the thread that makes it), and
// SDL's audio thread inherits that in turn.
void RunDevice(std::shared_ptr<Speaker::Shared> shared) {
  const SdlLibrary* sdl = nullptr;
  for (;;) {
    {
      std::unique_lock lock(shared->mutex);
      shared->changed.wait(lock, [&] { return shared->stopRequested || shared->active; });
      if (shared->stopRequested) break;
    }
    // A fresh stream for a fresh device: what was asked for while it opened
    // starts its first buffer. The wave's table is built here, once, not in
    // the device's callback.
    PrepareBandLimitedSquare();
    shared->synth = ToneSynth{};
    AudioOutput output;
    const bool opened = OpenAudioOutput(output, FillBuffer, shared.get());
    if (opened && output.sdl != nullptr) sdl = output.sdl;
    // Without a device the tones of this spell are dropped, and the device
    // is tried again only after the silence that would have closed it.
    if (!opened) DropRequests(shared->queue);
    bool stopping;
    {
      std::unique_lock lock(shared->mutex);
      for (;;) {
        if (shared->stopRequested) break;
        const std::int64_t now = MonotonicMicros();
        const std::int64_t closeAt = shared->silentFrom + Speaker::CloseAfterSilenceMicros;
        if (now >= closeAt) break;
        shared->changed.wait_for(lock, std::chrono::microseconds(closeAt - now));
      }
      shared->active = false;
      stopping = shared->stopRequested;
    }
    if (opened) {
      CloseAudioOutput(output);
    } else {
      DropRequests(shared->queue);
    }
    if (stopping) break;
  }
  // SDL keeps data of its own for this thread, which SDL did not start.
  if (sdl != nullptr) sdl->TLSCleanup();
  {
    std::lock_guard lock(shared->mutex);
    shared->finished = true;
  }
  shared->changed.notify_all();
}

}  // namespace

void Speaker::Start() {
  if (!shared_) shared_ = std::make_shared<Shared>();
}

void Speaker::Stop() {
  if (!shared_) return;
  if (device_.joinable()) {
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
  }
  shared_.reset();
}

void Speaker::Tone(int frequency, std::int64_t durationMicros) {
  if (!shared_) return;
  const std::int64_t now = MonotonicMicros();
  bool wake;
  {
    std::lock_guard lock(shared_->mutex);
    // A rest only matters to a tone that sounds: it opens nothing.
    if (frequency <= 0 && !shared_->active) return;
    shared_->queue.Push(ToneRequest{frequency, durationMicros, now});
    if (frequency <= 0) return;
    wake = !shared_->active;
    shared_->active = true;
    shared_->silentFrom = std::max(shared_->silentFrom, now + std::max<std::int64_t>(durationMicros, 0));
  }
  if (!device_.joinable()) {
    sigset_t all;
    sigset_t kept;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &kept);
    try {
      device_ = std::thread(RunDevice, shared_);
    } catch (const std::system_error&) {
      shared_.reset();
    }
    pthread_sigmask(SIG_SETMASK, &kept, nullptr);
  } else if (wake) {
    shared_->changed.notify_all();
  }
}

}  // namespace quorblix
