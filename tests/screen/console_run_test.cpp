// Whole runs that lean on the console: keys pressed together, keys during a
// fill that cannot end, termination signals, how often a waiting program
// wakes, and letting go of the host.
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "config/settings_file.h"
#include "exit_status.h"
#include "file_bytes.h"
#include "names/letter_sets.h"
#include "program_fixture.h"
#include "shell/shutdown.h"

namespace quorblix {

namespace {

// ---- Keys pressed together -------------------------------------------------

// Keys that reach the console in one look at the host (a fast typist, a
// held arrow key, a paste, a slow connection) leave the screen exactly as
// the same keys pressed one at a time, each once the program waits for it.
struct BatchCase {
  const char* name;
  std::vector<KeyPress> first;  // pressed one at a time, to reach a screen
  std::vector<KeyPress> batch;  // then together, or one at a time
  // What the batch's screen must show besides, where it says so.
  std::function<void(const std::vector<Cell>&)> expect;
  // Writes the settings file both runs start from, where it says so.
  void (*startFrom)() = nullptr;
  // For a program that asks for none of the batch's keys (a fill that cannot
  // end): pressed one at a time, they come this many seconds apart. How many
  // random draws it makes meanwhile, and with them what chance shows, then
  // depends on when the keys came: expect alone holds both screens.
  double apart = 0;
};

void PrintTo(const BatchCase& c, std::ostream* out) { *out << c.name; }

// The screen once the program waits after the keys, the clock (whose
// second may fall either way) left out.
std::vector<Cell> ScreenAfterKeys(const BatchCase& c, bool together) {
  if (c.startFrom) c.startFrom();
  ScriptedHost host;
  PastGreeting(host);
  for (const KeyPress key : c.first) host.Press(key);
  if (together) {
    host.PressTogether(c.batch);
  } else {
    for (const KeyPress key : c.batch) host.After(c.apart).Press(key);
  }
  std::vector<Cell> cells;
  host.After(c.apart).Then([&] {
    cells = AllCells();
    for (int column = 71; column <= 78; ++column) cells[static_cast<std::size_t>(ScreenColumns + column - 1)] = Cell{};
  });
  // A run still in a fill that cannot end would never wait for a key.
  if (c.apart > 0) host.After(c.apart).Signal(15);
  RunScripted(host);
  return cells;
}

// The pattern row from column 2: what the bar or the custom entry shows.
std::function<void(const std::vector<Cell>&)> PatternRowStartsWith(std::string text) {
  return [text](const std::vector<Cell>& cells) {
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i)
      shown += static_cast<char>(CellOf(cells, 7, 2 + static_cast<int>(i)).character);
    EXPECT_EQ(shown, text);
  };
}

// The configure screen's letter at column of row 6 under the blinking cursor
// (blinking white on blue) and switched out of use (cyan).
std::function<void(const std::vector<Cell>&)> ConfigureCursorOnSwitchedOffLetter(int column) {
  return [column](const std::vector<Cell>& cells) {
    EXPECT_EQ(CellOf(cells, 5, 1).character, 'c');  // "consonants:"
    EXPECT_EQ(CellOf(cells, 6, column).attribute, 0x93);
  };
}

class KeysTogether : public ::testing::TestWithParam<BatchCase> {};

TEST_P(KeysTogether, ActAsTheSameKeysPressedOneAtATime) {
  const BatchCase& c = GetParam();
  const std::vector<Cell> singly = ScreenAfterKeys(c, false);
  const std::vector<Cell> together = ScreenAfterKeys(c, true);
  ASSERT_EQ(singly.size(), std::size_t{ScreenCells});
  ASSERT_EQ(together.size(), std::size_t{ScreenCells});
  if (c.apart > 0) {
    c.expect(singly);
  } else {
    for (std::size_t i = 0; i < together.size(); ++i) {
      ASSERT_EQ(together[i], singly[i]) << "row " << i / ScreenColumns + 1 << " column " << i % ScreenColumns + 1;
    }
  }
  if (c.expect) c.expect(together);
}

const KeyPress A = CharKey('a');
const KeyPress B = CharKey('b');
const KeyPress Y = CharKey('y');
const KeyPress Space = CharKey(' ');

// Settings with every consonant out of use: a fill of pattern 1 cannot end.
void EveryConsonantOutOfUse() {
  LoadBuiltInTables();
  LoadDefaultSelection();
  for (int k = 1; k <= consonants.count; ++k) consonants.inUse[k] = 0;
  WriteFileBytes(SettingsFileName, SettingsFileBytes());
}

// The name area full of pattern 1's names (cvccv) with b the only consonant.
void NamesOfOnlyB(const std::vector<Cell>& cells) {
  for (int row = 9; row <= 24; ++row) {
    for (int column = 2; column + 4 <= 79; column += 6) {
      std::string name;
      for (const int slot : {0, 2, 3}) name += static_cast<char>(CellOf(cells, row, column + slot).character);
      ASSERT_EQ(name, "Bbb") << "row " << row << " column " << column;
    }
  }
}

void TheClosingScreen(const std::vector<Cell>& cells) { EXPECT_EQ(CellOf(cells, 2, 1).character, 'T'); }

INSTANTIATE_TEST_SUITE_P(
    Batches, KeysTogether,
    ::testing::Values(
        BatchCase{"AnArrowThenALetter", {}, {LeftKey, A}, PatternRowStartsWith("A ")},
        BatchCase{"ThreeUpsOnTheCustomEntry", {LeftKey}, {UpKey, UpKey, UpKey}, PatternRowStartsWith("ccc ")},
        BatchCase{"ALetterAnUpALetter", {LeftKey}, {A, UpKey, B}, PatternRowStartsWith("AcB ")},
        BatchCase{"LettersThenAnUpThenALetter",
                  {LeftKey},
                  {A, B, CharKey('c'), CharKey('d'), UpKey, CharKey('e')},
                  PatternRowStartsWith("ABCDcE ")},
        // From entry 1, twenty steps left wrap round the nine entries to entry 8.
        BatchCase{"TwentyLeftsOnTheBar", {}, std::vector<KeyPress>(20, LeftKey), PatternRowStartsWith("cvvccvvc ")},
        BatchCase{"BackspacesThenALetter",
                  {LeftKey, A, B, CharKey('c')},
                  {BackspaceKey, BackspaceKey, CharKey('d')},
                  PatternRowStartsWith("AD ")},
        BatchCase{"ArrowsLettersAndABackspaceMixed",
                  {},
                  {RightKey, LeftKey, LeftKey, A, UpKey, BackspaceKey, DownKey, B},
                  PatternRowStartsWith("AvB ")},
        BatchCase{"ADeadKeyThenALetter", {LeftKey}, {FunctionKey(1), A}, PatternRowStartsWith("A ")},
        BatchCase{"AListDismissedThenALetter", {LeftKey}, {FunctionKey(9), EscKey, A}, PatternRowStartsWith("A ")},
        BatchCase{"TwoListsOpenedAndDismissed",
                  {},
                  {FunctionKey(10), Space, FunctionKey(9), EnterKey, RightKey},
                  PatternRowStartsWith("ccvcc ")},
        BatchCase{"F4ThenSpace", {}, {FunctionKey(4), Space}, ConfigureCursorOnSwitchedOffLetter(1)},
        BatchCase{
            "F4ThenAnArrowAndSpace", {}, {FunctionKey(4), RightKey, Space}, ConfigureCursorOnSwitchedOffLetter(3)},
        BatchCase{"TheConfigureScreenLeftThenALetter",
                  {},
                  {FunctionKey(4), Space, EscKey, LeftKey, A},
                  PatternRowStartsWith("A ")},
        BatchCase{"EscAnsweredNoThenALetter", {LeftKey}, {EscKey, CharKey('n'), A}, PatternRowStartsWith("A ")},
        BatchCase{
            "F7AnsweredNoThenAnArrow", {LeftKey}, {FunctionKey(7), CharKey('n'), UpKey}, PatternRowStartsWith("c ")},
        BatchCase{"EnterThenAnArrow", {}, {EnterKey, RightKey}, PatternRowStartsWith("ccvcc ")},
        // The closing screen: its first lines stand in the same place.
        BatchCase{"EscThenY",
                  {},
                  {EscKey, Y},
                  [](const std::vector<Cell>& cells) { EXPECT_EQ(CellOf(cells, 2, 1).character, 'T'); }},
        BatchCase{"F7ThenY",
                  {LeftKey, A},
                  {FunctionKey(7), Y},
                  [](const std::vector<Cell>& cells) { EXPECT_EQ(CellOf(cells, 2, 1).character, 'T'); }},
        // A fill that cannot end asks for no key: F4 behind an unread key
        // still opens the configure screen, whose Space switches b on.
        BatchCase{"EnterOnAnEmptySetThenXThenF4SwitchingBOn",
                  {},
                  {EnterKey, CharKey('x'), FunctionKey(4), Space, EscKey},
                  NamesOfOnlyB,
                  EveryConsonantOutOfUse,
                  1.0},
        BatchCase{"EnterOnAnEmptySetThenEscThenF7AndY",
                  {},
                  {EnterKey, EscKey, FunctionKey(7), Y},
                  TheClosingScreen,
                  EveryConsonantOutOfUse,
                  1.0}),
    [](const ::testing::TestParamInfo<BatchCase>& info) { return std::string(info.param.name); });

// ---- A fill that cannot end ------------------------------------------------

// Every consonant out of use, Enter on pattern 1: the fill waits for F4 or
// F7. A key it never reads, pressed first, keeps neither from opening.
struct TrapCase {
  const char* name;
  KeyPress unread;
  KeyPress opener;
  int row;
  int column;
  std::string shows;  // what the opened screen shows there
};

void PrintTo(const TrapCase& c, std::ostream* out) { *out << c.name; }

class AFillThatCannotEnd : public ::testing::TestWithParam<TrapCase> {};

TEST_P(AFillThatCannotEnd, StillOpensTheTrappedKeysScreen) {
  const TrapCase& c = GetParam();
  EveryConsonantOutOfUse();
  ScriptedHost host;
  std::string shown;
  PastGreeting(host).Press(EnterKey);
  host.After(0.5).Press(c.unread).After(0.5).Press(c.opener).After(1.0).Then(
      [&] { shown = RowText(c.row, c.column, static_cast<int>(c.shows.size())); });
  host.After(0.5).Signal(15);
  EXPECT_EQ(RunScripted(host), 143);
  EXPECT_EQ(shown, c.shows);
}

INSTANTIATE_TEST_SUITE_P(Keys, AFillThatCannotEnd,
                         ::testing::Values(TrapCase{"XThenF4", CharKey('x'), FunctionKey(4), 5, 1, "consonants:"},
                                           TrapCase{"EscThenF4", EscKey, FunctionKey(4), 5, 1, "consonants:"},
                                           TrapCase{"XThenF7", CharKey('x'), FunctionKey(7), 10, 37, "QUIT? "}),
                         [](const ::testing::TestParamInfo<TrapCase>& info) { return std::string(info.param.name); });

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
  WriteFileBytes(SettingsFileName, before);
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
  EXPECT_EQ(ExitStatusOf([] {
              ReadKey();
              PollEvents();
            }),
            143);
  // Off, so the keys reach ReadKey as ordinary keys and no handler runs.
  host.PressNow(FunctionKey(9));
  EXPECT_EQ(ReadKey(), std::string("\0C", 2));
  host.PressNow(UpKey);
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

}  // namespace quorblix
