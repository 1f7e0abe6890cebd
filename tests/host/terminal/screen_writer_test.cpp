// The host's own drawing, checked by a small ECMA-48 terminal that reads
// its bytes: whatever the screen before and after, the terminal then shows
// what was wanted, and an update costs only what changed.
#include "host/terminal/screen_writer.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/utf8.h"

namespace quorblix {

namespace {

// What a terminal shows after the bytes: the cursor moves, SGR, erase in
// line and display, erase and repeat characters, no automatic margins. An
// erase fills with the current background where the terminal has bce, else
// with its own. REP repeats only an ASCII character written just before it,
// as tmux does: after any other character, or after another sequence, it
// repeats nothing.
class ModelTerminal {
 public:
  ModelTerminal(int rows, int columns, bool backColourErase = true)
      : rows_(rows),
        columns_(columns),
        backColourErase_(backColourErase),
        cells_(static_cast<std::size_t>(rows * columns)) {}

  void Feed(const std::string& bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
      if (bytes[i] == '\x1b') {
        ASSERT_LT(i + 1, bytes.size());
        ASSERT_EQ(bytes[i + 1], '[') << "only CSI is sent";
        std::size_t end = i + 2;
        while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
        ASSERT_LT(end, bytes.size()) << "a sequence cut off";
        Csi(bytes.substr(i + 2, end - i - 2), bytes[end]);
        i = end + 1;
      } else if (bytes[i] == '\r') {
        column_ = 0;
        last_.reset();
        ++i;
      } else {
        const std::optional<char32_t> c = NextUtf8Character(bytes, i);
        ASSERT_TRUE(c.has_value());
        ASSERT_GE(*c, 0x20u) << "a control character sent";
        Put(*c);
      }
    }
  }

  const CellLook& At(int row, int column) const { return cells_[static_cast<std::size_t>(row * columns_ + column)]; }

 private:
  std::vector<int> Numbers(const std::string& text) {
    std::vector<int> numbers;
    int value = 0;
    bool any = false;
    for (char c : text) {
      if (c == ';') {
        numbers.push_back(any ? value : -1);
        value = 0;
        any = false;
      } else {
        value = value * 10 + (c - '0');
        any = true;
      }
    }
    numbers.push_back(any ? value : -1);
    return numbers;
  }
  int First(const std::vector<int>& n, int fallback) const { return n.empty() || n[0] < 0 ? fallback : n[0]; }

  void Csi(const std::string& parameters, char final) {
    ASSERT_TRUE(parameters.empty() || parameters[0] != '?') << "no private modes from the writer";
    const std::vector<int> n = Numbers(parameters);
    if (final != 'b') last_.reset();
    switch (final) {
      case 'H':
        row_ = First(n, 1) - 1;
        column_ = n.size() > 1 && n[1] > 0 ? n[1] - 1 : 0;
        break;
      case 'C': column_ = std::min(columns_ - 1, column_ + First(n, 1)); break;
      case 'J':
        ASSERT_EQ(First(n, 0), 2);
        for (CellLook& cell : cells_) cell = Blank();
        break;
      case 'K':
        ASSERT_EQ(First(n, 0), 0);
        for (int c = column_; c < columns_; ++c) cells_[Index(row_, c)] = Blank();
        break;
      case 'X':
        for (int c = column_; c < std::min(columns_, column_ + First(n, 1)); ++c) cells_[Index(row_, c)] = Blank();
        break;
      case 'b':
        if (last_ && *last_ < 0x80) {
          const char32_t again = *last_;
          for (int k = 0; k < First(n, 1); ++k) Put(again);
        }
        break;
      case 'm': Sgr(n); break;  // no parameter: -1, a reset
      default: FAIL() << "unexpected CSI final " << final;
    }
  }

