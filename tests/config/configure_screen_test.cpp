// The configure screen and the F4 handler around it: the layout and colours,
// switching letters, moving the cursor, the settings written on Esc, the
// clock running inside and the screen under it put back.
#include "config/configure_screen.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "config/settings_file.h"
#include "file_bytes.h"
#include "names/letter_sets.h"
#include "program_fixture.h"
#include "screen/screen_image.h"
#include "screen/stored_images.h"
#include "shell/event_handlers.h"
#include "state/program_state.h"

namespace quorblix {

namespace {

// The blinking cells of the two letter rows, as (row, column).
std::vector<std::pair<int, int>> BlinkingLetterCells() {
  std::vector<std::pair<int, int>> cells;
  for (const int row : {ConsonantRow, VowelRow}) {
    for (int column = 1; column <= ScreenColumns; ++column) {
      if (ReadCell(row, column).attribute & 0x80) cells.emplace_back(row, column);
    }
  }
  return cells;
}

const std::string HelpLine = "Use arrow keys and \x11\xC4\xD9, then hit ESC when finished.";

// The program's state as start-up leaves it, the events bound and on, and a
// host whose clock moves while the program waits.
class ConfigureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AttachConsole(host);
    LoadBuiltInTables();
    LoadDefaultSelection();
    std::filesystem::remove(SettingsFileName);
    InstallEventHandlers();
    SetTimerEvent(EventOn);
  }
  ScriptedHost host;
};

struct Scheme {
  const char* name;
  std::int16_t colorDisplay;
  int inUse, notInUse, cursorInUse, cursorNotInUse;
};
void PrintTo(const Scheme& c, std::ostream* out) { *out << c.name; }

class ConfigureSchemeTest : public ConfigureTest, public ::testing::WithParamInterface<Scheme> {};

TEST_P(ConfigureSchemeTest, DrawsBothRowsInTheirColoursAndTheHelpLine) {
  const Scheme scheme = GetParam();
  colorDisplay = scheme.colorDisplay;
  host.Then([&] {
    EXPECT_EQ(RowText(5, 1, 12), "consonants: ");
    EXPECT_EQ(RowText(8, 1, 8), "vowels: ");
    EXPECT_EQ(RowText(24, 1, 52), HelpLine + " ");
    for (const int row : {5, 8, 24}) EXPECT_EQ(ReadCell(row, 1).attribute, 0x0F) << row;
    EXPECT_EQ(ReadCell(24, 51).attribute, 0x0F);
    for (const auto& [row, set] : {std::pair{ConsonantRow, &consonants}, std::pair{VowelRow, &vowels}}) {
      for (int k = 1; k <= set->count; ++k) {
        const Cell cell = ReadCell(row, 2 * k - 1);
        ASSERT_EQ(cell.character, static_cast<unsigned char>(set->letters[k][0])) << row << " " << k;
        const int expected = row == ConsonantRow && k == 1 ? scheme.cursorInUse
                             : IsInUse(set->inUse[k])      ? scheme.inUse
                                                           : scheme.notInUse;
        ASSERT_EQ(cell.attribute, expected) << row << " " << k;
        ASSERT_EQ(ReadCell(row, 2 * k), (Cell{32, 7})) << row << " " << k;
      }
      for (int column = 2 * set->count; column <= 80; ++column) ASSERT_EQ(ReadCell(row, column), (Cell{32, 7}));
    }
    // The window left everything else blank, but for the clock.
    for (const int row : {1, 3, 4, 7, 10, 15, 23, 25}) EXPECT_EQ(RowText(row, 1, 80), std::string(80, ' ')) << row;
    EXPECT_EQ(RowText(2, 1, 70), std::string(70, ' '));
    EXPECT_EQ(RowText(2, 71, 6), "12:00:");
  });
  host.Press(CharKey(' ')).Then([&] {
    EXPECT_EQ(consonants.inUse[1], 0);
    EXPECT_EQ(ReadCell(6, 1).attribute, scheme.cursorNotInUse);
  });
  host.Press(LeftKey).Then([&] {
    EXPECT_EQ(ReadCell(6, 1).attribute, scheme.notInUse);
    EXPECT_EQ(ReadCell(6, 49), (Cell{0xA4, static_cast<std::uint8_t>(scheme.cursorNotInUse)}));
  });
  host.Press(EscKey);
  HandleConfigureKey();
  EXPECT_TRUE(EveryStepReached(host));
}

