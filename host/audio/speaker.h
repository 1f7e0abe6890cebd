// The PC speaker on the machine's audio output, through SDL2.
//
// Start opens the device on a thread of its own (48,000 Hz, mono, signed
// 16-bit; SDL picks the output, SDL_AUDIODRIVER and the like choose another),
// so a slow or missing device never holds up the program. Tone only hands
// the request over and returns. No device, or any failure: silence.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "host/audio/tone_queue.h"
#include "host/audio/tone_synth.h"

class Speaker {
 public:
  // Samples in one device buffer: 20 ms. Shorter buffers wake the device
  // thread more often for little gain (see bench/README.md).
  static constexpr int BufferSamples = 960;

  Speaker() = default;
  ~Speaker() { Stop(); }
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;

  void Start();
  // Closes the device; waits for it a short while at most. Safe to call twice.
  void Stop();

  // Starts a tone now, replacing any that sounds; frequency 0 is silence.
  void Tone(int frequency, std::int64_t durationMicros);

  // Shared with the device thread, which may outlive a Stop that gave up waiting.
  struct Shared {
    ToneQueue queue;
    ToneSynth synth;
    std::mutex mutex;
    std::condition_variable changed;
    bool stopRequested = false;
    bool finished = false;
  };

 private:
  std::shared_ptr<Shared> shared_;
  std::thread device_;
};
