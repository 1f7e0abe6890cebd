// Taps on the screen as key presses: the table of what a tap on each place
// means, then whole runs in which each screen says what it waits for.
#include "names/screen_taps.h"

#include <gtest/gtest.h>

#include <vector>

#include "names/letter_sets.h"
#include "platform/shipped_files.h"
#include "program_fixture.h"
#include "side_screen_fixture.h"

namespace quorblix {

namespace {

// n must not be negative, as the cast would turn it into a huge count.
std::vector<KeyPress> Times(int n, KeyPress key) { return std::vector<KeyPress>(static_cast<std::size_t>(n), key); }

// One tap and the keys it should give, in the order they are pressed. selected is the highlighted
// bar entry from 1 to 9; an empty list means that the tap does nothing.
struct TapCase {
  int row;
  int column;
  Awaiting awaiting;
  int selected;
  std::vector<KeyPress> keys;
};

// A tap on a label takes the shorter way round the nine entries. From entry 1, entry 5 is four
// steps right, while entry 6 would be five, so it is reached by four steps left. Nine is odd, so
// two ways are never equally long. The highlighted label, the gaps between labels and the rows
// above and below give no keys.
TEST(ScreenTaps, EachPlaceOfTheScreenStandsForItsKeysOrNone) {
  // The pattern table is global and another test here changes entry 2, so each test that reads it
  // directly loads it afresh.
  ResetProgramState();
  LoadBuiltInTables();
  const KeyPress any = TapAnyKey;
  // The bar's labels: 3-7, 9-13, 15-18, 20-25, 27-32, 34-41, 43-47, 49-56, 60-65.
  const std::vector<TapCase> cases = {
      {1, 1, Awaiting::AnyKey, 1, {any}},
      {25, 80, Awaiting::AnyKey, 1, {any}},
      {5, 9, Awaiting::AnyKey, 1, {any}},
      {0, 10, Awaiting::AnyKey, 1, {}},
      {26, 10, Awaiting::AnyKey, 1, {}},
      {10, 81, Awaiting::AnyKey, 1, {}},
      {5, 3, Awaiting::PatternBar, 1, {}},
      {5, 9, Awaiting::PatternBar, 1, {RightKey}},
      {5, 13, Awaiting::PatternBar, 1, {RightKey}},
      {5, 14, Awaiting::PatternBar, 1, {}},
      {5, 2, Awaiting::PatternBar, 1, {}},
      {5, 27, Awaiting::PatternBar, 1, Times(4, RightKey)},
      {5, 34, Awaiting::PatternBar, 1, Times(4, LeftKey)},
      {5, 60, Awaiting::PatternBar, 1, {LeftKey}},
      {5, 65, Awaiting::PatternBar, 1, {LeftKey}},
      {5, 66, Awaiting::PatternBar, 1, {}},
      {5, 3, Awaiting::PatternBar, 9, {RightKey}},
      {5, 15, Awaiting::PatternBar, 7, Times(4, LeftKey)},
      {5, 49, Awaiting::PatternBar, 2, Times(3, LeftKey)},
      {5, 43, Awaiting::PatternBar, 8, {LeftKey}},
      {4, 9, Awaiting::PatternBar, 1, {}},
      {6, 9, Awaiting::PatternBar, 1, {}},
      {7, 2, Awaiting::PatternBar, 9, {}},
      {12, 40, Awaiting::PatternBar, 1, {}},
      {5, 9, Awaiting::PatternBar, 0, {}},
      {5, 9, Awaiting::Nothing, 1, {}},
      {1, 1, Awaiting::Nothing, 1, {}},
  };
  for (const TapCase& c : cases) {
    EXPECT_EQ(KeysForTap(c.row, c.column, c.awaiting, c.selected, patternTable), c.keys)
        << "row " << c.row << ", column " << c.column << ", selected " << c.selected << ", awaiting "
        << static_cast<int>(c.awaiting);
  }
}

TEST(ScreenTaps, ALabelIsAsWideAsThePatternItShows) {
  ResetProgramState();
  LoadBuiltInTables();
  // Entry 2 starts in column 9, so eight characters reach column 16 and overlap entry 3, which
  // starts in column 15. The single Right shows that entry 2 gets the tap; entry 3 would need two.
  patternTable[2].slots = "CVCCVCCV";  // a pattern as a settings file may give it, wider than the built-in
  EXPECT_EQ(KeysForTap(5, 16, Awaiting::PatternBar, 1, patternTable), std::vector<KeyPress>{RightKey});
  // Now the label covers only columns 9 and 10, so column 11 no longer belongs to it.
  patternTable[2].slots = "CV";
  EXPECT_EQ(KeysForTap(5, 11, Awaiting::PatternBar, 1, patternTable), std::vector<KeyPress>{});
}

// A tap at the next moment the program waits for a key: what it stood for is
// recorded, and pressed.
ScriptedHost& Tap(ScriptedHost& host, int row, int column, std::vector<std::vector<KeyPress>>& taps) {
  // The keys are worked out when the step runs, from what the program awaits at that moment, not
  // when the script is written. host and taps are held by reference and must outlive the run. A
  // tap that gives no keys is still recorded, as an empty list.
  return host.Then([&host, &taps, row, column] {
    taps.push_back(KeysForTapNow(row, column));
    for (const KeyPress key : taps.back()) host.PressNow(key);
  });
}

TEST(ScreenTaps, TapsAlonePassTheTitleAndTheGreetingAndMoveAlongTheBar) {
  ScriptedHost host;
  std::vector<std::vector<KeyPress>> taps;
  // The title and the greeting each take a tap anywhere as their key. Later taps depend on the
  // entry reached before them: 1 to 5 is four Rights, 5 to 9 four more, and 9 to 1 a single Right
  // round the end.
  Tap(host.After(1.5), 12, 40, taps);
  Tap(host.After(1.5), 1, 1, taps);
  Tap(host, 5, 29, taps);
  host.Then([] {
    EXPECT_EQ(patternIndex, 5);
    EXPECT_EQ(ReadCell(5, 27).attribute, 0x71);
    EXPECT_EQ(ReadCell(5, 3).attribute, 0x5E);
  });
  Tap(host, 12, 40, taps);
  Tap(host, 5, 62, taps);
  host.Then([] { EXPECT_EQ(patternIndex, 9); });
  Tap(host, 5, 3, taps);
  host.Then([] { EXPECT_EQ(patternIndex, 1); });
  // Nothing in this script quits the program, so there is no exit code to return.
  EXPECT_EQ(RunScripted(host), std::nullopt);
  const std::vector<std::vector<KeyPress>> expected = {{TapAnyKey}, {TapAnyKey},        Times(4, RightKey),
                                                       {},          Times(4, RightKey), {RightKey}};
  EXPECT_EQ(taps, expected);
}

// A key that puts a window or question over the bar, and the key that takes it away again without
// quitting: Esc for the windows, n for the questions.
struct WindowCase {
  KeyPress opener;
  KeyPress closer;
};

class TapUnderAWindow : public ::testing::TestWithParam<WindowCase> {};

// Nothing a tap gives reaches a window or question over the bar; once it has
// gone the bar takes taps again.
TEST_P(TapUnderAWindow, GivesNothingUntilTheWindowHasGone) {
  WriteFileBytes("quorblix.doc", "the text\r\n");
  SetShippedFileDirectories({});
  ScriptedHost host;
  std::vector<std::vector<KeyPress>> taps;
  PastGreeting(host).Press(GetParam().opener);
  // This place would mean entry 2 to the bar, and the next one would count as a key on a screen
  // that takes any key. Neither may give anything here.
  Tap(host, 5, 9, taps);
  Tap(host, 1, 1, taps);
  host.Press(GetParam().closer);
  // The same place as the first tap now gives one Right, from entry 1 to entry 2.
  Tap(host, 5, 9, taps);
  host.Then([] { EXPECT_EQ(patternIndex, 2); });
  EXPECT_EQ(RunScripted(host), std::nullopt);
  const std::vector<std::vector<KeyPress>> expected = {{}, {}, {RightKey}};
  EXPECT_EQ(taps, expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(ScreenTaps, TapUnderAWindow,
                         ::testing::Values(
                             WindowCase{FunctionKey(4), EscKey},
                             WindowCase{FunctionKey(5), EscKey},
                             WindowCase{FunctionKey(9), EscKey},
                             WindowCase{FunctionKey(10), EscKey},
                             WindowCase{FunctionKey(7), CharKey('n')},
                             WindowCase{EscKey, CharKey('n')}));
// clang-format on

TEST(ScreenTaps, TheFillTakesNoTapAndTheClosingScreenTakesOneAsItsKey) {
  ScriptedHost host;
  std::vector<std::vector<KeyPress>> taps;
  // The fill's first look at the keys comes while it draws.
  PastGreeting(host).Press(EnterKey);
  // Taps while drawing is under way, not at a wait for a key. A character in row 9, column 2,
  // where the first name starts, shows that the fill has begun, and the check for an empty list
  // keeps this to one tap. Column 9 of row 5 would give a Right if the bar were waiting.
  host.onPresent = [&taps](const ScriptedHost&) {
    if (taps.empty() && awaiting == Awaiting::Nothing && ReadCell(9, 2).character != ' ') {
      taps.push_back(KeysForTapNow(5, 9));
    }
  };
  // F7 and y quit the program, which leads to the closing screen; the tap that follows is the key
  // it waits for, and the run then ends with exit code 0.
  host.After(2).Press(FunctionKey(7)).Press(CharKey('y'));
  Tap(host.After(1.5), 12, 40, taps);
  EXPECT_EQ(RunScripted(host), 0);
  const std::vector<std::vector<KeyPress>> expected = {{}, {TapAnyKey}};
  EXPECT_EQ(taps, expected);
}

}  // namespace

}  // namespace quorblix
