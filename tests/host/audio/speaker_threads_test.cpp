// The speaker's threads against the program's: started, given tones and
// stopped again at every moment of the device's opening and closing. Built
// into the ThreadSanitizer run as well (scripts/test.sh --thread), which
// fails on any race between them; here each run must also leave a speaker
// that still plays.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "disk_recording.h"
#include "host/audio/speaker.h"
#include "tone_analysis.h"

namespace quorblix {

namespace {

TEST(SpeakerThreads, StartToneAndStopAtAnyMomentThenAFreshSpeakerPlays) {
  RecordOnDisk();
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

}  // namespace quorblix
