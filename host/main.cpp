/*
 * Picks the host that a run needs and hands it the rest of the work. A names command is recognised
 * first and runs on the batch host, so it needs no terminal. Otherwise the options are taken out
 * of the arguments, the other words become one command line, and the program runs in a window or
 * on the terminal. The exit status is what the command or the program returned, or 1 when there is
 * no terminal or a standard exception ends the run.
 */
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "host/batch/batch_host.h"
#include "host/batch/cp437_text.h"
#include "host/terminal/terminal_host.h"
#include "shell/names_command.h"
#ifdef QUORBLIX_WINDOW
#include "host/window/window_host.h"
#endif
#include "shell/start_up.h"

namespace {

constexpr std::string_view Usage =
    "Usage: quorblix [letters...]\n"
    "\n"
    "quorblix makes up names for aliens on an 80x25 text screen.\n"
    "\n"
    "Keys:\n"
    "  Left, Right  choose a name pattern\n"
    "  Up, Down     add a consonant or a vowel slot to the Custom pattern\n"
    "  Enter        make names\n"
    "  Esc          ask to quit\n"
    "  F4 configure   F5 instructions   F7 quit   F9 places   F10 titles\n"
    "\n"
    "Letters on the command line, in either case:\n"
    "  M  monochrome\n"
    "  C  colour (wins over M)\n"
    "  S  silent\n"
    "\n"
    "Files in the current directory: quorblix.cnf (settings) and quorblix.doc (instructions).\n"
    "\n"
    "Options:\n"
    "  --help     show this text\n"
    "  --version  show the version\n";

}  // namespace

int main(int argc, char** argv) {
  if (const std::vector<std::string> words(argv + 1, argv + argc); IsNamesCommand(words)) {
    BatchHost host;
    return RunNamesCommand(host, words, stdout, stderr, {AppendCp437AsUtf8, Cp437FromUtf8});
  }
  std::string commandLine;
  bool window = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view word = argv[i];
    if (word == "--window") {
      window = true;
      continue;
    }
    // Arguments are read from left to right, so the first of --help and --version answers and ends
    // the run, whatever follows it.
    if (word == "--help") {
      std::fwrite(Usage.data(), 1, Usage.size(), stdout);
      return 0;
    }
    if (word == "--version") {
      std::printf("quorblix %s\n", QUORBLIX_VERSION);
      return 0;
    }
    // Words are joined with one space and none in front: the arguments m and s become "m s".
    if (!commandLine.empty()) commandLine += ' ';
    commandLine += word;
  }

#ifdef QUORBLIX_WINDOW
  // Started with no terminal at all (from a desktop launcher), a display is
  // the only screen there is.
  const bool noTerminal = !isatty(STDIN_FILENO) && !isatty(STDOUT_FILENO);
  // Both streams must be away from a terminal. With only one redirected, no window opens unasked
  // and the terminal check below ends the run.
  if (noTerminal && (std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr)) window = true;
  if (window) {
    // A window that fails does not fall back to the terminal: the error is printed and the run
    // ends with 1.
    try {
      WindowHost host;
      const int status = RunQuorblix(host, commandLine);
      host.Restore();
      return status;
    } catch (const std::exception& error) {
      std::fprintf(stderr, "quorblix: %s\n", error.what());
      return 1;
    }
  }
#endif
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fputs("quorblix: standard input and output must be a terminal\n", stderr);
    return 1;
  }

  try {
    // The host lives inside the try block, so unwinding destroys it before the handler prints.
    TerminalHost host;
    int status = RunQuorblix(host, commandLine);
    host.Restore();
    return status;
  } catch (const std::exception& error) {
    // The host's destructor has given the terminal back by now.
    std::fprintf(stderr, "quorblix: %s\n", error.what());
    return 1;
  }
}
