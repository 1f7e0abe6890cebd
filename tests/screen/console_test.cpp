#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "console_fixture.h"
#include "exit_status.h"
#include "screen/console_helpers.h"
#include "screen/music.h"

namespace {

// ---- Printing and scrolling ------------------------------------------------

TEST_F(ConsoleTest, EightyCharactersOnRow24DoNotScrollUntilTheNextCharacter) {
  Locate(23, 1);
  PrintText("above");
  Locate(25, 1);
  PrintText("bottom");
  Locate(24, 1);
  PrintText(std::string(80, 'x'));
  EXPECT_EQ(RowText(23, 1, 5), "above");
  EXPECT_EQ(CursorRow(), 24);
  EXPECT_EQ(CursorColumn(), 1);

  PrintText("y");
  EXPECT_EQ(RowText(22, 1, 5), "above");
  EXPECT_EQ(RowText(23, 1, 80), std::string(80, 'x'));
  EXPECT_EQ(RowText(24, 1, 2), "y ");
  EXPECT_EQ(RowText(25, 1, 6), "bottom");
}

TEST_F(ConsoleTest, PrintingIntoColumn80DefersTheWrap) {
  Locate(10, 79);
  PrintText("ab");
  EXPECT_EQ(CursorRow(), 11);
  EXPECT_EQ(CursorColumn(), 1);
  PrintText("c");
  EXPECT_EQ(RowText(10, 79, 2), "ab");
  EXPECT_EQ(RowText(11, 1, 1), "c");
}

TEST_F(ConsoleTest, RepeatedPrintsIntoTheBottomRightOfTheTextAreaNeverScroll) {
  Locate(1, 1);
  PrintText("top");
  for (int i = 0; i < 5; ++i) {
    Locate(24, 80);
    PrintText("*");
  }
  EXPECT_EQ(RowText(1, 1, 3), "top");
  EXPECT_EQ(RowText(24, 80, 1), "*");
}

TEST_F(ConsoleTest, LineBreakOnRow24ScrollsRowsOneTo24Only) {
  Locate(1, 1);
  PrintText("first");
  Locate(2, 1);
  PrintText("second");
  Locate(25, 1);
  PrintText("status");
  SetColour(14, 1);
  Locate(24, 1);
  PrintLine("last");
  EXPECT_EQ(RowText(1, 1, 6), "second");
  EXPECT_EQ(RowText(23, 1, 4), "last");
  EXPECT_EQ(ReadCell(24, 1), (Cell{32, 0x1E}));
  EXPECT_EQ(RowText(25, 1, 6), "status");
  EXPECT_EQ(CursorRow(), 24);
  EXPECT_EQ(CursorColumn(), 1);
}

TEST_F(ConsoleTest, AttributesFollowTheColourRule) {
  struct Case {
    int foreground, background, attribute;
  } cases[] = {{7, 0, 0x07}, {14, 1, 0x1E}, {31, 1, 0x9F}, {16, 7, 0xF0}, {0, 7, 0x70}};
  for (const Case& c : cases) {
    SetColour(c.foreground, c.background);
    Locate(3, 3);
    PrintText("a");
    EXPECT_EQ(ScreenAttribute(3, 3), c.attribute) << c.foreground << " on " << c.background;
    EXPECT_EQ(AttributeForeground(c.attribute), c.foreground);
    EXPECT_EQ(AttributeBackground(c.attribute), c.background);
  }
}

TEST_F(ConsoleTest, ClearScreenBlanksInTheCurrentColoursAndHomesTheCursor) {
  Locate(5, 5);
  PrintText("gone");
  SetColour(15, 5);
  ClearScreen();
  EXPECT_EQ(ReadCell(5, 5), (Cell{32, 0x5F}));
  EXPECT_EQ(ReadCell(25, 80), (Cell{32, 0x5F}));
  EXPECT_EQ(CursorRow(), 1);
  EXPECT_EQ(CursorColumn(), 1);
}

TEST_F(ConsoleTest, PutCellAndReadCellBypassCursorAndColours) {
  SetColour(2, 3);
  Locate(4, 4);
  PutCell(25, 80, 0xDB, 0x8E);
  EXPECT_EQ(ReadCell(25, 80), (Cell{0xDB, 0x8E}));
  EXPECT_EQ(ScreenChar(25, 80), 0xDB);
  EXPECT_EQ(CursorRow(), 4);
  EXPECT_EQ(CursorColumn(), 4);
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

// ---- Keys ------------------------------------------------------------------

// A key loop's next key: ReadKey until it gives one, a few reads at most.
std::string NextKey() {
  for (int read = 0; read < 8; ++read) {
    if (std::string key = ReadKey(); !key.empty()) return key;
  }
  return {};
}

TEST_F(ConsoleTest, ReadKeyGivesCharactersAndExtendedKeysOfEventsThatAreOff) {
  for (KeyPress key : {CharKey('a'), EnterKey, FunctionKey(4), UpKey, HomeKey}) host.PressNow(key);
  EXPECT_EQ(NextKey(), "a");
  EXPECT_EQ(NextKey(), "\r");
  EXPECT_EQ(NextKey(), std::string("\0>", 2));
  EXPECT_EQ(NextKey(), std::string("\0H", 2));
  EXPECT_EQ(NextKey(), std::string("\0G", 2));
}

TEST_F(ConsoleTest, ReadKeyWithNothingWaitingIsEmpty) {
  EXPECT_EQ(ReadKey(), "");
  EXPECT_EQ(ReadKey(), "");
}

TEST_F(ConsoleTest, KeysOfAnEventThatIsOnNeverReachReadKey) {
  SetKeyEvent(F2Event, EventOn);  // no handler: the key is dead
  host.PressNow(FunctionKey(2));
  host.PressNow(CharKey('x'));
  EXPECT_EQ(NextKey(), "x");
  EXPECT_EQ(NextKey(), "");
}

// ---- Event model -----------------------------------------------------------

int f10Runs = 0;
void CountF10() { ++f10Runs; }
void Blocker() {}

struct EventCase {
  const char* name;
  // o/f/s: F10's event on/off/stopped; p: F10 pressed; b: a second of the
  // timer passes (its event is on, so its tick queues ahead of F10); n: the
  // console notices input (a ReadKey, whose result is kept); d: a delivery
  // point; a digit: the handler has run that many times so far. Every
  // console operation, the switching included, begins with a delivery point.
  const char* steps;
  int runs;
  std::vector<std::string> keysRead;
};

// Failure messages show a case by its name, not as bytes.
void PrintTo(const EventCase& c, std::ostream* out) { *out << c.name; }

class EventModelTest : public ConsoleTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(EventModelTest, RunsTheHandlerAsTheStatesSay) {
  const EventCase& c = GetParam();
  f10Runs = 0;
  OnTimer(1, Blocker);
  SetTimerEvent(EventOn);
  OnKey(F10Event, CountF10);
  std::vector<std::string> keysRead;
  for (const char* step = c.steps; *step != '\0'; ++step) {
    switch (*step) {
      case 'o': SetKeyEvent(F10Event, EventOn); break;
      case 'f': SetKeyEvent(F10Event, EventOff); break;
      case 's': SetKeyEvent(F10Event, EventStop); break;
      case 'p': host.PressNow(FunctionKey(10)); break;
      case 'b': host.Advance(1.0); break;
      case 'n':
        if (std::string key = ReadKey(); !key.empty()) keysRead.push_back(key);
        break;
      case 'd': PollEvents(); break;
      default: EXPECT_EQ(f10Runs, *step - '0') << "before step " << (step - c.steps); break;
    }
  }
  EXPECT_EQ(f10Runs, c.runs);
  EXPECT_EQ(keysRead, c.keysRead);
}

const std::string F10Read("\0D", 2);

INSTANTIATE_TEST_SUITE_P(
    Transitions, EventModelTest,
    ::testing::Values(EventCase{"PressWhileOnRunsAtTheNextDeliveryPoint", "opndd", 1, {}},
                      EventCase{"PressWhileOffReachesReadKey", "fpnd", 0, {F10Read}},
                      EventCase{"ThreePressesWhileStoppedRunTheHandlerOnce", "spppndd0odd", 1, {}},
                      EventCase{"PressWhileOffThenSwitchedOnRunsNothing", "fpnodd", 0, {F10Read}},
                      EventCase{"QueuedPressStaysRememberedWhileStopped", "obpnsddd0odd", 1, {}},
                      EventCase{"PressWhileStoppedIsDeliveredOnceSwitchedOn", "opnddspndd1o1d2dd2", 2, {}},
                      EventCase{"QueuedPressIsDiscardedBySwitchingOff", "obpnfddodd", 0, {}},
                      EventCase{"PressesBetweenTwoDeliveryPointsCountAsOne", "opppnddd", 1, {}},
                      EventCase{"PressesAfterADeliveryRunAgain", "opndpndd", 2, {}},
                      EventCase{"OneDeliveryPerDeliveryPoint", "obpnd", 0, {}}),
    [](const ::testing::TestParamInfo<EventCase>& info) { return std::string(info.param.name); });

std::string trace;

void TracingTick() {
  trace += "tick<";
  CursorRow();  // any console operation is a delivery point
  trace += ">";
}
void TracingF9() { trace += "f9"; }

TEST_F(ConsoleTest, ATickAndAnF9AtOneDeliveryPointNest) {
  trace.clear();
  OnTimer(1, TracingTick);
  OnKey(F9Event, TracingF9);
  SetKeyEvent(F9Event, EventOn);
  SetTimerEvent(EventOn);
  host.Advance(1.0);
  host.PressNow(FunctionKey(9));
  ReadKey();
  PollEvents();
  EXPECT_EQ(trace, "tick<f9>");
}

int tickRuns = 0;
void CountTick() { ++tickRuns; }

// Lets virtual time pass in small steps, noticing input after each.
void Elapse(ScriptedHost& host, double seconds) {
  for (int i = 0; i < static_cast<int>(std::lround(seconds * 100)); ++i) {
    host.Advance(0.01);
    ReadKey();
    PollEvents();
  }
}

TEST_F(ConsoleTest, TheTimersFirstTickComesOneFullPeriodAfterItIsSwitchedOn) {
  tickRuns = 0;
  OnTimer(1, CountTick);
  Elapse(host, 3);
  SetTimerEvent(EventOn);
  Elapse(host, 0.99);
  EXPECT_EQ(tickRuns, 0);
  Elapse(host, 0.02);
  EXPECT_EQ(tickRuns, 1);
  Elapse(host, 1.0);
  EXPECT_EQ(tickRuns, 2);
}

TEST_F(ConsoleTest, SwitchingTheTimerOffAndOnRestartsItsCountDownButStopDoesNot) {
  tickRuns = 0;
  OnTimer(1, CountTick);
  SetTimerEvent(EventOn);
  Elapse(host, 0.6);
  SetTimerEvent(EventOff);
  SetTimerEvent(EventOn);
  Elapse(host, 0.6);
  EXPECT_EQ(tickRuns, 0);
  SetTimerEvent(EventStop);
  Elapse(host, 0.5);
  EXPECT_EQ(tickRuns, 0);
  SetTimerEvent(EventOn);
  PollEvents();
  EXPECT_EQ(tickRuns, 1);
}

TEST_F(ConsoleTest, SwitchingTheTimerFromOffToStopRestartsItsCountDown) {
  tickRuns = 0;
  OnTimer(1, CountTick);
  SetTimerEvent(EventOn);
  Elapse(host, 0.6);
  SetTimerEvent(EventOff);
  Elapse(host, 0.6);
  SetTimerEvent(EventStop);
  // Past the old count-down's end, short of a full period since the stop.
  Elapse(host, 0.9);
  SetTimerEvent(EventOn);
  PollEvents();
  EXPECT_EQ(tickRuns, 0);
  Elapse(host, 0.2);
  EXPECT_EQ(tickRuns, 1);
}

// A handler that is pressed again while it runs.
ScriptedHost* pressingHost = nullptr;
int nestedRuns = 0;
int depth = 0;
int deepest = 0;
bool reopenOwnEvent = false;
void PressedAgainInside() {
  ++nestedRuns;
  ++depth;
  deepest = std::max(deepest, depth);
  if (nestedRuns == 1) {
    if (reopenOwnEvent) {
      SetKeyEvent(F9Event, EventOff);
      SetKeyEvent(F9Event, EventOn);
    }
    pressingHost->PressNow(FunctionKey(9));
    ReadKey();
    PollEvents();
  }
  --depth;
}

TEST_F(ConsoleTest, APressDuringItsOwnHandlerRunsAfterTheHandlerReturns) {
  for (bool reopen : {false, true}) {
    AttachConsole(host);
    pressingHost = &host;
    nestedRuns = depth = deepest = 0;
    reopenOwnEvent = reopen;
    OnKey(F9Event, PressedAgainInside);
    SetKeyEvent(F9Event, EventOn);
    host.PressNow(FunctionKey(9));
    ReadKey();
    PollEvents();
    PollEvents();
    EXPECT_EQ(nestedRuns, 2) << "reopen " << reopen;
    // Switching its own event back on lifts the implicit stop, so the second
    // press nests; otherwise it waits for the first run to end.
    EXPECT_EQ(deepest, reopen ? 2 : 1) << "reopen " << reopen;
  }
}

// ---- Keys in the order they were pressed -----------------------------------

std::string order;
void OrderF9() { order += "[F9]"; }
void OrderF10() { order += "[F10]"; }
// Like the quit question: a handler that drops the keys typed ahead of it,
// which the keys pressed together with its own key are not.
void OrderF9Flushing() {
  order += "[F9]";
  FlushKeys();
}

struct OrderCase {
  const char* name;
  std::vector<KeyPress> batch;  // pressed together, before any look at the host
  EventHandler f9;
  const char* order;
};

void PrintTo(const OrderCase& c, std::ostream* out) { *out << c.name; }

class KeyOrderTest : public ConsoleTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(KeyOrderTest, HandlersAndKeysComeInTheOrderPressed) {
  const OrderCase& c = GetParam();
  order.clear();
  OnKey(F9Event, c.f9);
  OnKey(F10Event, OrderF10);
  SetKeyEvent(F9Event, EventOn);
  SetKeyEvent(F10Event, EventOn);
  for (const KeyPress& key : c.batch) host.PressNow(key);
  for (int i = 0; i < 20; ++i) order += ReadKey();
  EXPECT_EQ(order, c.order);
}

INSTANTIATE_TEST_SUITE_P(
    Batches, KeyOrderTest,
    ::testing::Values(
        OrderCase{"HandlerBeforeALaterKey", {FunctionKey(9), CharKey('a')}, OrderF9, "[F9]a"},
        OrderCase{"KeyBeforeALaterHandler", {CharKey('a'), FunctionKey(9)}, OrderF9, "a[F9]"},
        OrderCase{"Interleaved",
                  {CharKey('a'), FunctionKey(9), CharKey('b'), FunctionKey(10), CharKey('c')},
                  OrderF9,
                  "a[F9]b[F10]c"},
        OrderCase{"TwoHandlersThenAKey", {FunctionKey(9), FunctionKey(10), CharKey('a')}, OrderF9, "[F9][F10]a"},
        OrderCase{"SameKeyAgainAfterAnOrdinaryKeyIsANewPress",
                  {FunctionKey(9), CharKey('a'), FunctionKey(9)},
                  OrderF9,
                  "[F9]a[F9]"},
        OrderCase{"KeysPressedWithAHandlersKeyOutliveItsFlush",
                  {FunctionKey(9), CharKey('a'), CharKey('b')},
                  OrderF9Flushing,
                  "[F9]ab"}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

// A flush asks for no key, not even right after an empty read: the key
// pressed together with the one just read waits for the loop after it.
TEST_F(ConsoleTest, AFlushRightAfterAnEmptyReadKeepsAKeyPressedWithTheOneBefore) {
  host.PressNow(CharKey('a'));
  host.PressNow(CharKey('b'));
  ASSERT_EQ(ReadKey(), "a");
  ASSERT_EQ(ReadKey(), "");
  FlushKeys();
  EXPECT_EQ(NextKey(), "b");
}

// A program that stops asking for keys (a fill whose letters are all out of
// use never ends) still gets its trapped keys, each at a delivery point; the
// ordinary keys before them wait, in order, for ReadKey. A stretch no longer
// than a fill that ends keeps the order of the key loop.
struct BusyOrderCase {
  const char* name;
  std::vector<KeyPress> batch;  // pressed together, before any look at the host
  int deliveryPoints;           // made without asking for a key, before the reads
  const char* order;            // "|" marks the first read
};

void PrintTo(const BusyOrderCase& c, std::ostream* out) { *out << c.name; }

class BusyKeyOrderTest : public ConsoleTest, public ::testing::WithParamInterface<BusyOrderCase> {};

TEST_P(BusyKeyOrderTest, TrappedKeysGoWhileTheKeysBeforeThemWaitForReadKey) {
  const BusyOrderCase& c = GetParam();
  order.clear();
  OnKey(F9Event, OrderF9);
  OnKey(F10Event, OrderF10);
  SetKeyEvent(F9Event, EventOn);
  SetKeyEvent(F10Event, EventOn);
  for (const KeyPress& key : c.batch) host.PressNow(key);
  host.busyMicros = 100;  // busy work takes time, so the console looks at the host
  for (int i = 0; i < c.deliveryPoints; ++i) PollEvents();
  order += "|";
  for (int i = 0; i < 20; ++i) order += ReadKey();
  EXPECT_EQ(order, c.order);
}

constexpr int Busy = 3'000'000;
constexpr int LongestFill = 100'000;

INSTANTIATE_TEST_SUITE_P(
    Batches, BusyKeyOrderTest,
    ::testing::Values(BusyOrderCase{"AHandlerPastAnUnreadKey", {CharKey('a'), FunctionKey(9)}, Busy, "[F9]|a"},
                      BusyOrderCase{"HandlersPastUnreadKeysWhichKeepTheirOrder",
                                    {CharKey('a'), FunctionKey(9), CharKey('b'), FunctionKey(10), CharKey('c')},
                                    Busy,
                                    "[F9][F10]|abc"},
                      BusyOrderCase{"AHandlerPastAKeyPressedWithTheOneBefore",
                                    {FunctionKey(9), CharKey('a'), FunctionKey(10)},
                                    Busy,
                                    "[F9][F10]|a"},
                      BusyOrderCase{"NotAfterAStretchAsLongAsAFill",
                                    {CharKey('a'), FunctionKey(9), CharKey('b')},
                                    LongestFill,
                                    "|a[F9]b"}),
    [](const ::testing::TestParamInfo<BusyOrderCase>& info) { return std::string(info.param.name); });

// A stopped event's key holds back the keys after it only while its handler
// is queued, not while it is merely remembered.
TEST_F(ConsoleTest, AKeyAfterAStoppedEventsKeyIsNotHeldBack) {
  order.clear();
  OnKey(F9Event, OrderF9);
  SetKeyEvent(F9Event, EventStop);
  host.PressNow(FunctionKey(9));
  host.PressNow(CharKey('a'));
  order += NextKey();
  SetKeyEvent(F9Event, EventOn);
  PollEvents();
  EXPECT_EQ(order, "a[F9]");
}

// ---- Termination signals ---------------------------------------------------

int endedBy = 0;
void RecordTermination(int status) {
  endedBy = status;
  SetKeyEvent(F10Event, EventOff);  // console operations still work in the handler
  throw ProgramExit{200};
}

TEST_F(ConsoleTest, ATerminationSignalGoesToTheBoundHandlerAtTheNextDeliveryPoint) {
  endedBy = 0;
  f10Runs = 0;
  OnTermination(RecordTermination);
  OnKey(F10Event, CountF10);
  SetKeyEvent(F10Event, EventOn);
  host.PressNow(FunctionKey(10));
  host.SignalNow(15);
  EXPECT_EQ(ExitStatusOf([] {
              ReadKey();
              PollEvents();
            }),
            200);
  EXPECT_EQ(endedBy, 128 + 15);
  EXPECT_EQ(f10Runs, 0) << "no event handler runs once the run is ending";
}

void ReturningTermination(int) {}

TEST_F(ConsoleTest, ATerminationHandlerThatReturnsStillEndsTheRun) {
  OnTermination(ReturningTermination);
  host.SignalNow(1);
  EXPECT_EQ(ExitStatusOf([] {
              PollEvents();
              ReadKey();
              PollEvents();
            }),
            129);
}

TEST_F(ConsoleTest, WithNoTerminationHandlerTheSignalEndsTheRunAtOnce) {
  host.SignalNow(2);
  EXPECT_EQ(ExitStatusOf([] { ReadKey(); }), 130);
}

// ---- Waking ----------------------------------------------------------------

void RedrawClock() {
  Locate(2, 71);
  PrintText(TimeOfDayText());
}

struct WakeCase {
  const char* name;
  bool timerOn;
  void (*pass)();  // one pass of a polling loop
  double fewestPerSecond;
  double mostPerSecond;
};

void PrintTo(const WakeCase& c, std::ostream* out) { *out << c.name; }

class WakeTest : public ::testing::TestWithParam<WakeCase> {};

TEST_P(WakeTest, ALoopSleepsUntilItsAnswerCanChange) {
  const WakeCase& c = GetParam();
  ScriptedHost host;
  host.busyMicros = 0;
  host.After(1000).Then([] {});  // keeps the script from running out
  AttachConsole(host);
  OnTimer(1, RedrawClock);
  if (c.timerOn) SetTimerEvent(EventOn);
  constexpr double Seconds = 10;
  while (host.now() < static_cast<std::int64_t>(Seconds * 1e6)) c.pass();
  const double perSecond = host.sleeps() / Seconds;
  EXPECT_GE(perSecond, c.fewestPerSecond);
  EXPECT_LE(perSecond, c.mostPerSecond);
}

INSTANTIATE_TEST_SUITE_P(Loops, WakeTest,
                         ::testing::Values(WakeCase{"OnlyReadingKeys", false, [] { ReadKey(); }, 0.9, 1.1},
                                           // The main screen: keys read, a row redrawn unchanged, the clock ticking.
                                           WakeCase{"ReadingKeysAndRedrawingWithTheClockTicking", true,
                                                    [] {
                                                      ReadKey();
                                                      Locate(7, 2);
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
                                                      while (SecondsSinceMidnight() == tick) {
                                                      }
                                                    },
                                                    17.5, 19},
                                           // The closing screen's antenna: drawn whenever the clock has ticked.
                                           WakeCase{"DrawingAtEachTick", false,
                                                    [] {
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

// ---- Letting go of the host ------------------------------------------------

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

// ---- Time ------------------------------------------------------------------

TEST_F(ConsoleTest, SecondsSinceMidnightMovesInClockTicks) {
  ScriptedHost midnight(0);
  AttachConsole(midnight);
  EXPECT_EQ(SecondsSinceMidnight(), 0.0f);
  midnight.Advance(0.054);
  EXPECT_EQ(SecondsSinceMidnight(), 0.0f);
  midnight.Advance(0.001);
  EXPECT_FLOAT_EQ(SecondsSinceMidnight(), 0.05f);
  midnight.Advance(3600.0);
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
  EXPECT_GE(clock.now(), 54925);
  EXPECT_LT(clock.now(), 56000);
}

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
    AttachConsole(at);
    EXPECT_EQ(TimeOfDayText(), c.text) << c.micros;
  }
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

TEST_F(ConsoleTest, RandomIsUniformInZeroToOneAndFollowsItsSeed) {
  Randomize(1234.5);
  std::vector<float> first;
  for (int i = 0; i < 1000; ++i) first.push_back(Random());
  Randomize(1234.5);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(Random(), first[i]);
  Randomize(1234.55);
  int same = 0;
  for (int i = 0; i < 1000; ++i) same += Random() == first[i];
  EXPECT_LT(same, 5);
  double sum = 0;
  for (float r : first) {
    ASSERT_GE(r, 0.0f);
    ASSERT_LT(r, 1.0f);
    sum += r;
  }
  EXPECT_NEAR(sum / static_cast<double>(first.size()), 0.5, 0.05);
}

// ---- Sound -----------------------------------------------------------------

TEST_F(ConsoleTest, ForegroundTonesWaitForTheOnesBefore) {
  ScriptedHost speaker;
  speaker.busyMicros = 0;
  AttachConsole(speaker);
  speaker.After(10).Then([] {});
  Sound(1900, 18.2f);
  Sound(0, 0.1f);
  EXPECT_EQ(MusicNotesPending(), 1);
  const auto& tones = speaker.tones();
  ASSERT_EQ(tones.size(), 2u);
  EXPECT_EQ(tones[0].frequency, 1900);
  EXPECT_EQ(tones[0].at, 0);
  EXPECT_NEAR(static_cast<double>(tones[0].durationMicros), 999644, 2);
  EXPECT_EQ(tones[1].frequency, 0);
  EXPECT_NEAR(static_cast<double>(tones[1].at), 999644, 2);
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
  const std::int64_t noteMicros = 240000000 / (255 * 64);
  for (std::size_t i = 0; i < tones.size(); ++i) {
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

struct MusicCase {
  const char* name;
  std::string_view music;
  std::vector<MusicNote> notes;
  bool backgroundAfter;
};

void PrintTo(const MusicCase& c, std::ostream* out) { *out << c.name; }

class MusicReadingTest : public ::testing::TestWithParam<MusicCase> {};

TEST_P(MusicReadingTest, GivesTheNotesInOrder) {
  const MusicCase& c = GetParam();
  MusicSettings settings;
  std::vector<MusicNote> notes;
  ReadMusic(c.music, settings, [&](const MusicNote& note) { notes.push_back(note); });
  ASSERT_EQ(notes.size(), c.notes.size());
  for (std::size_t i = 0; i < notes.size(); ++i) {
    EXPECT_EQ(notes[i].frequency, c.notes[i].frequency) << i;
    EXPECT_EQ(notes[i].soundMicros, c.notes[i].soundMicros) << i;
    EXPECT_EQ(notes[i].slotMicros, c.notes[i].slotMicros) << i;
  }
  EXPECT_EQ(settings.background, c.backgroundAfter);
}

// At the default tempo of 120 a quarter note lasts half a second, of which
// seven eighths sound; legato sounds all of it.
INSTANTIATE_TEST_SUITE_P(
    Strings, MusicReadingTest,
    ::testing::Values(MusicCase{"DefaultQuarterNote", "O3A", {{440, 437500, 500000}}, false},
                      MusicCase{"SharpAndFlat", "O3C#D-", {{277, 437500, 500000}, {277, 437500, 500000}}, false},
                      MusicCase{"OctaveUpAndDown",
                                "O2A>A<<A",
                                {{220, 437500, 500000}, {440, 437500, 500000}, {110, 437500, 500000}},
                                false},
                      MusicCase{"LegatoAndLength", "MLL8O3A", {{440, 250000, 250000}}, false},
                      MusicCase{"DottedPause", "P4.", {{0, 750000, 750000}}, false},
                      MusicCase{"TempoAndBackground", "MBT240O3A", {{440, 218750, 250000}}, true},
                      MusicCase{"LowerCaseAndUnknownCommands", "mb o3 a x", {{440, 437500, 500000}}, true},
                      // The string ends at its M: the B after it in memory is not read.
                      MusicCase{"AModeLetterCutOff", std::string_view("O3AMB", 4), {{440, 437500, 500000}}, false},
                      MusicCase{"ARunOfDotsStopsAtAnHour",
                                "T32L1C........................................",
                                {{523, 3150000000, 3600000000}},
                                false}),
    [](const ::testing::TestParamInfo<MusicCase>& info) { return std::string(info.param.name); });

// ---- The machine -----------------------------------------------------------

TEST_F(ConsoleTest, CommandLineIsTrimmedAndUpperCased) {
  AttachConsole(host, "  mono -s\rrest");
  EXPECT_EQ(CommandLine(), "MONO -S");
}

}  // namespace
