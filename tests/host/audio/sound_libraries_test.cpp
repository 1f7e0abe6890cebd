// What the speaker's sound loads into the process, seen in /proc/self/maps:
// in a binary that does not link SDL itself, as the terminal game does not.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>

#include "disk_recording.h"
#include "host/audio/alsa_output.h"
#include "host/audio/audio_output.h"
#include "host/audio/sdl_library.h"
#include "host/audio/silent_output.h"
#include "host/audio/speaker.h"
#include "tone_analysis.h"

namespace quorblix {

namespace {

// Whether the process has a file of that name mapped.
bool Mapped(std::string_view library) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    if (line.find(library) != std::string::npos) return true;
  }
  return false;
}

// Waits (six seconds at most) until the condition holds.
template <typename Condition>
bool WaitUntil(Condition condition) {
  for (int i = 0; i < 600; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return condition();
}

// ALSA's default device records the stream into the recording and plays it
// to its null device, as on a machine whose ALSA plays; SDL is not asked for
// a driver.
// A stream's callback that fills silence and counts what it was asked for.
struct CountedBuffers {
  std::atomic<int> callbacks{0};
  std::atomic<int> bytes{0};  // the last buffer's

  static void Fill(void* userdata, Uint8* samples, int length) {
    auto& seen = *static_cast<CountedBuffers*>(userdata);
    std::fill_n(samples, length, Uint8{0});
    seen.bytes = length;
    ++seen.callbacks;
  }
};

class SoundLibrariesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(Mapped("libSDL2"));
    ASSERT_FALSE(Mapped(AlsaLibraryFile));
    unsetenv("SDL_AUDIODRIVER");
    const std::filesystem::path config = std::filesystem::absolute("alsa.conf");
    std::ofstream(config) << "pcm.!default { type file slave { pcm { type null } } file \""
                          << std::filesystem::absolute(Recording).string() << "\" format raw }\n";
    setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
  }
  void TearDown() override { unsetenv("ALSA_CONFIG_PATH"); }
};

// Where ALSA plays, the tones sound at their pitch, for their length and in
// their order, and neither SDL nor anything else of the sound stays loaded
// once the device has closed after the silence.
TEST_F(SoundLibrariesTest, TonesPlayAndNothingOfThemStaysLoadedOnceTheDeviceHasClosed) {
  Speaker speaker;
  speaker.Start();
  speaker.Tone(440, 2000000);
  ASSERT_TRUE(WaitForRecording(1)) << "the device did not open";
  EXPECT_TRUE(Mapped(AlsaLibraryFile));
  EXPECT_FALSE(Mapped("libSDL2"));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  speaker.Tone(1900, 50000);
  ASSERT_TRUE(WaitForRecording(RecordedSamples() + AudioSampleRate / 4));
  const auto tones = FindTones(ReadRecording(), AudioSampleRate);
  ASSERT_EQ(tones.size(), 2u);
  EXPECT_NEAR(tones[0].frequency, 440, 4.4);
  EXPECT_NEAR(tones[1].frequency, 1900, 19);
  EXPECT_EQ(tones[1].start, tones[0].start + tones[0].length);
  EXPECT_NEAR(static_cast<double>(tones[1].length) * 1000 / AudioSampleRate, 50, 1);
  const bool unloaded = WaitUntil([] { return !Mapped(AlsaLibraryFile) && !Mapped("libSDL2"); });
  EXPECT_TRUE(unloaded) << "after six seconds of silence still mapped:" << (Mapped(AlsaLibraryFile) ? " libasound" : "")
                        << (Mapped("libSDL2") ? " libSDL2" : "");
  speaker.Stop();
}

// The stream asks for whole 20 ms buffers of 16-bit samples, and once
// closed, or when its device cannot open, leaves nothing of ALSA loaded.
TEST_F(SoundLibrariesTest, TheAlsaStreamTakesWholeBuffersAndLeavesNothingLoaded) {
  CountedBuffers counted;
  AlsaStreamHandle stream = OpenAlsaStream("default", CountedBuffers::Fill, &counted);
  ASSERT_TRUE(stream) << "ALSA's null device did not open";
  EXPECT_TRUE(WaitUntil([&] { return counted.callbacks.load() > 0; })) << "the stream asked for no samples";
  stream.reset();
  EXPECT_EQ(counted.bytes.load(), AudioBufferSamples * 2) << "bytes a buffer, for that many 16-bit samples";
  EXPECT_FALSE(Mapped(AlsaLibraryFile));
  EXPECT_FALSE(OpenAlsaStream(
      "no-such-device", [](void*, Uint8*, int) {}, nullptr));
  EXPECT_FALSE(Mapped(AlsaLibraryFile));
}

