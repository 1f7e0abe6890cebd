// Whole runs of the main screen: start-up, the pattern bar, fills, the quit
// question and the clock, driven by scripted keys.
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "config/settings_file.h"
#include "file_bytes.h"
#include "generator_lines.h"
#include "key_printing.h"
#include "names/letter_sets.h"
#include "names/name_generator.h"
#include "program_fixture.h"
#include "state/program_state.h"

namespace quorblix {

namespace {

// Blue on light grey, the mark of the chosen pattern; the other labels are yellow on magenta
// (0x5E).
constexpr int HighlightColour = 0x71;
constexpr int NormalLabelColour = 0x5E;

// Checks that row holds names of the given length, one space apart,
// capitalised, from column 2 on.
void ExpectNamesOnRow(int row, int length, int perRow) {
  int column = 2;
  for (int n = 0; n < perRow; ++n) {
    const std::string name = RowText(row, column, length);
    ASSERT_TRUE(std::isupper(static_cast<unsigned char>(name[0]))) << row << ": " << name;
    for (int i = 1; i < length; ++i) {
      ASSERT_TRUE(std::islower(static_cast<unsigned char>(name[i]))) << row << ": " << name;
    }
    column += length;
    // A separator is expected only while the row has room. With 13 names of five letters the last
    // starts at column 74 and ends at 78, so column 79 is still checked as a blank.
    if (column <= 79) {
      ASSERT_EQ(ReadCell(row, column).character, ' ');
      ++column;
    }
  }
}

TEST(MainScreen, AWholeRunEndsWithStatusZeroOnAClearedScreen) {
  ScriptedHost host;
  ConfirmQuit(PastGreeting(host));
  EXPECT_EQ(RunScripted(host), 0);
  for (int row = 1; row <= 25; ++row) {
    // A blank in grey on black, the state of a cleared text screen.
    for (int column = 1; column <= 80; ++column) ASSERT_EQ(ReadCell(row, column), (Cell{32, 7}));
  }
  ASSERT_FALSE(host.textModes().empty());
  EXPECT_TRUE(host.textModes().back());
}

TEST(MainScreen, TheGreetingCarriesTheTitleLineThenTheMainScreenFollows) {
  ScriptedHost host;
  bool sawGreeting = false;
  bool sawMainScreen = false;
  PastTitleScreen(host).After(0.5).Then([&] {
    sawGreeting = true;
    EXPECT_EQ(RowText(24, 1, 80), titleLine);
    EXPECT_EQ(titleLine.size(), 80u);
    EXPECT_EQ(ReadCell(24, 1).attribute, 0x1E);
  });
  host.After(1.0).Press(CharKey('x')).Then([&] {
    sawMainScreen = true;
    // The title is cut to 58 characters, columns 12 to 69, which leaves the clock at column 71
    // free.
    EXPECT_EQ(RowText(2, 12, 58), titleLine.substr(0, 58));
    EXPECT_EQ(RowText(5, 3, 5), "cvccv");
    EXPECT_EQ(ReadCell(5, 3).attribute, HighlightColour);
    EXPECT_EQ(RowText(7, 2, 6), "cvccv ");
  });
  // The script runs out without a quit, so there is no exit status to return. A status here would
  // mean that the program had ended by itself.
  EXPECT_EQ(RunScripted(host), std::nullopt);
  EXPECT_TRUE(sawGreeting);
  EXPECT_TRUE(sawMainScreen);
}

TEST(MainScreen, RightThenEnterMovesTheHighlightShowsThePatternAndFillsTheArea) {
  ScriptedHost host;
  PastGreeting(host).Press(RightKey).Press(EnterKey).Then([&] {
    EXPECT_EQ(ReadCell(5, 3).attribute, NormalLabelColour);
    // Labels are five wide with a gap of one, so the first covers columns 3 to 7 and the second 9
    // to 13.
    for (int column = 9; column <= 13; ++column) EXPECT_EQ(ReadCell(5, column).attribute, HighlightColour);
    EXPECT_EQ(RowText(7, 2, 6), "ccvcc ");
    for (int row = 9; row <= 24; ++row) ExpectNamesOnRow(row, 5, 13);
    EXPECT_EQ(ReadCell(9, 2).attribute, 0x5F);
  });
  EXPECT_EQ(RunScripted(host), std::nullopt);
  EXPECT_TRUE(EveryStepReached(host));
}

TEST(MainScreen, ACustomTwoWordPatternGivesTwoCapitalisedWords) {
  ScriptedHost host;
  // Left from the first pattern wraps round to the custom one. There Down adds a vowel slot and Up
  // a consonant slot, so Down, Up, space, Down, Down builds "vc vv".
  PastGreeting(host).Press(LeftKey).Press(DownKey).Press(UpKey).Type(" ").Press(DownKey).Press(DownKey);
  host.Press(EnterKey).Then([&] {
    EXPECT_EQ(RowText(7, 2, 6), "vc vv ");
    const std::string first = RowText(9, 2, 5);
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(first[0]))) << first;
    EXPECT_TRUE(std::islower(static_cast<unsigned char>(first[1]))) << first;
    // The blank in the pattern is copied into the name and starts a new word, so the letter after
    // it is a capital again.
    EXPECT_EQ(first[2], ' ');
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(first[3]))) << first;
    EXPECT_TRUE(std::islower(static_cast<unsigned char>(first[4]))) << first;
    // The pattern is stored as slot codes, 1 for a consonant and 2 for a vowel, with the space
    // kept as it is.
    EXPECT_EQ(std::string(customPattern), std::string("\x02\x01 \x02\x02"));
  });
  EXPECT_EQ(RunScripted(host), std::nullopt);
  EXPECT_TRUE(EveryStepReached(host));
}

