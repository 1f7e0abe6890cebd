// The speaker on a real SDL2 device: SDL's disk driver records the stream
// into a file of the test's working directory, which is then read back.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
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

// Waits (a few seconds at most) until the device has written `samples`.
bool WaitForRecording(std::uintmax_t samples) {
  for (int i = 0; i < 500; ++i) {
    if (RecordedSamples() >= samples) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

std::vector<std::int16_t> ReadRecording() {
  std::ifstream file(Recording, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  std::vector<std::int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

class SpeakerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", Recording, 1);
  }
  Speaker speaker;
};

TEST_F(SpeakerTest, PlaysAToneAtItsPitchForItsLength) {
  speaker.Start();
  ASSERT_TRUE(WaitForRecording(1)) << "the device did not open";
  speaker.Tone(1900, 50000);
  const std::uintmax_t afterTone = RecordedSamples() + AudioSampleRate / 4;
  ASSERT_TRUE(WaitForRecording(afterTone));
  speaker.Stop();
  const auto tones = FindTones(ReadRecording(), AudioSampleRate);
  ASSERT_EQ(tones.size(), 1u);
  EXPECT_NEAR(tones[0].frequency, 1900, 19);
  EXPECT_NEAR(static_cast<double>(tones[0].length) * 1000 / AudioSampleRate, 50, 1);
}

TEST_F(SpeakerTest, AToneAskedForWhileAnotherSoundsReplacesIt) {
  speaker.Start();
  ASSERT_TRUE(WaitForRecording(1)) << "the device did not open";
  speaker.Tone(440, 2000000);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  speaker.Tone(1900, 50000);
  ASSERT_TRUE(WaitForRecording(RecordedSamples() + AudioSampleRate / 4));
  speaker.Stop();
  const auto tones = FindTones(ReadRecording(), AudioSampleRate);
  ASSERT_EQ(tones.size(), 2u);
  EXPECT_NEAR(tones[0].frequency, 440, 4.4);
  EXPECT_NEAR(tones[1].frequency, 1900, 19);
  EXPECT_EQ(tones[1].start, tones[0].start + tones[0].length);
  EXPECT_NEAR(static_cast<double>(tones[1].length) * 1000 / AudioSampleRate, 50, 1);
}

TEST_F(SpeakerTest, WithoutADeviceTonesAreDroppedAndNothingWaits) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  speaker.Start();
  // Far more than the hand-over ring holds: none of them may wait.
  for (int i = 0; i < 10 * static_cast<int>(ToneQueue::Capacity); ++i) speaker.Tone(1900, 50000);
  speaker.Stop();
  EXPECT_FALSE(std::filesystem::exists(Recording));
}

}  // namespace
