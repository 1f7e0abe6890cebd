#include "host/audio/tone_synth.h"

#include <algorithm>
#include <cmath>

#include "host/audio/square_wave.h"

namespace quorblix {

namespace {

// Microseconds on the clock to samples in the stream, rounding down.
std::int64_t SamplesIn(std::int64_t micros) {
  const std::int64_t scaled = micros * AudioSampleRate;
  const std::int64_t samples = scaled / 1000000;
  return (scaled % 1000000 < 0) ? samples - 1 : samples;
}

std::int64_t PhaseStep(int frequency) {
  // Above half the sample rate a square wave cannot be drawn; it is silent.
  if (frequency <= 0 || frequency >= AudioSampleRate / 2) return 0;
  return static_cast<std::int64_t>(std::llround(static_cast<double>(frequency) * 4294967296.0 / AudioSampleRate));
}

}  // namespace

void ToneSynth::Take(const ToneRequest& request) {
  if (arrivalCount_ == arrivals_.size()) return;
  const std::int64_t length = (std::max<std::int64_t>(request.durationMicros, 0) * AudioSampleRate + 500000) / 1000000;
  arrivals_[arrivalCount_++] = Arrival{request.frequency, length, request.askedAt,
                                       request.askedAt + std::max<std::int64_t>(request.durationMicros, 0)};
}

void ToneSynth::Schedule(const Arrival& arrival, std::int64_t bufferStart, std::int64_t bufferLength) {
  std::int64_t start = anchorSample_ + SamplesIn(arrival.askedAt - anchorTime_);
  if (start < bufferStart) {
    // The device fell behind the clock: the rest of the phrase moves later with it.
    anchorSample_ += bufferStart - start;
    start = bufferStart;
  } else if (start > bufferStart + MaxLeadBuffers * bufferLength) {
    // The device takes samples more slowly than the clock runs.
    anchorSample_ -= start - (bufferStart + bufferLength);
    start = bufferStart + bufferLength;
  }
  start = std::max(start, lastStart_);
  if (scheduledCount_ == scheduled_.size()) return;
  scheduled_[(scheduledFirst_ + scheduledCount_) % scheduled_.size()] =
      Scheduled{arrival.frequency, start, arrival.length};
  ++scheduledCount_;
  lastStart_ = start;
}

void ToneSynth::StartNext() {
  const Scheduled& next = scheduled_[scheduledFirst_];
  remaining_ = next.length;
  soundEnd_ = next.start + next.length;
  step_ = PhaseStep(next.frequency);
  phase_ = 0;
  scheduledFirst_ = (scheduledFirst_ + 1) % scheduled_.size();
  --scheduledCount_;
}

void ToneSynth::Render(std::span<std::int16_t> out, std::int64_t now) {
  const std::int64_t bufferStart = position_;
  const auto count = static_cast<std::int64_t>(out.size());
  const bool first = lastRender_ == INT64_MIN;
  const std::int64_t previous = first ? now - count * 1000000 / AudioSampleRate : lastRender_;
  // A tone the clock says was over before the last buffer (the device was
  // late) is not played late; the first buffer reaches further back, to the
  // tones the device was opened for.
  const std::int64_t over = first ? now - OpeningReachMicros : previous;
  if (Idle() && (!anchored_ || bufferStart - soundEnd_ >= FreshStartSamples)) {
    // What was asked for since the last buffer lands in this one at the
    // distance from the last buffer's time that it was asked at.
    anchorTime_ = previous;
    anchorSample_ = bufferStart;
    anchored_ = true;
  }
  for (std::size_t i = 0; i < arrivalCount_; ++i) {
    if (arrivals_[i].endsAt >= over) Schedule(arrivals_[i], bufferStart, count);
  }
  arrivalCount_ = 0;

  std::int64_t i = 0;
  while (i < count) {
    while (scheduledCount_ > 0 && scheduled_[scheduledFirst_].start <= bufferStart + i) StartNext();
    std::int64_t runEnd = count;
    if (scheduledCount_ > 0) runEnd = std::min(runEnd, scheduled_[scheduledFirst_].start - bufferStart);
    const std::int64_t soundEnd = std::min(runEnd, i + remaining_);
    remaining_ -= std::max<std::int64_t>(soundEnd - i, 0);
    if (soundEnd > i) {
      const auto sound = out.subspan(static_cast<std::size_t>(i), static_cast<std::size_t>(soundEnd - i));
      if (step_ != 0) {
        phase_ = FillBandLimitedSquare(sound, phase_, step_, Amplitude);
      } else {
        std::fill(sound.begin(), sound.end(), std::int16_t{0});
      }
      i = soundEnd;
    }
    for (; i < runEnd; ++i) out[static_cast<std::size_t>(i)] = 0;
  }
  lastRender_ = now;
  position_ += count;
}

}  // namespace quorblix
