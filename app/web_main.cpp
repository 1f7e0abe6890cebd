// The program's entry in a web page: the game on the page's host, run after
// run. The page's options arrive as the arguments (see host/web/page.js).
#include <cstdio>
#include <exception>
#include <string>

#include "host/web/web_host.h"
#include "screen/console.h"
#include "shell/start_up.h"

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
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (!commandLine.empty()) commandLine += ' ';
    commandLine += argv[i];
  }
  try {
    WebHost host("cp437.glyphs");
    for (;;) {
      RunQuorblix(host, commandLine);
      host.AwaitNewRun();
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "quorblix: %s\n", error.what());
    return 1;
  }
}
