/*
 * Checks how a PC text cell, a character with an attribute byte, turns into what a terminal shows
 * at each colour depth. The parameterised tests send foregrounds, backgrounds, blink and border
 * through the mapping and compare the result with the PC palette or the terminal's own numbering.
 * Two more tests hold the 256-colour choice against a search of its whole range and look at
 * glyphs. The last table asks when a changed cell looks as it did before, which depends on the
 * depth and on both blink phases.
 */
#include "host/terminal/cell_look.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

#include "platform/pc_display.h"

namespace quorblix {

namespace {

// The terminal numbers the colours black, red, green, yellow, blue, magenta,
// cyan, white; the PC black, blue, green, cyan, red, magenta, brown, light grey.
constexpr std::uint32_t AnsiOfPc[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// Packs the attribute byte as the PC does: foreground in bits 0 to 3, background from bit 4, so
// Letter(15, 1) holds 0x1F. A background of 8 or more would set bit 7, which is blink, so callers
// stay within 0 to 7.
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
  // Colour and bold are kept as a pair because an 8-colour terminal needs both to tell 16
  // foregrounds apart: PC 4 and PC 12 both become colour 1, the second in bold.
  std::set<std::pair<std::uint32_t, bool>> seen;
  for (int foreground = 0; foreground < 16; ++foreground) {
    const CellLook look = LookOfCell(Letter(foreground, 1), colours);
    SCOPED_TRACE("PC foreground " + std::to_string(foreground));
    EXPECT_EQ(look.bold, (colours == TerminalColours::Eight || colours == TerminalColours::None) && foreground >= 8);
    const std::uint32_t rgb = PcPalette[static_cast<std::size_t>(foreground)];
    switch (colours) {
      case TerminalColours::TrueColour: EXPECT_EQ(look.foreground, rgb); break;
      case TerminalColours::Cube256: EXPECT_EQ(look.foreground, NearestCubeColour(rgb)); break;
      case TerminalColours::Sixteen: EXPECT_EQ(look.foreground, AnsiOfPc[foreground]); break;
      case TerminalColours::Eight: EXPECT_EQ(look.foreground, AnsiOfPc[foreground & 7]); break;
      case TerminalColours::None: EXPECT_EQ(look.foreground, DefaultForeground); break;
    }
    seen.insert({look.foreground, look.bold});
  }
  // Without colours only bold is left to differ, so the 16 foregrounds fall into two looks: 0 to 7
  // plain, 8 to 15 bold.
  EXPECT_EQ(seen.size(), colours == TerminalColours::None ? 2u : 16u);
}

TEST_P(CellColours, EveryBackgroundArrivesAsItsOwn) {
  const TerminalColours colours = GetParam().colours;
  std::set<std::uint32_t> seen;
  for (int background = 0; background < 8; ++background) {
    const CellLook look = LookOfCell(Letter(15, background), colours);
    SCOPED_TRACE("PC background " + std::to_string(background));
    if (colours == TerminalColours::None) {
      // Green, cyan, brown and light grey are the light ones, shown reversed.
      EXPECT_EQ(look.reverse, background == 2 || background == 3 || background == 6 || background == 7);
    } else {
      EXPECT_FALSE(look.reverse);
      seen.insert(look.background);
    }
  }
  // Counting distinct backgrounds would not notice colours left in the PC's order, so one known
  // value is pinned: blue is 1 on the PC and 4 on the terminal.
  if (colours == TerminalColours::Sixteen || colours == TerminalColours::Eight) {
    EXPECT_EQ(LookOfCell(Letter(15, 1), colours).background, 4u);  // blue
  }
  if (colours != TerminalColours::None) {
    EXPECT_EQ(seen.size(), 8u);
  }
}

// Blink is drawn by the program: in the hidden phase a blinking cell is its background.
TEST_P(CellColours, BlinkingTextHidesInTheHiddenPhaseOnly) {
  const TerminalColours colours = GetParam().colours;
  // 0x9E is blink (0x80), background 1 and foreground 14; 0x1E below is the same without blink and
  // must keep its letter in the hidden phase.
  const Cell blinking{'A', 0x9E};
  EXPECT_EQ(LookOfCell(blinking, colours, true).glyph, U'A');
  const CellLook hidden = LookOfCell(blinking, colours, false);
  EXPECT_EQ(hidden.glyph, U' ');
  EXPECT_EQ(hidden.background, LookOfCell(blinking, colours, true).background);
  EXPECT_EQ(LookOfCell(Cell{'A', 0x1E}, colours, false).glyph, U'A');
}

// The border has all 16 colours where the terminal shows them; an 8-colour
// or monochrome terminal shows it as a cell's background of its first 8.
TEST_P(CellColours, TheBorderIsABlankInItsColour) {
  const TerminalColours colours = GetParam().colours;
  for (int border = 0; border < 16; ++border) {
    SCOPED_TRACE("border " + std::to_string(border));
    const CellLook look = BorderLook(border, colours);
    // The border's low three bits become the background of a blank, so border 12 is held against
    // background 4 (attribute 0x40). The mask also keeps bit 3 from landing in bit 7, where it
    // would turn on blink.
    const CellLook dark = LookOfCell(Cell{' ', static_cast<std::uint8_t>((border & 7) << 4)}, colours);
    EXPECT_EQ(look.glyph, U' ');
    EXPECT_EQ(look.reverse, dark.reverse);
    const std::uint32_t rgb = PcPalette[static_cast<std::size_t>(border)];
    switch (colours) {
      case TerminalColours::TrueColour: EXPECT_EQ(look.background, rgb); break;
      case TerminalColours::Cube256: EXPECT_EQ(look.background, NearestCubeColour(rgb)); break;
      case TerminalColours::Sixteen: EXPECT_EQ(look.background, AnsiOfPc[border]); break;
      case TerminalColours::Eight:
      case TerminalColours::None: EXPECT_EQ(look.background, dark.background); break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Terminals, CellColours,
                         testing::Values(Depth{"TrueColour", TerminalColours::TrueColour},
                                         Depth{"Cube256", TerminalColours::Cube256},
                                         Depth{"SixteenColours", TerminalColours::Sixteen},
                                         Depth{"EightColours", TerminalColours::Eight},
                                         Depth{"Monochrome", TerminalColours::None}),
                         [](const testing::TestParamInfo<Depth>& info) { return std::string(info.param.name); });

// The cube's colour is the nearest of indexes 16 to 255, never one of the
// themed first 16.
TEST(CellLook, TheCubeColourIsTheNearestOfTheCubeAndGreys) {
  // Turns an index back into its colour without calling the code under test. Index 227 is 211 past
  // 16: 211 / 36 = 5, 211 / 6 % 6 = 5 and 211 % 6 = 1, so the levels are 255, 255, 95, or
  // 0xFFFF5F.
  auto rgbOf = [](std::uint32_t index) -> std::uint32_t {
    if (index >= 232) {
      const std::uint32_t grey = 8 + 10 * (index - 232);
      return grey << 16 | grey << 8 | grey;
    }
    const std::uint32_t levels[6] = {0, 95, 135, 175, 215, 255};
    return levels[(index - 16) / 36] << 16 | levels[(index - 16) / 6 % 6] << 8 | levels[(index - 16) % 6];
  };
  // Squared distance over the three channels, each made signed first, since an unsigned difference
  // would wrap below zero. From 0xAAAAAA, grey 248 (168 a channel) is 12 away, while the cube's
  // nearest level, 175, gives 75.
  auto distance = [](std::uint32_t a, std::uint32_t b) {
    int sum = 0;
    for (int shift : {16, 8, 0}) {
      const int d = static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF);
      sum += d * d;
    }
    return sum;
  };
  for (const std::uint32_t rgb : PcPalette) {
    const std::uint32_t chosen = NearestCubeColour(rgb);
    ASSERT_GE(chosen, 16u);
    ASSERT_LE(chosen, 255u);
    for (std::uint32_t other = 16; other < 256; ++other)
      EXPECT_LE(distance(rgbOf(chosen), rgb), distance(rgbOf(other), rgb));
  }
  EXPECT_EQ(NearestCubeColour(0xAAAAAA), 248u);  // light grey: the grey ramp is nearer than the cube
  EXPECT_EQ(NearestCubeColour(0xFFFF55), 227u);  // yellow
}

TEST(CellLook, GlyphIsTheCodePage437One) {
  EXPECT_EQ(LookOfCell(Cell{0x10, 7}, TerminalColours::Sixteen).glyph, U'►');
  EXPECT_EQ(LookOfCell(Cell{255, 7}, TerminalColours::Sixteen).glyph, U' ');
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
  for (TerminalColours colours :
       {TerminalColours::TrueColour, TerminalColours::Cube256, TerminalColours::Sixteen, TerminalColours::Eight}) {
    EXPECT_EQ(ShowsTheSame(c.before, c.after, colours), c.sameInColour);
  }
  EXPECT_EQ(ShowsTheSame(c.before, c.after, TerminalColours::None), c.sameInMonochrome);
}

// A full block covers its cell, so in colour its background shows only while blink hides the
// block. In monochrome, going from background 1 to 7 switches reverse, which shows even on a full
// block, while foregrounds 14 and 12 are both bold and look alike.
INSTANTIATE_TEST_SUITE_P(
    Cells, ChangesThatShowNothing,
    testing::Values(SameLookCase{"ForegroundOfASpace", Cell{32, 0x1E}, Cell{32, 0x1C}, true, true},
                    SameLookCase{"ForegroundOfNul", Cell{0, 0x07}, Cell{0, 0x0F}, true, true},
                    SameLookCase{"ForegroundOf255", Cell{255, 0x21}, Cell{255, 0x2F}, true, true},
                    SameLookCase{"BackgroundOfASpace", Cell{32, 0x17}, Cell{32, 0x27}, false, false},
                    // Blink drawn by the program: a blinking blank is a blank in both phases.
                    SameLookCase{"BlinkingSpace", Cell{32, 0x87}, Cell{32, 0x8E}, true, true},
                    SameLookCase{"BlinkOfALetter", Cell{'A', 0x1E}, Cell{'A', 0x9E}, false, false},
                    SameLookCase{"BackgroundUnderAFullBlock", Cell{219, 0x1E}, Cell{219, 0x7E}, true, false},
                    SameLookCase{"ForegroundOfAFullBlock", Cell{219, 0x1E}, Cell{219, 0x1C}, false, true},
                    SameLookCase{"BlinkingFullBlock", Cell{219, 0x9E}, Cell{219, 0xFE}, false, false},
                    SameLookCase{"ForegroundOfALetter", Cell{'A', 0x01}, Cell{'A', 0x04}, false, true},
                    SameLookCase{"AnotherLetter", Cell{'A', 0x07}, Cell{'B', 0x07}, false, false}),
    [](const testing::TestParamInfo<SameLookCase>& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace quorblix
