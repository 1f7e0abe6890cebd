#include "shell/start_up.h"

#include <string_view>

#include "config/settings_file.h"
#include "names/letter_sets.h"
#include "names/name_generator.h"
#include "names/pattern_bar.h"
#include "screen/console.h"
#include "screen/console_helpers.h"
#include "screen/screen_image.h"
#include "screen/stored_images.h"
#include "screens/display_options.h"
#include "screens/title_screen.h"
#include "shell/event_handlers.h"
#include "shell/shutdown.h"
#include "state/program_state.h"

namespace quorblix {

namespace {

// Follows the 58-character title on row 24 of the greeting.
constexpr std::string_view ClosingSentence = " Press a key to begin.";
static_assert(TitleText.size() + ClosingSentence.size() == ScreenColumns);

}  // namespace

void RunStartUp(std::optional<double> seed) {
  SetColour(LightGrey, Black, Black);
  ClearScreen();
  Randomize(seed ? *seed : SecondsSinceMidnight());
  ReadSettings();
  // From here on a termination signal writes the settings, which are now
  // the player's own rather than the defaults.
  OnTermination(RunTerminationShutdown);
  windowBuffer = std::string(ScreenCells, ' ');
  LoadBuiltInTables();
  const DisplayOptions options = SelectDisplayOptions();
  colorDisplay = static_cast<std::int16_t>(options.colour);
  soundEnabled = static_cast<std::int16_t>(options.sound);
  ReadKey();  // one key typed ahead is dropped
  titleLine = std::string(TitleText);
  ShowTitleScreen(soundEnabled, colorDisplay, titleLine);
  titleLine += ClosingSentence;
  if (colorDisplay != -1) SetImageMonochrome();
  enterKeySymbol = "\x11\xC4\xD9";
  probeRow = 24;
  probeColumn = 80;

  DrawScreenImage(GreetingImage, 0, 0);
  if (colorDisplay != 0) {
    SetColour(Yellow, Blue);
  } else {
    SetColour(Black, LightGrey);
  }
  Locate(24, 1);
  PrintText(titleLine);
  PauseOrKey(1);
  TwinkleGreeting();
  if (seed) Randomize(*seed);

  InstallEventHandlers();
  SetTimerEvent(EventOff);
  DrawScreenImage(MainScreenImage, 0, 0);
  ShowClock();
  SetTimerEvent(EventOn);
  RunMainLoop();
}

void RunMainLoop() {
  for (;;) {
    RunPatternBar();
    if (quitRequested != 0) RunShutdown();
    FillNameArea();
  }
}

// Makes the greeting's stars sparkle: one random cell at a time gets a new
// foreground, until a key is pressed.
void TwinkleGreeting() {
  const int maxRow = colorDisplay != 0 ? 24 : 22;
  FlushKeys();
  awaiting = Awaiting::AnyKey;
  std::string key;
  while (key.empty()) {
    key = ReadKey();
    const int row = RandomBetween(1, static_cast<std::int16_t>(maxRow));
    const int column = RandomBetween(1, ScreenColumns);
    const int attribute = ScreenAttribute(row, column);
    int foreground;
    if (colorDisplay != 0) {
      foreground = RandomBetween(Blue, White);
      // The title line has a blue background: never blue characters there.
      if (row > 22 && foreground == Blue) foreground = RandomBetween(Green, White);
    } else {
      foreground = Random() >= 0.5f ? White : LightGrey;
    }
    SetColour(foreground, AttributeBackground(attribute));
    Locate(row, column);
    PrintText(std::string(1, static_cast<char>(ScreenChar(row, column))));
  }
  awaiting = Awaiting::Nothing;
}

int RunQuorblix(Host& host, const std::string& commandLine, std::optional<double> seed) {
  AttachConsole(host, commandLine);
  ResetProgramState();
  // The console lets go of the host however the run ends.
  struct Detach {
    ~Detach() { DetachConsole(); }
  } detach;
  int status = 0;
  try {
    RunStartUp(seed);
  } catch (const ProgramExit& exit) {
    status = exit.status;
  }
  PresentScreen();
  return status;
}

}  // namespace quorblix