TEST(MainScreen, QuitAnsweredNoLeavesRow10CursorAndColoursAsTheyWere) {
  ScriptedHost host;
  std::vector<Cell> before;
  PastGreeting(host).Press(EnterKey).Press(LeftKey).Type("A").Then([&] {
    for (int column = 1; column <= 80; ++column) before.push_back(ReadCell(10, column));
  });
  host.Press(FunctionKey(7)).Then([&] { EXPECT_EQ(RowText(10, 37, 8), "QUIT?   "); });
  // The 'n' answers the question and 'B' goes to the pattern editor. It lands beside the 'A' only
  // if the cursor was put back.
  host.Type("nB").Then([&] {
    for (int column = 1; column <= 80; ++column) ASSERT_EQ(ReadCell(10, column), before[column - 1]) << column;
    // The editor's echo went on where it was, and row 7 keeps its colours.
    EXPECT_EQ(RowText(7, 2, 3), "AB ");
    EXPECT_EQ(ReadCell(7, 3).attribute, 0x5E);
    EXPECT_EQ(ReadCell(7, 4).attribute, 0x57);
  });
  EXPECT_EQ(RunScripted(host), std::nullopt);
  EXPECT_TRUE(EveryStepReached(host));
}

// Yes to the quit question, after Esc on the pattern bar or F7 anywhere,
// writes the settings before the closing screen first shows.
class ConfirmedQuit : public ::testing::TestWithParam<KeyPress> {};

TEST_P(ConfirmedQuit, WritesTheSettingsBeforeTheClosingScreen) {
  // Removes a file left by an earlier test, so that what is read at the closing screen must have
  // been written in this run.
  std::filesystem::remove(SettingsFileName);
  ScriptedHost host;
  bool closingShown = false;
  std::string fileAtClosing;
  // Called for each picture handed to the host. The closing screen is known by "Th" at the start
  // of row 2, and the file is read at its first appearance only, so a later write would not hide a
  // late save.
  host.onPresent = [&](const ScriptedHost& shown) {
    if (closingShown || shown.presented(2, 1).character != 'T' || shown.presented(2, 2).character != 'h') return;
    closingShown = true;
    fileAtClosing = FileBytes(SettingsFileName);
  };
  // Changes the custom pattern first, so the saved file has something in it that differs from the
  // defaults.
  PastGreeting(host).Press(LeftKey).Type("q");
  ConfirmQuit(host, GetParam());
  EXPECT_EQ(RunScripted(host), 0);
  ASSERT_TRUE(closingShown);
  EXPECT_EQ(customPattern, "Q");
  // The globals still hold the run's settings after it ends, so the expected bytes can be built
  // from them here.
  EXPECT_EQ(fileAtClosing, SettingsFileBytes());
}

INSTANTIATE_TEST_SUITE_P(MainScreen, ConfirmedQuit, ::testing::Values(EscKey, FunctionKey(7)),
                         [](const ::testing::TestParamInfo<KeyPress>& info) {
                           return std::string(info.param == EscKey ? "Esc" : "F7");
                         });

TEST(MainScreen, QuitAnsweredYesInTheMiddleOfAFillEndsTheRun) {
  ScriptedHost host;
  // With no vowel in use a fill never ends by itself.
  PastGreeting(host).Then([] {
    for (int k = 1; k <= LetterCapacity; ++k) vowels.inUse[k] = 0;
  });
  // Enter starts the endless fill and F7 comes two seconds into it, so the question has to be
  // asked and answered from inside the fill.
  ConfirmQuit(host.Press(EnterKey).After(2), FunctionKey(7));
  EXPECT_EQ(RunScripted(host), 0);
  // A cell in the middle of the name area, blank again once the screen has been cleared.
  EXPECT_EQ(ReadCell(12, 40), (Cell{32, 7}));
}

