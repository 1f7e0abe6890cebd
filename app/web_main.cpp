// The program's entry in a web page: the game on the page's host, run after
// run. The page's options arrive as the arguments (see host/web/page.js).
#include <cstdio>
#include <exception>
#include <string>

#include "host/web/web_host.h"
#include "shell/start_up.h"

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
