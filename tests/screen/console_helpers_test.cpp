// The helpers over the console: the cursor and colours saved and put back
// around a probe cell, and a pause that a key ends.
#include "screen/console_helpers.h"

#include <gtest/gtest.h>

#include "console_fixture.h"

namespace {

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