// ALSA's complaints about a device it cannot open would land on the game's
// screen: none reach standard error.
TEST_F(SoundLibrariesTest, AFailedOpeningSaysNothingOnStandardError) {
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  ASSERT_GE(saved, 0);
  const int captured = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(captured, 0);
  dup2(captured, STDERR_FILENO);
  const bool opened = static_cast<bool>(OpenAlsaStream(
      "no-such-device", [](void*, Uint8*, int) {}, nullptr));
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  close(captured);
  EXPECT_FALSE(opened);
  std::ifstream file("stderr.txt");
  const std::string said{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  EXPECT_EQ(said, "");
}

// Whether a thread of this process has that name.
bool ThreadNamed(std::string_view name) {
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
    std::string comm;
    std::getline(std::ifstream(entry.path() / "comm"), comm);
    if (comm == name) return true;
  }
  return false;
}

// SDL's dummy driver plays nowhere: the speaker's own sink takes the tones
// at the device's pace, and neither SDL nor ALSA is ever loaded for them.
TEST_F(SoundLibrariesTest, TheDummyDriverLoadsNoAudioLibraryAndTheDeviceStillClosesAfterTheSilence) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Speaker speaker;
  speaker.Start();
  speaker.Tone(1900, 50000);
  EXPECT_TRUE(WaitUntil([] { return ThreadNamed(SilentStreamThreadName); })) << "the device did not open";
  EXPECT_FALSE(Mapped("libSDL2"));
  EXPECT_FALSE(Mapped(AlsaLibraryFile));
  EXPECT_TRUE(WaitUntil([] { return !ThreadNamed(SilentStreamThreadName); })) << "the device stayed open";
  EXPECT_FALSE(Mapped("libSDL2"));
  EXPECT_FALSE(Mapped(AlsaLibraryFile));
  speaker.Stop();
  EXPECT_FALSE(std::filesystem::exists(Recording));
  unsetenv("SDL_AUDIODRIVER");
}

// The sink asks for whole buffers no faster than a device would play them.
TEST_F(SoundLibrariesTest, TheSilentSinkTakesWholeBuffersAtTheDevicesPace) {
  CountedBuffers counted;
  const auto start = std::chrono::steady_clock::now();
  SilentStreamHandle stream = OpenSilentStream(CountedBuffers::Fill, &counted);
  ASSERT_TRUE(stream);
  EXPECT_TRUE(WaitUntil([&] { return counted.callbacks.load() >= 10; })) << "the sink asked for too few buffers";
  stream.reset();
  const auto elapsed = std::chrono::steady_clock::now() - start;
  const auto buffers = elapsed / std::chrono::microseconds(1000000LL * AudioBufferSamples / AudioSampleRate);
  EXPECT_LE(counted.callbacks.load(), buffers + 1) << "more buffers than the time it ran would play";
  EXPECT_EQ(counted.bytes.load(), AudioBufferSamples * 2) << "bytes a buffer, for that many 16-bit samples";
}

// With no driver named, ALSA's default opening nothing and nothing else that
// SDL could reach, SDL is not loaded: silence, at no cost.
TEST_F(SoundLibrariesTest, WithNoDeviceAndNoServerSdlIsNotLoaded) {
  setenv("ALSA_CONFIG_PATH", std::filesystem::absolute("no-such-file").c_str(), 1);
  std::filesystem::create_directory("runtime");
  setenv("XDG_RUNTIME_DIR", std::filesystem::absolute("runtime").c_str(), 1);
  for (const char* variable :
       {"PULSE_SERVER", "PULSE_RUNTIME_PATH", "PIPEWIRE_REMOTE", "PIPEWIRE_RUNTIME_DIR", "AUDIODEV", "AUDIODEVICE"}) {
    unsetenv(variable);
  }
  if (ReadAudioFacts().sdlReachable) GTEST_SKIP() << "this machine has a sound device or server of its own";
  AudioOutput output;
  EXPECT_FALSE(OpenAudioOutput(
      output, [](void*, Uint8*, int) {}, nullptr));
  EXPECT_FALSE(Mapped("libSDL2"));
  EXPECT_FALSE(Mapped(AlsaLibraryFile));
  unsetenv("XDG_RUNTIME_DIR");
}

// SDL, where it is the output, leaves with its device after the silence.
TEST_F(SoundLibrariesTest, SdlIsUnloadedOnceItsDeviceHasClosed) {
  if (SdlStaysMapped) GTEST_SKIP() << "built with AddressSanitizer, which keeps SDL mapped for its leak check";
  RecordOnDisk();
  Speaker speaker;
  speaker.Start();
  speaker.Tone(1900, 50000);
  ASSERT_TRUE(WaitForRecording(AudioSampleRate / 4)) << "the device did not open";
  EXPECT_TRUE(WaitUntil([] { return !Mapped("libSDL2"); })) << "SDL stayed loaded through six seconds of silence";
  speaker.Stop();
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
}

}  // namespace

}  // namespace quorblix
