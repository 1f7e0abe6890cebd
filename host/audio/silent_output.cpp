/*
 * Runs a thread per stream that has the callback fill a buffer, drops the samples and waits until
 * they would have played out. Opening starts the thread; the handle's deleter sets the stop flag
 * under the mutex, wakes the thread, joins it and frees the stream.
 */
#include "host/audio/silent_output.h"

#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "host/audio/audio_output.h"
#include "host/audio/tone_synth.h"

namespace quorblix {

struct SilentStream {
  SDL_AudioCallback fill = nullptr;
  void* userdata = nullptr;
  std::mutex mutex;
  std::condition_variable stopped;
  bool stopping = false;  // under the mutex
  std::thread player;
};

namespace {

// A buffer asked for, then the time it would take to play, as a device with
// one buffer queued would ask for the next.
void Play(SilentStream& stream) {
  pthread_setname_np(pthread_self(), SilentStreamThreadName);
  using Clock = std::chrono::steady_clock;
  std::vector<std::int16_t> buffer(AudioBufferSamples);
  const Clock::time_point start = Clock::now();
  std::int64_t samples = 0;  // asked for since start
  std::unique_lock lock(stream.mutex);
  while (!stream.stopping) {
    // The callback runs without the mutex, so a close can set the flag meanwhile; the wait below
    // then returns at once.
    lock.unlock();
    stream.fill(stream.userdata, reinterpret_cast<Uint8*>(buffer.data()), AudioBufferSamples * 2);
    samples += AudioBufferSamples;
    // Counted from the start, so late wake-ups do not add up: 48,000 samples are due 1,000,000
    // microseconds after it.
    const Clock::time_point due = start + std::chrono::microseconds(samples * 1000000 / AudioSampleRate);
    lock.lock();
    stream.stopped.wait_until(lock, due, [&] { return stream.stopping; });
  }
}

}  // namespace

void SilentStreamClose::operator()(SilentStream* stream) const {
  {
    std::lock_guard lock(stream->mutex);
    stream->stopping = true;
  }
  stream->stopped.notify_all();
  // The thread uses the stream by reference, so it must end before the delete; it is not joinable
  // if it never started.
  if (stream->player.joinable()) stream->player.join();
  delete stream;
}

SilentStreamHandle OpenSilentStream(SDL_AudioCallback fill, void* userdata) {
  SilentStreamHandle stream(new SilentStream);
  stream->fill = fill;
  stream->userdata = userdata;
  try {
    stream->player = std::thread(Play, std::ref(*stream));
  } catch (const std::system_error&) {
    return nullptr;
  }
  return stream;
}

}  // namespace quorblix
