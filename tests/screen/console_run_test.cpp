// Whole runs that lean on the console: keys pressed together, termination
// signals, how often a waiting program wakes, and letting go of the host.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "config/settings_file.h"
#include "names/letter_sets.h"
#include "program_fixture.h"
#include "shell/shutdown.h"

namespace {

std::string FileBytes(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// ---- Keys pressed together -------------------------------------------------

// Left from the first entry selects Custom.
TEST(KeysTogether, AnArrowsHandlerRunsBeforeTheKeyPressedAfterIt) {
  ScriptedHost host;
  PastGreeting(host).PressTogether({LeftKey, CharKey('a')});
  ConfirmQuit(host);
  EXPECT_EQ(RunScripted(host), 0);
  EXPECT_EQ(customPattern, "A");
}

TEST(KeysTogether, AKeyPressedWithF7IsDroppedByTheQuitQuestion) {
  ScriptedHost host;
  bool asked = false;
  bool answered = false;
  PastGreeting(host).Press(LeftKey).PressTogether({FunctionKey(7), CharKey('y')}).Then([&] {
    asked = true;
    EXPECT_EQ(RowText(10, 37, 8), "QUIT?   ");
    EXPECT_EQ(customPattern, "");
  });
  host.Press(CharKey('n')).Then([&] {
    answered = true;
    EXPECT_EQ(customPattern, "");
  });
  ConfirmQuit(host);
  EXPECT_EQ(RunScripted(host), 0);
  EXPECT_TRUE(asked);
  EXPECT_TRUE(answered);
}

// ---- Termination signals ---------------------------------------------------

class TerminationTest : public ::testing::TestWithParam<int> {};

TEST_P(TerminationTest, EndsWithTheSignalsStatusAndTheSettingsWritten) {
  std::remove(SettingsFileName);
  ScriptedHost host;
  PastGreeting(host).Press(LeftKey).Type("zq").Signal(GetParam());
  EXPECT_EQ(RunScripted(host), 128 + GetParam());
  EXPECT_EQ(customPattern, "ZQ");
  EXPECT_EQ(FileBytes(SettingsFileName), SettingsFileBytes());
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationTest, ::testing::Values(1, 2, 3, 15),
                         [](const ::testing::TestParamInfo<int>& info) {
                           switch (info.param) {
                             case 1: return std::string("Hangup");
                             case 2: return std::string("Interrupt");
                             case 3: return std::string("Quit");
                             default: return std::string("Terminate");
                           }
                         });

// Before the settings are read the program holds only defaults: writing
// them would cost the player the file.
TEST(Termination, BeforeTheSettingsAreReadLeavesTheFileAlone) {
  const std::string before = "3\r\n";
  {
    std::ofstream out(SettingsFileName, std::ios::binary);
    out << before;
  }
  ScriptedHost host;
  host.SignalNow(15);
  EXPECT_EQ(RunScripted(host), 143);
  EXPECT_EQ(FileBytes(SettingsFileName), before);
  std::remove(SettingsFileName);
}

int f9Runs = 0;

TEST(Termination, TheShellsEndSwitchesEveryEventOff) {
  std::remove(SettingsFileName);
  ScriptedHost host;
  host.sleepsReturnAtOnce = true;
  AttachConsole(host);
  f9Runs = 0;
  OnKey(F9Event, [] { ++f9Runs; });
  for (int key = 1; key <= EventKeyCount; ++key) SetKeyEvent(key, EventOn);
  OnTermination(RunTerminationShutdown);
  host.SignalNow(15);
  try {
    ReadKey();
    PollEvents();
    FAIL() << "the run went on";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.status, 143);
  }
  // Off, so the keys reach ReadKey as ordinary keys and no handler runs.
  host.PressNow(FunctionKey(9));
  host.PressNow(UpKey);
  EXPECT_EQ(ReadKey(), std::string("\0C", 2));
  EXPECT_EQ(ReadKey(), std::string("\0H", 2));
  EXPECT_EQ(f9Runs, 0);
  EXPECT_EQ(FileBytes(SettingsFileName), SettingsFileBytes());
}

// ---- Waking ----------------------------------------------------------------

// The main screen waiting for a key wakes for the clock's once-a-second
// tick, not for every tick of the PC clock.
TEST(Waking, TheMainScreenWakesAboutOnceASecond) {
  ScriptedHost host;
  int sleepsBefore = 0;
  int sleepsAfter = 0;
  std::string clockBefore;
  std::string clockAfter;
  PastGreeting(host).Then([&] {
    sleepsBefore = host.sleeps();
    clockBefore = RowText(2, 71, 8);
  });
  host.After(10).Then([&] {
    sleepsAfter = host.sleeps();
    clockAfter = RowText(2, 71, 8);
  });
  ConfirmQuit(host);
  EXPECT_EQ(RunScripted(host), 0);
  EXPECT_LE(sleepsAfter - sleepsBefore, 12);
  EXPECT_GE(sleepsAfter - sleepsBefore, 9);
  EXPECT_NE(clockBefore, clockAfter);
}

// ---- The end of a run --------------------------------------------------------

TEST(RunEnd, TheConsoleLetsGoOfTheHost) {
  ScriptedHost host;
  ConfirmQuit(PastGreeting(host));
  EXPECT_EQ(RunScripted(host), 0);
  const int presents = host.presents();
  const std::size_t tones = host.tones().size();
  PresentScreen();
  Sound(440, 2);
  EXPECT_EQ(host.presents(), presents);
  EXPECT_EQ(host.tones().size(), tones);
}

TEST(RunEnd, TheConsoleLetsGoOfTheHostWhenTheScriptRunsOut) {
  ScriptedHost host;
  PastGreeting(host);
  EXPECT_EQ(RunScripted(host), std::nullopt);
  const int presents = host.presents();
  PresentScreen();
  EXPECT_EQ(host.presents(), presents);
}

}  // namespace
