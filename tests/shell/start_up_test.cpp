// The start of a run: the greeting's pause, its twinkling, the title line.
#include <string>

#include "program_fixture.h"
#include "state/program_state.h"

namespace quorblix {

namespace {

TEST(StartUp, AKeyDuringThePauseIsDroppedAndTheGreetingTwinklesOn) {
  ScriptedHost host;
  bool stillGreeting = false;
  bool mainScreen = false;
  PastTitleScreen(host).After(0.5).Press(CharKey('a')).After(1.5).Then([&] {
    stillGreeting = RowText(24, 1, 80) == titleLine;
  });
  host.After(0.5).Press(CharKey('b')).Then([&] { mainScreen = RowText(4, 3, 14) == "Pick a pattern"; });
  EXPECT_EQ(RunScripted(host), std::nullopt);
  EXPECT_TRUE(stillGreeting);
  EXPECT_TRUE(mainScreen);
}

// Checks the greeting after some twinkling, against how it was drawn.
void ExpectTwinkling(const std::string& commandLine, bool colour) {
  ScriptedHost host;
  PastTitleScreen(host).After(4).Then([&] {
    int recoloured = 0;
    for (int row = 1; row <= 24; ++row) {
      for (int column = 1; column <= 80; ++column) {
        const int attribute = ReadCell(row, column).attribute;
        const int foreground = attribute & 0x0F;
        if (row == 24) {
          // The title line keeps its background; on a colour run its
          // characters are never blue on that blue.
          EXPECT_EQ(attribute >> 4, colour ? 1 : 7) << column;
          if (colour) {
            EXPECT_NE(foreground, 1) << column;
          } else {
            EXPECT_EQ(attribute, 0x70) << column;
          }
        }
        if (!colour && row >= 23) continue;
        if (!colour) {
          EXPECT_TRUE(foreground == 7 || foreground == 15) << row << "," << column;
        }
        if (row <= 22 && (attribute & 0x80) == 0 && foreground != 1 && foreground != 15 && foreground != 7) {
          ++recoloured;
        }
      }
    }
    if (colour) {
      EXPECT_GT(recoloured, 10);
    } else {
      // Row 23 keeps the blank's look as drawn; twinkling would leave grey (7) there.
      for (int column = 1; column <= 80; ++column) EXPECT_EQ(ReadCell(23, column).attribute, 0x0F);
    }
  });
  EXPECT_EQ(RunScripted(host, commandLine), std::nullopt);
}

TEST(StartUp, TwinklingOnAColourRunNeverTurnsTheTitleLineBlue) { ExpectTwinkling("", true); }

TEST(StartUp, TwinklingOnAMonochromeRunUsesWhiteAndGreyAboveRow23) { ExpectTwinkling("m", false); }

}  // namespace

}  // namespace quorblix
