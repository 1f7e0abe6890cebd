// The program's entry in a web page: one run of the game on the page's host.
// The page's options arrive as the arguments (see host/web/page.js), read as
// the terminal's command line is: the letters, and --seed N. A refused one
// is said and the game does not start, as in the terminal. The run never
// returns here: its host hands the next run to a fresh instance of the
// program (WebHost::FinishRun), so every run starts from clean globals and
// the page needs no exception caught.
// A tap on the page's screen comes here, where the game's state says what it
// stands for (names/screen_taps.h); the host only takes the key presses.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "host/web/web_host.h"
#include "names/screen_taps.h"
#include "screen/console.h"
#include "shell/start_up.h"

namespace quorblix {

namespace {

WebHost* pageHost = nullptr;

}  // namespace

}  // namespace quorblix

using namespace quorblix;

// A tap on the cell at row and column (from 1); returns 1 when it stood for
// key presses, which the page then wakes the program for. A tap while keys
// are still waiting is dropped: what it means depends on where they leave
// the screen.
extern "C" __attribute__((used, visibility("default"))) int quorblix_tap(int row, int column) {
  if (pageHost == nullptr || pageHost->KeysWaiting()) return 0;
  // After a run, until a key starts the next one, any tap is that key.
  const std::vector<KeyPress> keys =
      pageHost->BetweenRuns() ? std::vector<KeyPress>{TapAnyKey} : KeysForTapNow(row, column);
  if (keys.empty()) return 0;
  pageHost->PressKeys(keys);
  return 1;
}

// For the page's tests: the characters of the game's text memory, row by
// row, 2000 bytes, to compare with what the page shows.
extern "C" __attribute__((used, visibility("default"))) const unsigned char* quorblix_text_memory() {
  static unsigned char characters[ScreenCells];
  for (int row = 1; row <= ScreenRows; ++row) {
    for (int column = 1; column <= ScreenColumns; ++column) {
      characters[(row - 1) * ScreenColumns + column - 1] = ReadCell(row, column).character;
    }
  }
  return characters;
}

int main(int argc, char** argv) {
  // (The console has a CommandLine() of its own: the struct is named as one.)
  const struct CommandLine line = ReadCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (line.action == Action::Refuse) {
    std::fprintf(stderr, "%s\n", line.refusal.c_str());
    ShowRefusal(line.refusal);
    return 2;
  }
  std::optional<double> seed;
  if (line.seed) seed = static_cast<double>(*line.seed);
  WebHost host("cp437.glyphs");
  pageHost = &host;
  return RunQuorblix(host, line.letters, seed);
}
