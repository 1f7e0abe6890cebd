// Waiting and the time of day: how often a loop sleeps, the clock in ticks
// and the time of day as text.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "console_fixture.h"

namespace quorblix {

namespace {

// ---- Waking ----------------------------------------------------------------

void RedrawClock() {
  Locate(2, 71);
  PrintText(TimeOfDayText());
}

// One polling loop and the range, both ends included, in which its sleeps per second must fall.
// The pass is a plain function pointer, so the lambdas given for it cannot capture; state kept
// between passes has to be static or live on the screen.
struct WakeCase {
  const char* name;
  bool timerOn;
  void (*pass)();  // one pass of a polling loop
  double fewestPerSecond;
  double mostPerSecond;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
// messages instead of its raw bytes.
void PrintTo(const WakeCase& c, std::ostream* out) { *out << c.name; }

class WakeTest : public ::testing::TestWithParam<WakeCase> {};

// Repeats one pass for ten seconds of the host's clock and divides the sleeps counted by ten. Too
// many sleeps mean the loop wakes for nothing; too few mean that it sleeps past a change it should
// have shown.
TEST_P(WakeTest, ALoopSleepsUntilItsAnswerCanChange) {
  const WakeCase& c = GetParam();
  ScriptedHost host;
  host.busyMicros = 0;
  host.After(1000).Then([] {});  // keeps the script from running out
  AttachConsole(host);
  OnTimer(1, RedrawClock);
  // The handler is registered in each case but switched on just where the case asks for it, so the
  // others also show that a registered timer left off adds no wakes.
  if (c.timerOn) SetTimerEvent(EventOn);
  constexpr double Seconds = 10;
  while (host.now() < static_cast<std::int64_t>(Seconds * 1e6)) c.pass();
  const double perSecond = host.sleeps() / Seconds;
  EXPECT_GE(perSecond, c.fewestPerSecond);
  EXPECT_LE(perSecond, c.mostPerSecond);
}

// The ranges fall into three groups. About 1 a second is for loops whose answers do not depend on
// the clock tick. The range 17.5 to 19 brackets the tick rate, 1,000,000 / 54,925 = 18.2 a second.
// The range 200 to 260 is for a loop that changes the screen on each pass.
INSTANTIATE_TEST_SUITE_P(Loops, WakeTest,
                         ::testing::Values(WakeCase{"OnlyReadingKeys", false, [] { ReadKey(); }, 0.9, 1.1},
                                           // The main screen: keys read, a row redrawn unchanged, the clock ticking.
                                           WakeCase{"ReadingKeysAndRedrawingWithTheClockTicking", true,
                                                    [] {
                                                      ReadKey();
                                                      Locate(7, 2);
                                                      // The same text goes to the same cells each time, so
                                                      // after the first pass the screen does not change
                                                      // and the rate stays near one a second.
                                                      PrintText("cvccv");
                                                    },
                                                    0.9, 1.2},
                                           WakeCase{"ReadingTheClock", false,
                                                    [] {
                                                      ReadKey();
                                                      SecondsSinceMidnight();
                                                    },
                                                    17.5, 19},
                                           // Like the greeting's twinkling when a pass happens to change nothing.
                                           WakeCase{"DrawingRandomNumbers", false,
                                                    [] {
                                                      ReadKey();
                                                      Random();
                                                    },
                                                    17.5, 19},
                                           WakeCase{"Animating", false,
                                                    [] {
                                                      ReadKey();
                                                      Locate(1, 1);
                                                      // Reading the cell back makes the letter alternate,
                                                      // so each pass really changes the screen.
                                                      PrintText(ScreenChar(1, 1) == 'a' ? "b" : "a");
                                                    },
                                                    200, 260},
                                           // The title screen's spinner: a step, then a wait for the next tick.
                                           WakeCase{"DrawingThenWaitingForTheNextTick", false,
                                                    [] {
                                                      ReadKey();
                                                      Locate(1, 1);
                                                      PrintText(ScreenChar(1, 1) == 'a' ? "b" : "a");
                                                      const float tick = SecondsSinceMidnight();
                                                      // Exact comparison of floats is right here: the
                                                      // value stays identical within a tick and changes at
                                                      // the next one.
                                                      while (SecondsSinceMidnight() == tick) {
                                                      }
                                                    },
                                                    17.5, 19},
                                           // The closing screen's antenna: drawn whenever the clock has ticked.
                                           WakeCase{"DrawingAtEachTick", false,
                                                    [] {
                                                      // Static, to last from one pass to the next. The
                                                      // time of day is not negative, so -1 makes the first
                                                      // pass draw.
                                                      static float drawnAt = -1;
                                                      ReadKey();
                                                      if (const float now = SecondsSinceMidnight(); now != drawnAt) {
                                                        drawnAt = now;
                                                        Locate(1, 1);
                                                        PrintText(ScreenChar(1, 1) == 'a' ? "b" : "a");
                                                      }
                                                    },
                                                    17.5, 19}),
                         [](const ::testing::TestParamInfo<WakeCase>& info) { return std::string(info.param.name); });

// ---- Time ------------------------------------------------------------------

TEST_F(ConsoleTest, SecondsSinceMidnightMovesInClockTicks) {
  ScriptedHost midnight(0);
  AttachConsole(midnight);
  EXPECT_EQ(SecondsSinceMidnight(), 0.0f);
  // 54 milliseconds is still short of the first tick at about 54.925; the one millisecond added
  // next crosses it.
  midnight.Advance(0.054);
  EXPECT_EQ(SecondsSinceMidnight(), 0.0f);
  midnight.Advance(0.001);
  // One tick is reported as 0.05, not as 0.0549, so the result is coarser than the tick itself.
  EXPECT_FLOAT_EQ(SecondsSinceMidnight(), 0.05f);
  midnight.Advance(3600.0);
  // The tolerance is a little over one tick, since an hour is not a whole number of ticks.
  EXPECT_NEAR(SecondsSinceMidnight(), 3600.05, 0.06);
}

TEST_F(ConsoleTest, WaitingForTheNextTickSleepsUntilIt) {
  ScriptedHost clock(0);
  AttachConsole(clock);
  clock.After(10).Then([] {});
  const float start = SecondsSinceMidnight();
  float now = start;
  while (now == start) now = SecondsSinceMidnight();
  EXPECT_FLOAT_EQ(now, 0.05f);
  // The wait may not end before the tick at 54,925 microseconds, and may overrun it by less than
  // 1,075.
  EXPECT_GE(clock.now(), 54925);
  EXPECT_LT(clock.now(), 56000);
}

// Covers rounding down (56.1 seconds stays 56), a carry through seconds and minutes into the hour
// (12:59:59.7 gives 13:00:00), and the end of the day, where 23:59:59.8 wraps to 00:00:00 instead
// of showing 24:00:00.
TEST_F(ConsoleTest, TimeOfDayTextRoundsToTheNearestSecond) {
  struct Case {
    std::int64_t micros;
    const char* text;
  } cases[] = {{0, "00:00:00"},
               {(12 * 3600 + 34 * 60 + 56) * 1000000LL + 100000, "12:34:56"},
               {(12 * 3600 + 59 * 60 + 59) * 1000000LL + 700000, "13:00:00"},
               {86399LL * 1000000 + 800000, "00:00:00"}};
  for (const Case& c : cases) {
    ScriptedHost at(c.micros);
    // Each case attaches a host of its own that starts at the given number of microseconds after
    // midnight.
    AttachConsole(at);
    EXPECT_EQ(TimeOfDayText(), c.text) << c.micros;
  }
}

}  // namespace

}  // namespace quorblix
