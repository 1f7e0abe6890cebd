#include "host/terminal/cell_look.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

namespace {

// Curses numbers the colours black, red, green, yellow, blue, magenta, cyan,
// white; the PC black, blue, green, cyan, red, magenta, brown, light grey.
constexpr short CursesOfPc[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

Cell Letter(int foreground, int background) {
  return Cell{'A', static_cast<std::uint8_t>(foreground | background << 4)};
}

struct Depth {
  const char* name;
  TerminalColours colours;
};
void PrintTo(const Depth& depth, std::ostream* out) { *out << depth.name; }

class CellColours : public testing::TestWithParam<Depth> {};

TEST_P(CellColours, EveryForegroundArrivesAsItsOwn) {
  const TerminalColours colours = GetParam().colours;
  std::set<std::pair<short, bool>> seen;
  for (int foreground = 0; foreground < 16; ++foreground) {
    const CellLook look = LookOfCell(Letter(foreground, 1), colours);
    SCOPED_TRACE("PC foreground " + std::to_string(foreground));
    EXPECT_EQ(look.bold, colours != TerminalColours::Sixteen && foreground >= 8);
    EXPECT_FALSE(look.blink);
    switch (colours) {
      case TerminalColours::Sixteen: EXPECT_EQ(look.foreground, CursesOfPc[foreground]); break;
      case TerminalColours::Eight: EXPECT_EQ(look.foreground, CursesOfPc[foreground & 7]); break;
      case TerminalColours::None: break;
    }
    seen.insert({look.foreground, look.bold});
  }
  EXPECT_EQ(seen.size(), colours == TerminalColours::None ? 2u : 16u);
}

TEST_P(CellColours, EveryBackgroundArrivesAsItsOwn) {
  const TerminalColours colours = GetParam().colours;
  for (int background = 0; background < 8; ++background) {
    const CellLook look = LookOfCell(Letter(15, background), colours);
    SCOPED_TRACE("PC background " + std::to_string(background));
    if (colours == TerminalColours::None) {
      // Green, cyan, brown and light grey are the light ones, shown reversed.
      EXPECT_EQ(look.reverse, background == 2 || background == 3 || background == 6 || background == 7);
    } else {
      EXPECT_EQ(look.background, CursesOfPc[background]);
      EXPECT_FALSE(look.reverse);
    }
  }
}

TEST_P(CellColours, BlinkIsBlink) {
  EXPECT_TRUE(LookOfCell(Cell{'A', 0x8E}, GetParam().colours).blink);
}

INSTANTIATE_TEST_SUITE_P(Terminals, CellColours,
                         testing::Values(Depth{"SixteenColours", TerminalColours::Sixteen},
                                         Depth{"EightColours", TerminalColours::Eight},
                                         Depth{"Monochrome", TerminalColours::None}),
                         [](const testing::TestParamInfo<Depth>& info) { return std::string(info.param.name); });

TEST(CellLook, GlyphIsTheCodePage437One) {
  EXPECT_EQ(LookOfCell(Cell{0x10, 7}, TerminalColours::Sixteen).glyph, U'►');
  // Monochrome shows a foreground equal to the background as nothing.
  EXPECT_EQ(LookOfCell(Cell{'A', 0x77}, TerminalColours::None).glyph, U' ');
}

struct SameLookCase {
  const char* name;
  Cell before;
  Cell after;
  bool sameInColour;
  bool sameInMonochrome;
};
void PrintTo(const SameLookCase& c, std::ostream* out) { *out << c.name; }

class ChangesThatShowNothing : public testing::TestWithParam<SameLookCase> {};

TEST_P(ChangesThatShowNothing, LookTheSame) {
  const SameLookCase& c = GetParam();
  for (TerminalColours colours : {TerminalColours::Sixteen, TerminalColours::Eight}) {
    EXPECT_EQ(ShowsTheSame(c.before, c.after, colours), c.sameInColour);
  }
  EXPECT_EQ(ShowsTheSame(c.before, c.after, TerminalColours::None), c.sameInMonochrome);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, ChangesThatShowNothing,
    testing::Values(SameLookCase{"ForegroundOfASpace", Cell{32, 0x1E}, Cell{32, 0x1C}, true, true},
                    SameLookCase{"ForegroundOfNul", Cell{0, 0x07}, Cell{0, 0x0F}, true, true},
                    SameLookCase{"ForegroundOf255", Cell{255, 0x21}, Cell{255, 0x2F}, true, true},
                    SameLookCase{"BackgroundOfASpace", Cell{32, 0x17}, Cell{32, 0x27}, false, false},
                    SameLookCase{"BlinkingSpace", Cell{32, 0x87}, Cell{32, 0x8E}, false, false},
                    SameLookCase{"BackgroundUnderAFullBlock", Cell{219, 0x1E}, Cell{219, 0x7E}, true, false},
                    SameLookCase{"ForegroundOfAFullBlock", Cell{219, 0x1E}, Cell{219, 0x1C}, false, true},
                    SameLookCase{"BlinkingFullBlock", Cell{219, 0x9E}, Cell{219, 0xFE}, false, false},
                    SameLookCase{"ForegroundOfALetter", Cell{'A', 0x01}, Cell{'A', 0x04}, false, true},
                    SameLookCase{"AnotherLetter", Cell{'A', 0x07}, Cell{'B', 0x07}, false, false}),
    [](const testing::TestParamInfo<SameLookCase>& info) { return std::string(info.param.name); });

}  // namespace
