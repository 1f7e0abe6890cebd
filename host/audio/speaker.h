// The PC speaker on the machine's audio output.
//
// Costs nothing while it is silent: Start only allows tones. The first tone
// starts a thread of its own, which loads the audio library and opens the
// device (see audio_output.h), so that a slow or missing device never holds
// up the program; once the last tone has been over for
// CloseAfterSilenceMicros the thread closes the device (and unloads ALSA, or
// stops SDL's audio) and sleeps until the next tone. Tone only hands the request over and returns. No device, or any
// failure: silence.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "host/audio/tone_queue.h"
#include "host/audio/tone_synth.h"

namespace quorblix {

class Speaker {
 public:
  // Silence for this long closes the device; the close itself takes a
  // buffer or two, so the device is shut within three seconds.
  static constexpr std::int64_t CloseAfterSilenceMicros = 2500000;

  Speaker() = default;
  ~Speaker() { Stop(); }
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;

  // Allows tones; opens nothing.
  void Start();
  // Closes the device; waits for it a short while at most. Safe to call twice.
  void Stop();

  // Starts a tone now, replacing any that sounds; frequency 0 is silence.
  void Tone(int frequency, std::int64_t durationMicros);

  // Shared with the device thread, which may outlive a Stop that gave up waiting.
  struct Shared {
    ToneQueue queue;
    ToneSynth synth;  // the audio thread's while the device is open
    std::mutex mutex;
    std::condition_variable changed;
    // Under the mutex:
    bool stopRequested = false;
    bool finished = false;
    // A tone was asked for and the silence after it has not yet lasted
    // CloseAfterSilenceMicros: the device is wanted open.
    bool active = false;
    std::int64_t silentFrom = 0;  // clock: when the last tone ends
  };

 private:
  std::shared_ptr<Shared> shared_;
  std::thread device_;
};

}  // namespace quorblix
