// Turns the tones the console starts into samples: band-limited square
// waves (host/audio/square_wave.h), rests as silence, 48,000 samples a
// second, mono, signed 16-bit. A tone starts at the top of its wave, from
// silence or wherever the tone before it was, and stops dead.
//
// Tones arrive stamped with the host's monotonic clock and are placed in the
// sample stream at the same distances from each other as on the clock, one
// device buffer after they were asked for. A device opened for a tone starts
// with it: what was asked for while the device opened begins in the first
// buffer, the phrase moved later by the time the opening took. A tone sounds
// for its duration or until the next tone starts, whichever comes first.
// Nothing here blocks or allocates once PrepareBandLimitedSquare has run
// (the speaker runs it before it opens the device); it runs on the audio
// device's thread.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace quorblix {

constexpr int AudioSampleRate = 48000;

struct ToneRequest {
  int frequency = 0;  // Hz; 0 is a rest
  std::int64_t durationMicros = 0;
  std::int64_t askedAt = 0;  // host clock, microseconds
};

class ToneSynth {
 public:
  // The wave's level between its jumps, ripple aside.
  static constexpr std::int16_t Amplitude = 8000;
  static constexpr std::size_t ScheduleCapacity = 64;
  // How far ahead of the buffer being filled a tone may be placed, in buffers.
  static constexpr int MaxLeadBuffers = 10;
  // After this much silence the next tone sets the clock-to-stream mapping
  // afresh; within a phrase the mapping holds, so tones keep their distances.
  static constexpr std::int64_t FreshStartSamples = AudioSampleRate / 20;
  // The first buffer plays the tones that ended at most this long before it;
  // older ones are not played late.
  static constexpr std::int64_t OpeningReachMicros = 250000;

  // A tone asked for since the last Render. Requests come in clock order.
  void Take(const ToneRequest& request);

  // Fills the next buffer of the stream; now is the host clock at this call.
  void Render(std::span<std::int16_t> out, std::int64_t now);

  // Samples rendered so far.
  [[nodiscard]] std::int64_t position() const { return position_; }

 private:
  struct Scheduled {
    int frequency = 0;
    std::int64_t start = 0;   // stream sample
    std::int64_t length = 0;  // samples
  };
  struct Arrival {
    int frequency = 0;
    std::int64_t length = 0;  // samples
    std::int64_t askedAt = 0;
    std::int64_t endsAt = 0;  // clock
  };

  [[nodiscard]] bool Idle() const { return remaining_ == 0 && scheduledCount_ == 0; }
  void Schedule(const Arrival& arrival, std::int64_t bufferStart, std::int64_t bufferLength);
  void StartNext();

  std::array<Arrival, ScheduleCapacity> arrivals_{};
  std::size_t arrivalCount_ = 0;
  std::array<Scheduled, ScheduleCapacity> scheduled_{};
  std::size_t scheduledFirst_ = 0;
  std::size_t scheduledCount_ = 0;

  // The clock-to-stream mapping: anchorTime_ on the clock is anchorSample_.
  std::int64_t anchorTime_ = 0;
  std::int64_t anchorSample_ = 0;
  std::int64_t lastRender_ = INT64_MIN;
  std::int64_t lastStart_ = 0;
  std::int64_t soundEnd_ = 0;  // stream sample where the last tone started ends
  bool anchored_ = false;

  std::int64_t position_ = 0;
  std::int64_t remaining_ = 0;  // samples left of the sounding tone
  std::int64_t phase_ = 0;      // of the sounding tone's wave, from its start
  std::int64_t step_ = 0;       // 0: silence
};

}  // namespace quorblix
