// The speaker on a real SDL2 device: SDL's disk driver records the stream
// into a file of the test's working directory, which is then read back.
#include "host/audio/speaker.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "disk_recording.h"
#include "host/audio/audio_output.h"
#include "host/audio/sdl_library.h"
#include "tone_analysis.h"

namespace quorblix {

namespace {

// The threads of this process.
std::size_t ThreadCount() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++count;
  return count;
}

// Whether SDL's audio is started, without loading SDL to find out.
bool SdlAudioStarted() {
  void* loaded = dlopen(SdlLibraryFile, RTLD_NOW | RTLD_NOLOAD);
  if (loaded == nullptr) return false;
  dlclose(loaded);
  return (*LoadSdl())->WasInit(SDL_INIT_AUDIO) != 0;
}

class SpeakerTest : public ::testing::Test {
 protected:
  void SetUp() override { RecordOnDisk(); }
  Speaker speaker;
};

// The recording holds one tone, the quit question's: 1,900 Hz for 50 ms.
void ExpectOneQuitTone() {
  const auto tones = FindTones(ReadRecording(), AudioSampleRate);
  ASSERT_EQ(tones.size(), 1u);
  EXPECT_NEAR(tones[0].frequency, 1900, 19);
  EXPECT_NEAR(static_cast<double>(tones[0].length) * 1000 / AudioSampleRate, 50, 1);
}

TEST_F(SpeakerTest, PlaysAToneAtItsPitchForItsLength) {
  speaker.Start();
  speaker.Tone(1900, 50000);
  ASSERT_TRUE(WaitForRecording(AudioSampleRate / 4)) << "the device did not open";
  speaker.Stop();
  ExpectOneQuitTone();
}

TEST_F(SpeakerTest, AToneAskedForWhileAnotherSoundsReplacesIt) {
  speaker.Start();
  speaker.Tone(440, 2000000);
  ASSERT_TRUE(WaitForRecording(1)) << "the device did not open";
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

TEST_F(SpeakerTest, NothingIsOpenedOrStartedBeforeTheFirstTone) {
  const std::size_t threads = ThreadCount();
  speaker.Start();
  // A rest with nothing sounding is silence already.
  speaker.Tone(0, 100000);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(ThreadCount(), threads);
  EXPECT_FALSE(SdlAudioStarted());
  EXPECT_FALSE(std::filesystem::exists(Recording));
  speaker.Stop();
}

// However many rests come while nothing sounds, they start no thread and
// take no room in the hand-over ring: the tone after them sounds in full.
TEST_F(SpeakerTest, RestsInSilenceStartNothingAndLeaveTheRingFree) {
  const std::size_t threads = ThreadCount();
  speaker.Start();
  for (int i = 0; i < 2 * static_cast<int>(ToneQueue::Capacity); ++i) speaker.Tone(0, 10000);
  EXPECT_EQ(ThreadCount(), threads);
  EXPECT_FALSE(SdlAudioStarted());
  speaker.Tone(1900, 50000);
  ASSERT_TRUE(WaitForRecording(AudioSampleRate / 4)) << "the device did not open";
  speaker.Stop();
  ExpectOneQuitTone();
}

TEST_F(SpeakerTest, ClosesAfterSilenceAndOpensAgainForTheNextToneAtItsFullLength) {
  speaker.Start();
  speaker.Tone(1900, 50000);
  ASSERT_TRUE(WaitForRecording(1)) << "the device did not open";
  ASSERT_TRUE(SdlAudioStarted());
  bool closed = false;
  for (int i = 0; i < 600 && !closed; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    closed = !SdlAudioStarted();
  }
  ASSERT_TRUE(closed) << "the device stayed open through six seconds of silence";
  std::filesystem::remove(Recording);
  speaker.Tone(440, 100000);
  ASSERT_TRUE(WaitForRecording(AudioSampleRate / 4)) << "the device did not open again";
  speaker.Stop();
  const auto tones = FindTones(ReadRecording(), AudioSampleRate);
  ASSERT_EQ(tones.size(), 1u);
  EXPECT_NEAR(tones[0].frequency, 440, 4.4);
  EXPECT_NEAR(static_cast<double>(tones[0].length) * 1000 / AudioSampleRate, 100, 1);
}

TEST_F(SpeakerTest, WithoutADeviceTonesAreDroppedAndNothingWaits) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  speaker.Start();
  // Far more than the hand-over ring holds: none of them may wait.
  for (int i = 0; i < 10 * static_cast<int>(ToneQueue::Capacity); ++i) speaker.Tone(1900, 50000);
  speaker.Stop();
  EXPECT_FALSE(std::filesystem::exists(Recording));
}

// A stereo device fed one channel's samples would play every tone twice as
// fast, an octave high, and for half its length.
TEST_F(SpeakerTest, TheDeviceTakesOneChannelOf16BitSamplesAt48kHz) {
  struct Counted {
    std::atomic<int> callbacks{0};
    std::atomic<int> bytes{0};
  } counted;
  AudioOutput output;
  ASSERT_TRUE(OpenAudioOutput(
      output,
      [](void* userdata, Uint8* stream, int length) {
        auto& seen = *static_cast<Counted*>(userdata);
        std::memset(stream, 0, static_cast<std::size_t>(length));
        seen.bytes = length;
        ++seen.callbacks;
      },
      &counted));
  for (int i = 0; i < 500 && counted.callbacks.load() == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const SDL_AudioSpec obtained = output.obtained;
  CloseAudioOutput(output);
  ASSERT_GT(counted.callbacks.load(), 0) << "the device asked for no samples";
  EXPECT_EQ(obtained.channels, 1);
  EXPECT_EQ(obtained.freq, AudioSampleRate);
  EXPECT_EQ(counted.bytes.load(), AudioBufferSamples * 2) << "bytes a buffer, for that many 16-bit samples";
}

}  // namespace

}  // namespace quorblix
