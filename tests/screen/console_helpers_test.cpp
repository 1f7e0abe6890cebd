// The helpers over the console: whole random numbers in a range, the cursor
// and colours saved and put back around a probe cell, and a pause that a key
// ends.
#include "screen/console_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "console_fixture.h"

namespace quorblix {

namespace {

TEST_F(ConsoleTest, RandomBetweenScalesRoundsAndWraps) {
  struct Range {
    std::int16_t low, high;
  };
  // clang-format off
  const Range ranges[] = {
      {1, 25},
      {1, 27},
      {1, 80},
      {-5, 5},
      {7, 7},
      {0, 32767},
      {-32768, 32767},
  };
  // clang-format on
  for (const Range& range : ranges) {
    Randomize(42.5);
    std::vector<float> draws;
    for (int i = 0; i < 500; ++i) draws.push_back(Random());
    Randomize(42.5);
    const int span = range.high - range.low + 1;
    for (const float r : draws) {
      const int n = static_cast<int>(std::nearbyint(static_cast<double>(r) * 32767.0));
      const std::int16_t value = RandomBetween(range.low, range.high);
      ASSERT_EQ(value, range.low + n % span) << "r = " << r << " in " << range.low << ".." << range.high;
      ASSERT_GE(value, range.low);
      ASSERT_LE(value, range.high);
    }
  }
}

TEST_F(ConsoleTest, RandomBetweenAnEmptyRangeGivesItsLowEnd) {
  struct Range {
    std::int16_t low, high;
  };
  // clang-format off
  const Range ranges[] = {
      {1, 0},
      {5, 3},
      {32767, -32768},
  };
  // clang-format on
  for (const Range range : ranges) {
    for (int i = 0; i < 50; ++i)
      ASSERT_EQ(RandomBetween(range.low, range.high), range.low) << range.low << ".." << range.high;
  }
}

// ---- Probe cell ------------------------------------------------------------

TEST_F(ConsoleTest, SaveAndRestoreKeepCursorColoursAndProbeCell) {
  PutCell(24, 80, 'Q', 0x4A);
  SetColour(28, 3);  // blinking light red on cyan
  Locate(5, 7);
  const CursorAndColours saved = SaveCursorAndColours(24, 80);
  EXPECT_EQ(saved.foreground, 28);
  EXPECT_EQ(saved.background, 3);

  SetColour(1, 1);
  Locate(1, 1);
  RestoreCursorAndColours(saved);
  EXPECT_EQ(ReadCell(24, 80), (Cell{'Q', 0x4A}));
  EXPECT_EQ(CursorRow(), 5);
  EXPECT_EQ(CursorColumn(), 7);
  PrintText("z");
  EXPECT_EQ(ReadCell(5, 7), (Cell{'z', 0xBC}));
}

TEST_F(ConsoleTest, PauseOrKeyEndsAfterItsTimeOrAtAKeyOrAtMidnight) {
  ScriptedHost timed;
  AttachConsole(timed);
  timed.After(5).Then([] {});
  PauseOrKey(1);
  EXPECT_GE(timed.now(), 1000000);
  EXPECT_LE(timed.now(), 1000000 + 60000);

  ScriptedHost keyed;
  AttachConsole(keyed);
  keyed.After(0.3).Press(CharKey('k')).After(5).Then([] {});
  PauseOrKey(1);
  EXPECT_EQ(keyed.now(), 300000);
  EXPECT_EQ(ReadKey(), "");  // the key was dropped

  ScriptedHost late(86399LL * 1000000 + 900000);
  AttachConsole(late);
  late.After(5).Then([] {});
  PauseOrKey(1);
  EXPECT_LT(late.now(), 200000);
}

}  // namespace

}  // namespace quorblix