INSTANTIATE_TEST_SUITE_P(Configure, ConfigureSchemeTest,
                         ::testing::Values(Scheme{"Colour", -1, 0x0F, 0x03, 0x9F, 0x93},
                                           Scheme{"Monochrome", 0, 0x70, 0x07, 0xF0, 0x8F}),
                         [](const ::testing::TestParamInfo<Scheme>& info) { return std::string(info.param.name); });

struct Move {
  const char* name;
  LetterCursor from;
  int vertical, horizontal;
  LetterCursor to;
};
void PrintTo(const Move& c, std::ostream* out) { *out << c.name; }

class CursorMoveTest : public ::testing::TestWithParam<Move> {
 protected:
  void SetUp() override { LoadBuiltInTables(); }
};

TEST_P(CursorMoveTest, LandsOnTheTarget) {
  const Move& move = GetParam();
  const LetterCursor to = CursorMoveTarget(move.from, move.vertical, move.horizontal);
  EXPECT_EQ(to.row, move.to.row);
  EXPECT_EQ(to.letter, move.to.letter);
}

INSTANTIATE_TEST_SUITE_P(Configure, CursorMoveTest,
                         ::testing::Values(Move{"RightOnConsonant25WrapsTo1", {6, 25}, 0, 1, {6, 1}},
                                           Move{"LeftOnConsonant1WrapsTo25", {6, 1}, 0, -1, {6, 25}},
                                           Move{"LeftOnVowel1WrapsTo27", {9, 1}, 0, -1, {9, 27}},
                                           Move{"RightOnVowel27WrapsTo1", {9, 27}, 0, 1, {9, 1}},
                                           Move{"RightAlongTheRow", {9, 4}, 0, 1, {9, 5}},
                                           Move{"DownOnConsonant5", {6, 5}, 1, 0, {9, 5}},
                                           Move{"UpOnConsonant3", {6, 3}, -1, 0, {9, 3}},
                                           Move{"DownOnConsonant3", {6, 3}, 1, 0, {9, 3}},
                                           Move{"UpOnVowel25", {9, 25}, -1, 0, {6, 25}},
                                           Move{"UpOnVowel26FallsBackTo1", {9, 26}, -1, 0, {6, 1}},
                                           Move{"DownOnVowel27FallsBackTo1", {9, 27}, 1, 0, {6, 1}}),
                         [](const ::testing::TestParamInfo<Move>& info) { return std::string(info.param.name); });

// Arrows move the one blinking cell; Space and Enter switch what it is on.
TEST_F(ConfigureTest, ArrowsMoveTheCursorAndTheLetterUnderItSwitches) {
  using Cells = std::vector<std::pair<int, int>>;
  host.Then([] { EXPECT_EQ(BlinkingLetterCells(), (Cells{{6, 1}})); });
  host.Press(LeftKey).Then([] { EXPECT_EQ(BlinkingLetterCells(), (Cells{{6, 49}})); });
  host.Press(EnterKey).Press(DownKey).Then([] { EXPECT_EQ(BlinkingLetterCells(), (Cells{{9, 49}})); });
  host.Press(RightKey).Press(CharKey(' ')).Press(UpKey).Then([] { EXPECT_EQ(BlinkingLetterCells(), (Cells{{6, 1}})); });
  host.Press(DownKey).Press(CharKey('x')).Press(FunctionKey(9)).Press(CharKey(' '));
  host.Press(EscKey);
  HandleConfigureKey();
  EXPECT_TRUE(EveryStepReached(host));
  EXPECT_EQ(consonants.inUse[25], -1);  // ñ switched on
  EXPECT_EQ(vowels.inUse[26], -1);      // ù switched on
  EXPECT_EQ(vowels.inUse[1], 0);        // a switched off
  EXPECT_EQ(consonants.inUse[1], -1);
  for (int k = 2; k <= 25; ++k) EXPECT_EQ(consonants.inUse[k], k <= 20 || k == 25 ? -1 : 0) << k;
  // What was switched is in the file, written on Esc.
  EXPECT_EQ(FileBytes(SettingsFileName), SettingsFileBytes());
}