TEST(MainScreen, TheClockAndTheKeysGoOnWhileAFillFindsNoLetterInUse) {
  ScriptedHost host;
  std::string clockBefore;
  PastGreeting(host).Then([&] {
    clockBefore = RowText(2, 71, 8);
    for (int k = 1; k <= LetterCapacity; ++k) vowels.inUse[k] = 0;
  });
  host.Press(EnterKey).After(2).Press(RightKey).After(1.5).Then([&] {
    EXPECT_NE(RowText(2, 71, 8), clockBefore);
    // Gives the fill the vowel it is waiting for, so it can finish.
    vowels.inUse[1] = -1;  // as the configure screen would
  });
  host.Then([&] {
    // The arrow pressed during the fill was dropped when the bar started again.
    EXPECT_EQ(patternIndex, 1);
    EXPECT_EQ(ReadCell(5, 3).attribute, HighlightColour);
    // Pattern 1 is cvccv, so column 3 holds the first name's first vowel, and 'a' is the only one
    // in use.
    EXPECT_EQ(RowText(9, 3, 1), "a");
  });
  EXPECT_EQ(RunScripted(host), std::nullopt);
  EXPECT_TRUE(EveryStepReached(host));
}

TEST(MainScreen, F2DoesNothingAndNeverReachesTheEditor) {
  ScriptedHost host;
  std::vector<Cell> before;
  PastGreeting(host).Press(LeftKey).Then([&] {
    // Rows 1 and 2 are left out because the clock on row 2 may tick between the two looks.
    for (int row = 3; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) before.push_back(ReadCell(row, column));
    }
  });
  host.Press(FunctionKey(2)).Press(FunctionKey(2)).Then([&] {
    EXPECT_TRUE(customPattern.empty());
    std::size_t i = 0;
    for (int row = 3; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) ASSERT_EQ(ReadCell(row, column), before[i++]);
    }
  });
  EXPECT_EQ(RunScripted(host), std::nullopt);
  EXPECT_TRUE(EveryStepReached(host));
}

// Seconds since midnight of a clock text "hh:mm:ss".
long ClockSeconds(const std::string& text) {
  // Example: "12:00:05" gives 12 * 3600 + 0 * 60 + 5 = 43205.
  return std::atol(text.substr(0, 2).c_str()) * 3600 + std::atol(text.substr(3, 2).c_str()) * 60 +
         std::atol(text.substr(6, 2).c_str());
}

TEST(MainScreen, TheClockShowsTheTimeOnceASecondAndLeavesCursorAndColoursAlone) {
  // A quarter past the second, so that rounding to whole seconds is steady.
  ScriptedHost host(12LL * 3600 * 1000000 + 250000);
  std::vector<long> shown;
  std::vector<long> actual;
  PastGreeting(host).Press(LeftKey).Type("A");
  for (int i = 0; i < 4; ++i) {
    host.After(1).Then([&] {
      shown.push_back(ClockSeconds(RowText(2, 71, 8)));
      actual.push_back(static_cast<long>(host.TimeOfDay() / 1000000));
      EXPECT_EQ(ReadCell(2, 71).attribute, 0x5B);
    });
  }
  // By now the clock has been redrawn several times. The 'B' still follows the 'A' in the editor's
  // colours, so the redraws put back both cursor and colour.
  host.Type("B").Then([] {
    EXPECT_EQ(RowText(7, 2, 3), "AB ");
    EXPECT_EQ(ReadCell(7, 3).attribute, 0x5E);
    EXPECT_EQ(ReadCell(7, 4).attribute, 0x57);
  });
  EXPECT_EQ(RunScripted(host), std::nullopt);
  ASSERT_EQ(shown.size(), 4u);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // The clock may be up to a second away from the real time, through rounding and the moment of
    // its last tick. Its steps are held to exactly one second below.
    EXPECT_GE(actual[i] - shown[i], -1) << i;
    EXPECT_LE(actual[i] - shown[i], 1) << i;
    if (i > 0) {
      EXPECT_EQ(shown[i] - shown[i - 1], 1) << i;
    }
  }
}

bool IsMonochromeAttribute(int attribute) {
  const int foreground = attribute & 0x0F;
  // The mask 0x07 drops the blink bit, so a blinking 0x8F passes as white on black, while 0x1E
  // fails with foreground 14 on background 1.
  const int background = (attribute >> 4) & 0x07;
  return (foreground == 0 || foreground == 7 || foreground == 15) && (background == 0 || background == 7);
}

