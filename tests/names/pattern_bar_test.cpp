/*
 * Drives the pattern bar with scripted key presses and checks what it leaves in the screen cells
 * and in the program state. A case starts from a fresh host, console and default tables, sets the
 * stored index or custom pattern it needs, then queues keys and runs the bar until Enter or a
 * confirmed Esc makes it return. The state is global and outlives a run, so tests that loop over
 * cases call Start before each one. Arrow keys reach the bar through key events that set shared
 * arrow variables, so the fixture installs those handlers itself.
 */
#include "names/pattern_bar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/scripted/scripted_host.h"
#include "names/letter_sets.h"
#include "screen/console.h"
#include "screen_text.h"
#include "state/program_state.h"

namespace quorblix {

namespace {

// Matches none of the colours expected of the bar, so a cell that still equals it was left alone
// and a stray write shows.
constexpr Cell MarkerCell{'#', 0x12};

// Leaves the arrow variables as a key event would: the flag is -1 when set, and the direction is
// one step along one axis, such as (-1, 0) for Up.
void SetArrow(std::int16_t vertical, std::int16_t horizontal) {
  arrowPressed = -1;
  arrowVertical = vertical;
  arrowHorizontal = horizontal;
}

std::vector<KeyPress> Typed(std::string_view text) {
  std::vector<KeyPress> keys;
  for (const char c : text) keys.push_back(CharKey(static_cast<unsigned char>(c)));
  return keys;
}

// Takes the left side by value, so a chain of typed text and special keys grows one temporary list
// and leaves named operands unchanged.
std::vector<KeyPress> operator+(std::vector<KeyPress> a, const std::vector<KeyPress>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class PatternBarTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(); }

  // A fresh host and console with the default tables; rows 6 to 8 marked.
  void Start() {
    // Replacing the host drops any script left from the case before. It has to come before
    // AttachConsole, so that the console is attached to the fresh host.
    host = ScriptedHost();
    AttachConsole(host);
    LoadBuiltInTables();
    LoadDefaultSelection();
    OnKey(UpEvent, [] { SetArrow(-1, 0); });
    OnKey(LeftEvent, [] { SetArrow(0, -1); });
    OnKey(RightEvent, [] { SetArrow(0, 1); });
    OnKey(DownEvent, [] { SetArrow(1, 0); });
    // Counts on the four arrow events having consecutive numbers, with Up first and Down last.
    for (int key = UpEvent; key <= DownEvent; ++key) SetKeyEvent(key, EventOn);
    for (int row = 6; row <= 8; ++row) {
      for (int column = 1; column <= ScreenColumns; ++column)
        PutCell(row, column, MarkerCell.character, MarkerCell.attribute);
    }
  }

  // Presses the keys, then Enter, and runs the bar until it returns.
  void Run(const std::vector<KeyPress>& keys) {
    // The whole script is queued before the bar starts. Enter comes last because the bar would
    // otherwise go on waiting for keys.
    for (const KeyPress& key : keys) host.Press(key);
    host.Press(EnterKey);
    RunPatternBar();
  }

  // Row 7 holds shown in the pattern colours, blanks to column 79, and
  // nothing beyond.
  void ExpectPatternRow(const std::string& shown, int textAttribute = 0x5E, int restAttribute = 0x57) {
    EXPECT_EQ(RowText(7, 2, static_cast<int>(shown.size())), shown);
    // The text starts in column 2, so six characters fill columns 2 to 7, and columns 8 to 79 must
    // be blanks in the other colour.
    for (int column = 2; column <= 79; ++column) {
      const bool text = column < 2 + static_cast<int>(shown.size());
      EXPECT_EQ(ReadCell(7, column).attribute, text ? textAttribute : restAttribute) << "column " << column;
      if (!text) {
        EXPECT_EQ(ReadCell(7, column).character, ' ') << "column " << column;
      }
    }
    EXPECT_EQ(ReadCell(7, 1), MarkerCell);
    EXPECT_EQ(ReadCell(7, 80), MarkerCell);
    for (int column = 1; column <= ScreenColumns; ++column) EXPECT_EQ(ReadCell(8, column), MarkerCell);
  }

  // Takes the column from the table but the text from the caller, and checks only the label's own
  // cells, not the gaps around it.
  static void ExpectLabel(int entry, const std::string& label, int attribute) {
    const int column = patternTable[entry].barColumn;
    EXPECT_EQ(RowText(5, column, static_cast<int>(label.size())), label) << "entry " << entry;
    for (int i = 0; i < static_cast<int>(label.size()); ++i) {
      EXPECT_EQ(ReadCell(5, column + i).attribute, attribute) << "entry " << entry << " cell " << i;
    }
  }

