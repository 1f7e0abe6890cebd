// Tones and background music as the host is asked to play them.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "console_fixture.h"

namespace quorblix {

namespace {

// ---- Sound -----------------------------------------------------------------

TEST_F(ConsoleTest, ForegroundTonesWaitForTheOnesBefore) {
  ScriptedHost speaker;
  speaker.busyMicros = 0;
  AttachConsole(speaker);
  speaker.After(10).Then([] {});
  // The length is in clock ticks of about 54,925 microseconds: 18.2 ticks make 999,644 and the 0.1
  // tick below makes 5,493.
  Sound(1900, 18.2f);
  Sound(0, 0.1f);
  // The second call waited out the first tone before handing over its own, so just the silent one,
  // frequency 0, is still pending.
  EXPECT_EQ(MusicNotesPending(), 1);
  const auto& tones = speaker.tones();
  ASSERT_EQ(tones.size(), 2u);
  EXPECT_EQ(tones[0].frequency, 1900);
  EXPECT_EQ(tones[0].at, 0);
  EXPECT_NEAR(static_cast<double>(tones[0].durationMicros), 999644, 2);
  EXPECT_EQ(tones[1].frequency, 0);
  EXPECT_NEAR(static_cast<double>(tones[1].at), 999644, 2);
  // Asking has to move the scripted clock on, or this loop would not end.
  while (MusicNotesPending() != 0) {
  }
  EXPECT_NEAR(static_cast<double>(speaker.now()), 999644 + 5493, 5);
}

TEST_F(ConsoleTest, BackgroundMusicReturnsAtOnceAndPlaysItsNotesInOrder) {
  ScriptedHost host;
  host.busyMicros = 0;
  AttachConsole(host);
  host.After(10).Then([] {});
  PlayMusic("MBMLT255L64O3CC#DD#EFF#G");
  EXPECT_EQ(host.now(), 0);
  EXPECT_EQ(MusicNotesPending(), 8);
  while (MusicNotesPending() != 0) {
  }
  const auto& tones = host.tones();
  ASSERT_EQ(tones.size(), 8u);
  // A whole note lasts 240,000,000 / tempo microseconds, so L64 at T255 gives 14,705, and ML lets
  // the note sound for all of it.
  const std::int64_t noteMicros = 240000000 / (255 * 64);
  for (std::size_t i = 0; i < tones.size(); ++i) {
    // Starts are measured from zero rather than from the previous note, so small delays may not
    // add up over the eight notes.
    EXPECT_NEAR(static_cast<double>(tones[i].at), static_cast<double>(static_cast<std::int64_t>(i) * noteMicros), 1500)
        << i;
    EXPECT_NEAR(static_cast<double>(tones[i].durationMicros), static_cast<double>(noteMicros), 2);
    if (i > 0) {
      EXPECT_GT(tones[i].frequency, tones[i - 1].frequency);
    }
  }
  EXPECT_NEAR(tones[0].frequency, 262, 1);
  EXPECT_NEAR(static_cast<double>(host.now()), static_cast<double>(8 * noteMicros), 1500);
}

}  // namespace

}  // namespace quorblix