// Marks only a hand-edited file can hold stay out of use: the complement
// takes them to another such value and back.
TEST_F(ConfigureTest, SpaceAndEnterSwitchByComplement) {
  struct Case {
    std::int16_t mark, once;
  };
  // clang-format off
  const Case cases[] = {
      {-1, 0},
      {0, -1},
      {1, -2},
      {-2, 1},
      {32767, -32768},
  };
  // clang-format on
  for (const Case c : cases) {
    SCOPED_TRACE(c.mark);
    consonants.inUse[1] = c.mark;
    host.Then([&] { EXPECT_EQ(ReadCell(6, 1).attribute, c.mark == -1 ? 0x9F : 0x93); });
    host.Press(CharKey(' ')).Then([&] {
      EXPECT_EQ(consonants.inUse[1], c.once);
      EXPECT_EQ(ReadCell(6, 1).attribute, c.once == -1 ? 0x9F : 0x93);
    });
    host.Press(EnterKey).Then([&] { EXPECT_EQ(consonants.inUse[1], c.mark); });
    host.Press(EscKey);
    HandleConfigureKey();
    EXPECT_TRUE(EveryStepReached(host));
  }
}

// A key that comes from the host after F4 was taken, but before the screen
// is up, is dropped: Space by the flush at the screen's start, an arrow's
// move (its handler has run by then) by clearing arrowPressed there. Keys
// pressed together with F4 are another matter: those wait for the screen.
TEST_F(ConfigureTest, KeysTypedBeforeTheScreenIsUpAreDropped) {
  for (const KeyPress early : {CharKey(' '), RightKey}) {
    host.PressNow(FunctionKey(4));
    ReadKey();
    host.PressNow(early);
    host.Advance(0.002);  // the console looks at the host before F4's handler starts
    host.Then([&] {
      EXPECT_EQ(RowText(5, 1, 11), "consonants:");
      EXPECT_EQ(ReadCell(6, 1).attribute, 0x9F) << "the cursor stays on b, which stays in use";
      EXPECT_EQ(ReadCell(6, 3).attribute, 0x0F);
    });
    host.Press(EscKey).Press(CharKey('z'));
    while (ReadKey() != "z") {
    }
    EXPECT_TRUE(EveryStepReached(host)) << int(early.code);
    EXPECT_EQ(consonants.inUse[1], -1) << int(early.code);
  }
}

TEST_F(ConfigureTest, EscAtOnceChangesNothingAndStillWritesTheFile) {
  const LetterSet consonantsBefore = consonants;
  const LetterSet vowelsBefore = vowels;
  host.Press(EscKey);
  HandleConfigureKey();
  EXPECT_EQ(consonants.inUse, consonantsBefore.inUse);
  EXPECT_EQ(vowels.inUse, vowelsBefore.inUse);
  ASSERT_TRUE(std::filesystem::exists(SettingsFileName));
  EXPECT_EQ(FileBytes(SettingsFileName), SettingsFileBytes());
}

// The screen under the window comes back cell for cell, blinking cells
// included, with the clock up to date; cursor and colours as they were.
TEST_F(ConfigureTest, TheClockRunsInsideAndTheScreenUnderItComesBack) {
  DrawScreenImage(MainScreenImage, 0, 0);
  ShowClock();
  PutCell(12, 30, 'Z', 0xCE);
  PutCell(25, 80, 0xDB, 0x8A);
  SetColour(14, 5);
  Locate(7, 12);
  const std::vector<Cell> before = AllCells();
  std::string clockAtStart;
  host.Then([&] { clockAtStart = RowText(2, 71, 8); });
  host.After(2.2).Then([&] {
    EXPECT_NE(RowText(2, 71, 8), clockAtStart);
    EXPECT_EQ(RowText(5, 1, 11), "consonants:");
  });
  host.Press(EscKey);
  const std::string timeAtF4 = RowText(2, 71, 8);
  HandleConfigureKey();
  ASSERT_TRUE(EveryStepReached(host));
  EXPECT_EQ(clockAtStart, timeAtF4);  // shown on the blank window at once
  const std::string clockNow = RowText(2, 71, 8);
  EXPECT_NE(clockNow, timeAtF4);
  EXPECT_EQ(clockNow, TimeOfDayText());
  EXPECT_EQ(ReadCell(2, 71).attribute, 0x5B);
  std::vector<Cell> after = AllCells();
  for (int column = 71; column <= 78; ++column) {
    after[static_cast<std::size_t>(ScreenColumns + column - 1)] =
        before[static_cast<std::size_t>(ScreenColumns + column - 1)];
  }
  EXPECT_EQ(after, before);
  EXPECT_EQ(CursorRow(), 7);
  EXPECT_EQ(CursorColumn(), 12);
  PrintText("x");
  EXPECT_EQ(ReadCell(7, 12).attribute, 0x5E);
}