  void Sgr(const std::vector<int>& n) {
    for (std::size_t k = 0; k < n.size(); ++k) {
      const int p = n[k] < 0 ? 0 : n[k];
      if (p == 0)
        sgr_ = CellLook{};
      else if (p == 1)
        sgr_.bold = true;
      else if (p == 22)
        sgr_.bold = false;
      else if (p == 7)
        sgr_.reverse = true;
      else if (p == 27)
        sgr_.reverse = false;
      else if (p >= 30 && p <= 37)
        sgr_.foreground = static_cast<std::uint32_t>(p - 30);
      else if (p >= 90 && p <= 97)
        sgr_.foreground = static_cast<std::uint32_t>(p - 82);
      else if (p >= 40 && p <= 47)
        sgr_.background = static_cast<std::uint32_t>(p - 40);
      else if (p >= 100 && p <= 107)
        sgr_.background = static_cast<std::uint32_t>(p - 92);
      else if (p == 39)
        sgr_.foreground = DefaultForeground;
      else if (p == 49)
        sgr_.background = DefaultBackground;
      else if (p == 38 || p == 48) {
        std::uint32_t& target = p == 38 ? sgr_.foreground : sgr_.background;
        if (n[k + 1] == 5) {
          target = static_cast<std::uint32_t>(n[k + 2]);
          k += 2;
        } else {
          target = static_cast<std::uint32_t>(n[k + 2] << 16 | n[k + 3] << 8 | n[k + 4]);
          k += 4;
        }
      } else {
        FAIL() << "unexpected SGR " << p;
      }
    }
  }

  CellLook Blank() const {
    CellLook blank;
    if (!backColourErase_) return blank;
    blank.background = sgr_.background;
    blank.foreground = sgr_.foreground;
    blank.reverse = sgr_.reverse;
    return blank;
  }
  std::size_t Index(int row, int column) const { return static_cast<std::size_t>(row * columns_ + column); }

  void Put(char32_t c) {
    ASSERT_GE(row_, 0);
    ASSERT_LT(row_, rows_);
    CellLook look = sgr_;
    look.glyph = c;
    cells_[Index(row_, column_)] = look;
    last_ = c;
    if (column_ + 1 < columns_) ++column_;  // no automatic margins: the last column stays
  }