TEST(MainScreen, AMonochromeRunUsesOnlyWhiteGreyAndBlack) {
  ScriptedHost host;
  int checks = 0;
  auto checkAll = [&] {
    ++checks;
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        ASSERT_TRUE(IsMonochromeAttribute(ReadCell(row, column).attribute)) << row << "," << column;
      }
    }
  };
  host.After(1.2).Then(checkAll);
  host.After(0.3).Press(CharKey(' ')).Press(RightKey).Press(EnterKey).Press(LeftKey).Press(LeftKey);
  // The wait of 1.1 seconds lets the clock tick at least once, so its redraw is covered by the
  // second check as well.
  host.Type("Q").After(1.1).Then(checkAll);
  EXPECT_EQ(RunScripted(host, "m"), std::nullopt);
  EXPECT_EQ(checks, 2);
  EXPECT_FALSE(host.textModes().back());
}

TEST(MainScreen, AColourlessTerminalGivesMonochromeUnlessCIsGiven) {
  for (const char* commandLine : {"", "c"}) {
    ScriptedHost host;
    host.monochrome = true;
    host.Then([] {});
    RunScripted(host, commandLine);
    // For the empty command line *commandLine is the terminating null, so 0 is expected; "c"
    // overrides the colourless terminal and gives -1.
    EXPECT_EQ(colorDisplay, *commandLine == 'c' ? -1 : 0) << commandLine;
  }
}

}  // namespace

namespace {

// ---- The game seeded ------------------------------------------------------------

// The name area's text after Enter on pattern 1, from a run started at
// startTimeOfDay whose greeting twinkles for greetingSeconds.
std::string FillOfARun(std::optional<double> seed, std::int64_t startTimeOfDay, double greetingSeconds) {
  ScriptedHost host(startTimeOfDay);
  std::string area;
  PastTitleScreen(host).After(greetingSeconds).Press(CharKey(' ')).Press(EnterKey).Then([&] {
    // Each row ends in a newline, which makes it NameAreaWidth + 1 characters long; NamesOfTheArea
    // counts on that stride.
    for (int row = NameAreaTop; row <= NameAreaBottom; ++row) area += RowText(row, NameAreaLeft, NameAreaWidth) + "\n";
  });
  EXPECT_EQ(RunScripted(host, "", seed), std::nullopt);
  EXPECT_TRUE(EveryStepReached(host));
  return area;
}

// The names of a fill of five-letter names, 13 a row, read back one a line.
std::string NamesOfTheArea(const std::string& area) {
  std::string names;
  for (std::size_t row = 0; row * (NameAreaWidth + 1) < area.size(); ++row) {
    // A name and the blank after it take six characters, so name n starts at 6 * n: the third, n =
    // 2, at offset 12.
    for (int n = 0; n < 13; ++n) names += area.substr(row * (NameAreaWidth + 1) + 6 * n, 5) + "\n";
  }
  return names;
}

TEST(SeededGame, TheSameSeedGivesTheSameFillWhateverTheClockAndTheGreetingsLength) {
  const std::int64_t noon = 12LL * 3600 * 1000000;
  const std::string first = FillOfARun(7, noon, 1.5);
  // The second run starts over an hour later and its greeting lasts 4.25 seconds instead of 1.5,
  // so neither the clock nor the numbers the twinkling draws may reach the fill.
  EXPECT_EQ(FillOfARun(7, noon + 3600LL * 1000000 + 1234, 4.25), first);
  EXPECT_NE(FillOfARun(8, noon, 1.5), first);
  // The fill is the generator's first names from the seed, as --names
  // --seed gives them.
  ScriptedHost host;
  AttachConsole(host);
  LoadBuiltInTables();
  LoadDefaultSelection();
  // 208 is the whole area, 16 rows of 13 names. Both sides use pattern 1 and seed 7, so they must
  // agree name for name.
  EXPECT_EQ(NamesOfTheArea(first), LinesOfTheGenerator(patternTable[1].slots, 7, 208, false));
  DetachConsole();
}

TEST(SeededGame, WithoutASeedTheClockSeedsTheGame) {
  const std::int64_t noon = 12LL * 3600 * 1000000;
  // The virtual clock makes two unseeded runs from the same moment alike; starting one second
  // later is enough to change the names.
  EXPECT_EQ(FillOfARun(std::nullopt, noon, 1.5), FillOfARun(std::nullopt, noon, 1.5));
  EXPECT_NE(FillOfARun(std::nullopt, noon, 1.5), FillOfARun(std::nullopt, noon + 1000000, 1.5));
}

}  // namespace

}  // namespace quorblix
