// The console itself: attached to a host and let go of it, and the command
// line it was given.
#include <gtest/gtest.h>

#include "console_fixture.h"

namespace quorblix {

namespace {

// ---- Letting go of the host ------------------------------------------------

int f10Runs = 0;
void CountF10() { ++f10Runs; }

TEST(ConsoleDetached, ADetachedConsoleKeepsItsTextAndAsksNoHost) {
  {
    ScriptedHost gone(3600LL * 1000000);
    AttachConsole(gone);
    Locate(3, 4);
    PrintText("kept");
    DetachConsole();
  }
  // Nothing here may reach the destroyed host (the sanitizer build sees it).
  EXPECT_EQ(ReadKey(), "");
  EXPECT_EQ(SecondsSinceMidnight(), 0.0f);
  Sound(440, 1);
  EXPECT_EQ(MusicNotesPending(), 0);
  PresentScreen();
  EXPECT_EQ(RowText(3, 4, 4), "kept");
}

TEST(ConsoleDetached, DetachingStopsEveryCallToTheHostAndEveryHandler) {
  ScriptedHost host;
  host.sleepsReturnAtOnce = true;
  AttachConsole(host);
  f10Runs = 0;
  OnKey(F10Event, CountF10);
  SetKeyEvent(F10Event, EventOn);
  host.PressNow(FunctionKey(10));
  host.PressNow(CharKey('x'));
  ReadKey();
  DetachConsole();
  PollEvents();
  PollEvents();
  EXPECT_EQ(f10Runs, 0);
  PresentScreen();
  Sound(440, 1);
  EXPECT_EQ(ReadKey(), "");
  EXPECT_EQ(host.presents(), 0);
  EXPECT_TRUE(host.tones().empty());
}

// ---- The machine -----------------------------------------------------------

TEST_F(ConsoleTest, CommandLineIsTrimmedAndUpperCased) {
  AttachConsole(host, "  mono -s\rrest");
  EXPECT_EQ(CommandLine(), "MONO -S");
}

}  // namespace

}  // namespace quorblix
