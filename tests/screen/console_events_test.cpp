// Keys and events: ReadKey, the handlers of key and timer events and their
// states, the order of keys and handlers, and termination signals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "console_fixture.h"
#include "exit_status.h"

namespace quorblix {

namespace {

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

}  // namespace

}  // namespace quorblix