  ScriptedHost host;
};

// Indexed like patternTable, from 1, so entry 0 is only a filler. The last entry shows a word on
// the bar in place of its pattern.
const char* const Labels[] = {"",       "cvccv",    "ccvcc", "vcvc",     "cvvcvc",
                              "cvvcvv", "vcvccvcv", "vcvvc", "cvvccvvc", "Custom"};

struct MoveCase {
  std::int16_t start;
  KeyPress key;
  std::int16_t end;
};

TEST_F(PatternBarTest, LeftAndRightMoveTheHighlightAndWrapAround) {
  // clang-format off
  const MoveCase cases[] = {
      {1, LeftKey, 9},
      {9, RightKey, 1},
      {4, RightKey, 5},
      {4, LeftKey, 3},
  };
  // clang-format on
  for (const MoveCase& c : cases) {
    Start();
    // Gives entry 9 a pattern of its own, so that landing there can be told from landing on a
    // built-in entry, and leaving it can be seen to keep the text.
    customPattern = "AB";
    patternIndex = c.start;
    Run({c.key});
    SCOPED_TRACE(c.start);
    EXPECT_EQ(patternIndex, c.end);
    EXPECT_EQ(quitRequested, 0);
    EXPECT_EQ(currentPattern, c.end == 9 ? "AB" : patternTable[c.end].slots);
    EXPECT_EQ(customPattern, "AB");
    ExpectLabel(c.start, Labels[c.start], 0x5E);
    ExpectLabel(c.end, Labels[c.end], 0x71);
    ExpectPatternRow(c.end == 9 ? "AB" : Labels[c.end]);
  }
}

TEST_F(PatternBarTest, UpDownAndTypingOnBuiltInEntriesOnlyRehighlight) {
  patternIndex = 4;
  // The same keys would add slots or letters, or delete, on the custom entry; here customPattern
  // must stay empty.
  Run({UpKey, DownKey, CharKey('x'), CharKey(1), BackspaceKey});
  EXPECT_EQ(patternIndex, 4);
  EXPECT_EQ(customPattern, "");
  EXPECT_EQ(currentPattern, patternTable[4].slots);
  ExpectLabel(4, "cvvcvc", 0x71);
  ExpectPatternRow("cvvcvc");
}

TEST_F(PatternBarTest, ArrowPressedBeforeTheBarStartsIsDropped) {
  // Were this press still pending when the bar starts, the highlight would move on to entry 2.
  SetArrow(0, 1);
  Run({});
  EXPECT_EQ(patternIndex, 1);
  EXPECT_EQ(arrowPressed, 0);
  ExpectLabel(1, "cvccv", 0x71);
}

// custom is the text as stored and current the pattern handed on for use; they differ only where
// trailing spaces are trimmed.
struct EditCase {
  const char* name;
  std::vector<KeyPress> keys;
  std::string custom;
  std::string current;
};

TEST_F(PatternBarTest, EditsTheCustomPattern) {
  const std::string x76(76, 'x'), X76(76, 'X');
  // An extended key is stored as two characters, a zero and its code, so it fits at 76 (making 78)
  // but not at 77. Those strings are built with an explicit length because a plain literal would
  // end at the zero. In the Backspace case the first press finds nothing to delete, then "abc"
  // becomes "ab", "abd" and at last "a", stored in upper case.
  const EditCase cases[] = {
      {"slots by Up and Down", {UpKey, DownKey, UpKey}, "\x01\x02\x01", "\x01\x02\x01"},
      {"slots by Ctrl+A and Ctrl+B", Typed("\x01\x02\x02"), "\x01\x02\x02", "\x01\x02\x02"},
      {"typed C and V are literals", Typed("cV"), "CV", "CV"},
      {"a to z upper-cased only", Typed("a\x82z1"), "A\x82Z1", "A\x82Z1"},
      {"no leading space", Typed(" a b"), "A B", "A B"},
      {"Backspace", Typed("\babc\bd\b\b"), "A", "A"},
      {"Ctrl+Z refused", Typed("a\x1a") + std::vector{ExtendedKey(26)} + Typed("b"), "AB", "AB"},
      {"trailing spaces trimmed from the current pattern", Typed("ab  "), "AB  ", "AB"},
      {"78 characters at most", Typed(std::string(80, 'x')) + std::vector{UpKey, DownKey, CharKey(2)},
       std::string(78, 'X'), std::string(78, 'X')},
      {"extended key at 76", Typed(x76) + std::vector{HomeKey}, X76 + std::string("\0G", 2),
       X76 + std::string("\0G", 2)},
      {"extended key at 77 refused", Typed(x76 + "x") + std::vector{HomeKey}, X76 + "X", X76 + "X"},
  };
  for (const EditCase& c : cases) {
    Start();
    patternIndex = CustomPatternIndex;
    Run(c.keys);
    SCOPED_TRACE(c.name);
    EXPECT_EQ(patternIndex, CustomPatternIndex);
    EXPECT_EQ(customPattern, c.custom);
    EXPECT_EQ(currentPattern, c.current);
    std::string shown = c.current;
    // Slots show as lower-case c and v, which keeps them apart from typed letters, since those are
    // stored in upper case.
    for (char& ch : shown) ch = ch == ConsonantSlot ? 'c' : ch == VowelSlot ? 'v' : ch;
    ExpectPatternRow(shown);
    EXPECT_EQ(CursorRow(), 7);
    // The cursor follows the trimmed text: "AB  " leaves it in column 4, and a full 78 characters
    // put it in column 80.
    EXPECT_EQ(CursorColumn(), 2 + static_cast<int>(c.current.size()));
  }
}

// The echo of each key fills the gap until the next pass redraws the row.
TEST_F(PatternBarTest, TypedKeysAreEchoedAtOnce) {
  patternIndex = CustomPatternIndex;
  host.Type("ab").Press(UpKey);
  // Runs before Enter is pressed, so it sees the echo while the bar is still editing. Up shows as
  // c although \x01 is what gets stored.
  host.Then([] {
    EXPECT_EQ(ReadCell(7, 2).character, 'A');
    EXPECT_EQ(ReadCell(7, 3).character, 'B');
    EXPECT_EQ(ReadCell(7, 4).character, 'c');
  });
  host.Press(EnterKey);
  RunPatternBar();
  EXPECT_EQ(customPattern, "AB\x01");
}

TEST_F(PatternBarTest, ColoursFollowTheDisplay) {
  struct ColourCase {
    std::int16_t display;
    int highlighted, normal, text, rest;
  };
  // clang-format off
  const ColourCase cases[] = {
      {-1, 0x71, 0x5E, 0x5E, 0x57},
      {0, 0x70, 0x0F, 0x70, 0x70},
  };
  // clang-format on
  for (const ColourCase& c : cases) {
    Start();
    colorDisplay = c.display;
    // One step from entry 1 to entry 2 shows both label colours in a single run.
    Run({RightKey});
    SCOPED_TRACE(c.display);
    ExpectLabel(1, "cvccv", c.normal);
    ExpectLabel(2, "ccvcc", c.highlighted);
    ExpectPatternRow("ccvcc", c.text, c.rest);
  }
}

TEST_F(PatternBarTest, StoredIndexOutsideTheTableStartsOnEntryOne) {
  // Valid entries are 1 to 9, so 0 and 10 are the nearest values on either side.
  for (const std::int16_t stored : {std::int16_t{0}, std::int16_t{10}, std::int16_t{-1}, std::int16_t{300}}) {
    Start();
    patternIndex = stored;
    Run({});
    SCOPED_TRACE(stored);
    EXPECT_EQ(patternIndex, 1);
    EXPECT_EQ(currentPattern, patternTable[1].slots);
    ExpectLabel(1, "cvccv", 0x71);
  }
}

// Custom patterns longer than the row come only from a hand-edited settings file.
TEST_F(PatternBarTest, OverlongCustomPatternShowsItsFirst78Characters) {
  patternIndex = CustomPatternIndex;
  customPattern = std::string(100, 'A');
  // Backspace still works past the limit and leaves 99 characters; the letter and the slot are
  // then refused because the pattern is still longer than 78.
  Run({BackspaceKey, CharKey('b'), UpKey});
  EXPECT_EQ(customPattern, std::string(99, 'A'));
  ExpectPatternRow(std::string(78, 'A'));
}

TEST_F(PatternBarTest, TrimmingAnOverlongPatternErasesOnlyShownBlanks) {
  patternIndex = CustomPatternIndex;
  // The letters fill columns 2 to 71 and the spaces would run on to column 91, so erasing all of
  // them would overwrite the marker in column 80. The stored text keeps its 90 characters.
  customPattern = std::string(70, 'A') + std::string(20, ' ');
  Run({});
  EXPECT_EQ(currentPattern, std::string(70, 'A'));
  EXPECT_EQ(customPattern.size(), 90u);
  ExpectPatternRow(std::string(70, 'A'));
}

TEST_F(PatternBarTest, EscAnsweredNoGoesBackToTheBar) {
  patternIndex = CustomPatternIndex;
  customPattern = "AB";
  host.Press(EscKey).After(0.5).Press(CharKey('n'));
  // The Enter that Run adds comes after the answer, so it reaches the bar and ends it normally.
  Run({});
  EXPECT_EQ(quitRequested, 0);
  EXPECT_EQ(patternIndex, CustomPatternIndex);
  EXPECT_EQ(customPattern, "AB");
  ExpectPatternRow("AB");
}

TEST_F(PatternBarTest, EscAnsweredYesReturnsWithoutTrimming) {
  patternIndex = CustomPatternIndex;
  customPattern = "AB ";
  host.Type("c").Press(EscKey).After(0.5).Press(CharKey('y'));
  // Called directly, without Run's closing Enter, because the confirmed Esc already makes the bar
  // return.
  RunPatternBar();
  EXPECT_EQ(quitRequested, -1);
  EXPECT_EQ(customPattern, "AB C");
  EXPECT_EQ(currentPattern, "AB C");
}

}  // namespace

}  // namespace quorblix
