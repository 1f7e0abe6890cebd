// The speaker's threads against the program's: started, given tones and
// stopped again at every moment of the device's opening and closing. Built
// into the ThreadSanitizer run as well (scripts/test.sh --thread), which
// fails on any race between them; here each run must also leave a speaker
// that still plays.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "host/audio/speaker.h"
#include "tone_analysis.h"

namespace {

constexpr const char* Recording = "recording.raw";

std::uintmax_t RecordedSamples() {
  std::error_code error;
  const auto size = std::filesystem::file_size(Recording, error);
  return error ? 0 : size / 2;
}

// The recording once it holds `samples` (a few seconds at most).
std::vector<std::int16_t> RecordingAfter(std::uintmax_t samples) {
  for (int i = 0; i < 500 && RecordedSamples() < samples; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::ifstream file(Recording, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  std::vector<std::int16_t> recorded(bytes.size() / 2);
  std::memcpy(recorded.data(), bytes.data(), recorded.size() * 2);
  return recorded;
}

TEST(SpeakerThreads, StartToneAndStopAtAnyMomentThenAFreshSpeakerPlays) {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", Recording, 1);
  for (int cycle = 0; cycle < 24; ++cycle) {
    Speaker speaker;
    if (cycle % 4 != 3) speaker.Start();  // a speaker never started takes tones as well
    for (int i = 0; i < cycle % 5; ++i) speaker.Tone(440 + 100 * i, 20000);
    std::this_thread::sleep_for(std::chrono::milliseconds(cycle % 6));
    speaker.Tone(cycle % 2 == 0 ? 0 : 880, 10000);
    if (cycle % 3 == 0) speaker.Stop();
    // The rest stop as they go.
  }
  std::filesystem::remove(Recording);

  Speaker speaker;
  speaker.Start();
  speaker.Tone(1900, 400000);
  const auto tones = FindTones(RecordingAfter(AudioSampleRate / 2), AudioSampleRate);
  speaker.Stop();
  ASSERT_EQ(tones.size(), 1u);
  EXPECT_NEAR(tones[0].frequency, 1900, 19);
  EXPECT_GT(tones[0].length, AudioSampleRate * 3 / 10);
}

}  // namespace
