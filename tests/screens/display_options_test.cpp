/*
 * Runs SelectDisplayOptions over a table of command lines and display kinds, and checks the colour
 * and sound it returns and the text mode it asks for.
 */
#include "screens/display_options.h"

#include <string>

#include "console_fixture.h"

namespace quorblix {

namespace {

struct OptionsCase {
  const char* commandLine;
  bool monochromeDisplay;
  float colour;
  float sound;
};

// A c wins over an m in either order, and both win over the display: "music" holds m, s and c, so
// colour stays -1 and sound becomes 0.
TEST_F(ConsoleTest, CommandLineLettersChooseColoursAndSound) {
  // clang-format off
  const OptionsCase cases[] = {
      {"", false, -1, -1},
      {"", true, 0, -1},
      {"m", false, 0, -1},
      {"M", false, 0, -1},
      {"c", true, -1, -1},
      {"C", true, -1, -1},
      {"mc", false, -1, -1},
      {"/c /m", false, -1, -1},
      {"s", false, -1, 0},
      {"S", true, 0, 0},
      {"ms", false, 0, 0},
      {"music", false, -1, 0},
      {"xyz", true, 0, -1},
  };
  // clang-format on
  for (const OptionsCase& c : cases) {
    // A new machine for each case, so its list of text modes holds this call's request alone.
    ScriptedHost machine;
    machine.monochrome = c.monochromeDisplay;
    AttachConsole(machine, c.commandLine);
    const DisplayOptions options = SelectDisplayOptions();
    EXPECT_EQ(options.colour, c.colour) << '"' << c.commandLine << '"' << c.monochromeDisplay;
    EXPECT_EQ(options.sound, c.sound) << '"' << c.commandLine << '"';
    // Grey shades are asked for exactly when the schemes are monochrome.
    ASSERT_EQ(machine.textModes().size(), 1u);
    EXPECT_EQ(machine.textModes()[0], c.colour != 0) << c.commandLine;
  }
}

}  // namespace

}  // namespace quorblix