// Inside the window the keys that open screens are ordinary keys; after it
// they work again.
TEST(ConfigureRun, F4OpensTheScreenWhereF7AndF9DoNothingAndAfterItF7Quits) {
  std::filesystem::remove(SettingsFileName);
  ScriptedHost host;
  const auto stillConfiguring = [] {
    EXPECT_EQ(RowText(1, 1, 80), std::string(80, ' '));
    EXPECT_EQ(RowText(5, 1, 11), "consonants:");
    EXPECT_EQ(RowText(10, 1, 80), std::string(80, ' '));
    EXPECT_EQ(RowText(24, 1, 51), HelpLine);
  };
  PastGreeting(host).Press(FunctionKey(4));
  for (const int key : {7, 9, 5, 10, 2, 4}) host.Press(FunctionKey(key)).Then(stillConfiguring);
  host.Press(CharKey(' ')).Press(EscKey).Then([] {
    EXPECT_EQ(RowText(7, 2, 6), "cvccv ");
    EXPECT_EQ(consonants.inUse[1], 0);
  });
  ConfirmQuit(host, FunctionKey(7));
  EXPECT_EQ(RunScripted(host), 0);
  EXPECT_TRUE(EveryStepReached(host));
}

struct Rescue {
  const char* name;
  LetterSet* none;
  std::vector<KeyPress> keys;  // inside the configure screen, before Esc
  int letterPlace;             // of the one letter switched on, in each name
};
void PrintTo(const Rescue& c, std::ostream* out) { *out << c.name; }

class StuckFillTest : public ::testing::TestWithParam<Rescue> {};

// A fill that can draw no letter of one set goes on drawing until F4 puts
// one back in use; then it completes with that letter.
TEST_P(StuckFillTest, F4PutsALetterBackAndTheFillCompletes) {
  const Rescue& rescue = GetParam();
  LoadBuiltInTables();
  LoadDefaultSelection();
  for (int k = 1; k <= LetterCapacity; ++k) rescue.none->inUse[k] = 0;
  WriteSettings();

  ScriptedHost host;
  PastGreeting(host).Press(EnterKey).After(0.3).Then([] {
    EXPECT_EQ(RowText(9, 2, 78), std::string(78, ' '));  // nothing drawn yet
  });
  host.After(0.1).Press(FunctionKey(4));  // timed: the busy fill never waits for a key
  for (const KeyPress key : rescue.keys) host.Press(key);
  host.Press(EscKey).Then([&] {
    const char letter = rescue.none->letters[1][0];
    for (int row = 9; row <= 24; ++row) {
      for (int column = 2; column + 4 <= 79; column += 6) {
        const std::string name = RowText(row, column, 5);
        // cvccv: the vowels at places 2 and 5, the consonants at 1, 3, 4.
        const std::vector<int> places = rescue.letterPlace == 2 ? std::vector{2, 5} : std::vector{1, 3, 4};
        for (const int place : places) {
          const char shown = place == 1 ? static_cast<char>(letter - 'a' + 'A') : letter;
          ASSERT_EQ(name[static_cast<std::size_t>(place - 1)], shown) << row << "," << column << " " << name;
        }
      }
    }
  });
  ConfirmQuit(host);
  EXPECT_EQ(RunScripted(host), 0);
  EXPECT_TRUE(EveryStepReached(host));
}

INSTANTIATE_TEST_SUITE_P(Configure, StuckFillTest,
                         ::testing::Values(Rescue{"NoVowel", &vowels, {DownKey, CharKey(' ')}, 2},
                                           Rescue{"NoConsonant", &consonants, {CharKey(' ')}, 1}),
                         [](const ::testing::TestParamInfo<Rescue>& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace quorblix