  int rows_, columns_;
  bool backColourErase_;
  std::vector<CellLook> cells_;
  CellLook sgr_;
  int row_ = 0;
  int column_ = 0;
  std::optional<char32_t> last_;  // the character REP repeats, if any
};

constexpr int Rows = 25;
constexpr int Columns = 80;

std::vector<CellLook> RandomFrame(std::mt19937& random, TerminalColours colours, const std::vector<CellLook>* base) {
  const char32_t glyphs[] = {U' ', U' ', U' ', U'a', U'b', U'\u2588', U'\u2500', U'\u2502', U'\u00e9', U'\u263a'};
  std::vector<CellLook> frame = base ? *base : std::vector<CellLook>(Rows * Columns);
  std::uniform_int_distribution<int> glyph(0, 9), colour(0, 15), chance(0, 99), background(0, 7);
  const int changed = base ? chance(random) % 4 : 100;  // percent of the cells a later frame changes
  for (CellLook& cell : frame) {
    if (chance(random) >= changed) continue;
    // Runs: the cell before, repeated, now and then.
    if (&cell != frame.data() && chance(random) < 30) {
      cell = *(&cell - 1);
      continue;
    }
    Cell pc{static_cast<std::uint8_t>(0), static_cast<std::uint8_t>(colour(random) | background(random) << 4)};
    cell = LookOfCell(pc, colours);
    cell.glyph = glyphs[glyph(random)];
  }
  return frame;
}

struct WriterCase {
  const char* name;
  TerminalColours colours;
  WriterFeatures features;
};
void PrintTo(const WriterCase& c, std::ostream* out) { *out << c.name; }

class ScreenWriterTable : public testing::TestWithParam<WriterCase> {};

TEST_P(ScreenWriterTable, TheTerminalShowsEveryFrameAsWanted) {
  WriterFeatures features = GetParam().features;
  features.colours = GetParam().colours;
  std::mt19937 random(7);
  ModelTerminal terminal(Rows, Columns, features.backColourErase);
  ScreenWriter writer;
  writer.Start(features, Rows, Columns);
  std::vector<CellLook> frame = RandomFrame(random, features.colours, nullptr);
  for (int step = 0; step < 60; ++step) {
    std::string bytes;
    writer.Update(frame, bytes);
    terminal.Feed(bytes);
    if (HasFatalFailure()) return;
    for (int row = 0; row < Rows; ++row) {
      for (int column = 0; column < Columns; ++column) {
        const CellLook& wanted = frame[static_cast<std::size_t>(row * Columns + column)];
        ASSERT_TRUE(LooksAlike(terminal.At(row, column), wanted)) << "step " << step << " at " << row << "," << column;
      }
    }
    // Nothing changed: nothing sent.
    std::string again;
    writer.Update(frame, again);
    ASSERT_EQ(again, "") << "step " << step;
    if (step == 30) writer.Forget();  // as after a suspend: all drawn again
    frame = RandomFrame(random, features.colours, &frame);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, ScreenWriterTable,
    testing::Values(
        WriterCase{"Xterm256", TerminalColours::Cube256, {TerminalColours::Cube256, true, true, true}},
        WriterCase{"TrueColour", TerminalColours::TrueColour, {TerminalColours::TrueColour, true, true, true}},
        WriterCase{
            "SixteenWithoutEraseOrRepeat", TerminalColours::Sixteen, {TerminalColours::Sixteen, false, false, false}},
        WriterCase{"Eight", TerminalColours::Eight, {TerminalColours::Eight, true, true, false}},
        WriterCase{"Monochrome", TerminalColours::None, {TerminalColours::None, false, false, false}}),
    [](const testing::TestParamInfo<WriterCase>& info) { return std::string(info.param.name); });

// One changed digit of the clock: the position, the digit, and no colour
// when the last thing drawn was the clock itself.
TEST(ScreenWriter, AClockTickIsThePositionAndTheDigit) {
  WriterFeatures features{TerminalColours::Cube256, true, true, true};
  ScreenWriter writer;
  writer.Start(features, Rows, Columns);
  std::vector<CellLook> frame(Rows * Columns, LookOfCell(Cell{' ', 0x50}, features.colours));
  const std::string clock = "12:34:56";
  for (std::size_t k = 0; k < clock.size(); ++k) {
    frame[static_cast<std::size_t>(Columns + 70 + k)] =
        LookOfCell(Cell{static_cast<std::uint8_t>(clock[k]), 0x5E}, features.colours);
  }
  std::string first;
  writer.Update(frame, first);
  frame[Columns + 77] = LookOfCell(Cell{'7', 0x5E}, features.colours);
  std::string tick;
  writer.Update(frame, tick);
  EXPECT_TRUE(tick == "\x1b[2;78H7" || tick == "\r\x1b[77C7") << testing::PrintToString(tick);
  EXPECT_LE(tick.size(), 16u);
  // The cursor is known where the first update left it on another row too.
  frame[static_cast<std::size_t>(Rows * Columns - 1)] = LookOfCell(Cell{'x', 0x50}, features.colours);
  std::string elsewhere;
  writer.Update(frame, elsewhere);
  frame[Columns + 77] = LookOfCell(Cell{'8', 0x5E}, features.colours);
  std::string after;
  writer.Update(frame, after);
  EXPECT_EQ(after, "\x1b[2;78H\x1b[38;5;227m8") << "the colour was changed since";
}

// A writer and the model terminal it draws on.
struct Drawing {
  explicit Drawing(const WriterFeatures& features) : terminal(Rows, Columns, features.backColourErase) {
    writer.Start(features, Rows, Columns);
  }
  // Draws the frame; the bytes it took are in sent.
  void Show(const std::vector<CellLook>& frame) {
    sent.clear();
    writer.Update(frame, sent);
    terminal.Feed(sent);
  }
  ModelTerminal terminal;
  ScreenWriter writer;
  std::string sent;
};

CellLook Look(char32_t glyph, int attribute, TerminalColours colours) {
  CellLook look = LookOfCell(Cell{'x', static_cast<std::uint8_t>(attribute)}, colours);
  look.glyph = glyph;
  return look;
}

std::size_t At(int row, int column) { return static_cast<std::size_t>(row * Columns + column); }

// Repeated only after an ASCII character: a run of line drawing is written
// out, a run of letters repeated.
TEST(ScreenWriter, RepeatsOnlyAsciiCharacters) {
  const WriterFeatures features{TerminalColours::Cube256, true, true, true};
  Drawing drawing(features);
  std::vector<CellLook> frame(Rows * Columns, Look(U' ', 0x17, features.colours));
  frame[At(0, 0)] = Look(U'\u250c', 0x17, features.colours);
  for (int column = 1; column < Columns - 1; ++column) frame[At(0, column)] = Look(U'\u2500', 0x17, features.colours);
  frame[At(0, Columns - 1)] = Look(U'\u2510', 0x17, features.colours);
  for (int column = 0; column < 40; ++column) frame[At(1, column)] = Look(U'x', 0x17, features.colours);
  drawing.Show(frame);
  for (int column = 0; column < Columns; ++column) {
    EXPECT_EQ(drawing.terminal.At(0, column).glyph, frame[At(0, column)].glyph) << "column " << column;
  }
  EXPECT_NE(drawing.sent.find("x\x1b[39b"), std::string::npos) << testing::PrintToString(drawing.sent);
}

// Blanks from the row's start to one cell before its end, the last cell
// kept or changed: no erase to the end of the row takes that cell too.
TEST(ScreenWriter, BlanksThatStopOneCellShortOfTheRowsEndLeaveTheLastCell) {
  const WriterFeatures terminals[] = {{TerminalColours::Cube256, true, true, true},
                                      {TerminalColours::None, false, false, false}};
  for (const WriterFeatures& features : terminals) {
    for (const char32_t last : {U'x', U'y'}) {
      Drawing drawing(features);
      std::vector<CellLook> frame(Rows * Columns, Look(U' ', 0x07, features.colours));
      for (int column = 0; column < Columns; ++column) frame[At(3, column)] = Look(U'x', 0x07, features.colours);
      drawing.Show(frame);
      for (int column = 0; column < Columns - 1; ++column) frame[At(3, column)] = Look(U' ', 0x07, features.colours);
      frame[At(3, Columns - 1)] = Look(last, 0x07, features.colours);
      drawing.Show(frame);
      for (int column = 0; column < Columns; ++column) {
        EXPECT_TRUE(LooksAlike(drawing.terminal.At(3, column), frame[At(3, column)]))
            << "colours " << static_cast<int>(features.colours) << ", last " << static_cast<char>(last) << ", column "
            << column;
      }
    }
  }
}

// With ECH, blanks then exactly one changed cell: the erase, a move past the
// blanks, and the cell where it belongs.
TEST(ScreenWriter, ErasedBlanksThenOneChangedCellDrawThatCellInItsPlace) {
  const WriterFeatures features{TerminalColours::Cube256, true, true, true};
  Drawing drawing(features);
  std::vector<CellLook> frame(Rows * Columns, Look(U'x', 0x17, features.colours));
  drawing.Show(frame);
  for (int column = 10; column < 30; ++column) frame[At(4, column)] = Look(U' ', 0x17, features.colours);
  frame[At(4, 30)] = Look(U'y', 0x17, features.colours);
  drawing.Show(frame);
  EXPECT_NE(drawing.sent.find("\x1b[20X"), std::string::npos) << testing::PrintToString(drawing.sent);
  for (int column = 0; column < Columns; ++column) {
    EXPECT_TRUE(LooksAlike(drawing.terminal.At(4, column), frame[At(4, column)])) << "column " << column;
  }
}

// Without bce an erase shows the terminal's own background: blanks on a
// coloured one are written, at the row's end and within it.
TEST(ScreenWriter, WithoutBceBlanksOnAColouredBackgroundShowThatColour) {
  const WriterFeatures features{TerminalColours::Sixteen, false, true, true};
  Drawing drawing(features);
  std::vector<CellLook> frame(Rows * Columns, Look(U'x', 0x07, features.colours));
  drawing.Show(frame);
  for (int column = 5; column < 25; ++column) frame[At(6, column)] = Look(U' ', 0x17, features.colours);
  for (int column = 40; column < Columns; ++column) frame[At(6, column)] = Look(U' ', 0x17, features.colours);
  drawing.Show(frame);
  for (int column = 0; column < Columns; ++column) {
    EXPECT_EQ(drawing.terminal.At(6, column).background, frame[At(6, column)].background) << "column " << column;
  }
}

// On 8 colours a bright foreground is bold, and without colours bold is the
// bright one: a full block that turns bright, or dark again, is redrawn.
TEST(ScreenWriter, AFullBlockBetweenDarkAndBrightIsRedrawn) {
  const WriterFeatures terminals[] = {{TerminalColours::Eight, true, true, false},
                                      {TerminalColours::None, false, false, false}};
  for (const WriterFeatures& features : terminals) {
    Drawing drawing(features);
    std::vector<CellLook> frame(Rows * Columns, Look(U' ', 0x07, features.colours));
    for (const int attribute : {0x01, 0x09, 0x01, 0x07, 0x0F, 0x07}) {
      frame[At(7, 20)] = Look(FullBlock, attribute, features.colours);
      drawing.Show(frame);
      const CellLook& shown = drawing.terminal.At(7, 20);
      EXPECT_EQ(shown.glyph, FullBlock);
      EXPECT_EQ(shown.bold, attribute >= 8)
          << "colours " << static_cast<int>(features.colours) << ", attribute " << attribute;
      EXPECT_EQ(shown.foreground, frame[At(7, 20)].foreground);
    }
  }
}

}  // namespace

}  // namespace quorblix
