#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "host/batch/batch_host.h"
#include "platform/cp437_text.h"
#include "host/terminal/terminal_host.h"
#include "shell/names_command.h"
#include "shell/shutdown.h"
#include "host/window/window_host.h"
#include "shell/start_up.h"

namespace {

constexpr std::string_view Usage =
    "Usage: quorblix [--window] [letters...]\n"
    "       quorblix --names [PATTERN] [--count N] [--seed N] [--all-letters]\n"
    "                        [--cp437]\n"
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
    "Letters on the command line, in either case, anywhere in a word:\n"
    "  M  monochrome\n"
    "  C  colour (wins over M and over NO_COLOR)\n"
    "  S  silent\n"
    "\n"
    "Files:\n"
    "  quorblix.cnf  the settings, read and written: the current directory's when\n"
    "                there is one, else $XDG_CONFIG_HOME/quorblix/quorblix.cnf\n"
    "                (by default ~/.config/quorblix/quorblix.cnf)\n"
    "  quorblix.doc  the instructions (F5): the current directory's, else the copy\n"
    "                beside the program or in ../share/quorblix from it\n"
    "\n"
    "Options:\n"
    "  --window       play in a window of its own instead of the terminal\n"
    "                 (the default when started with no terminal and a display)\n"
    "  --names        names one a line on standard output, no screen needed\n"
    "                 (quorblix --names --help tells more)\n"
    "  -h, --help     show this text\n"
    "  -V, --version  show the version and the licence\n";

constexpr std::string_view Licence =
    "Copyright (c) 2026 quorblix developers.\n"
    "MIT License: free to use, copy, modify and share; no warranty. See LICENSE.\n";

enum class Action { Play, Help, Version, Refuse };

struct Options {
  Action action = Action::Play;
  bool window = false;      // --window: the desktop window host
  std::string commandLine;  // every argument that is not an option, for the letters
  std::string refused;      // the option not understood
};

// Options come first and need no terminal; every other argument is part of
// the command line the game reads its letters from. "--" ends the options.
Options ReadOptions(int argc, char** argv) {
  Options options;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (!optionsEnded) {
      if (word == "-h" || word == "--help") {
        options.action = Action::Help;
        return options;
      }
      if (word == "-V" || word == "--version") {
        options.action = Action::Version;
        return options;
      }
      if (word == "--") {
        optionsEnded = true;
        continue;
      }
      if (word == "--window") {
        options.window = true;
        continue;
      }
      if (word.starts_with("--")) {
        options.action = Action::Refuse;
        options.refused = word;
        return options;
      }
    }
    if (!options.commandLine.empty()) options.commandLine += ' ';
    options.commandLine += word;
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  if (const std::vector<std::string> words(argv + 1, argv + argc); IsNamesCommand(words)) {
    BatchHost host;
    return RunNamesCommand(host, words, stdout, stderr, {AppendCp437AsUtf8, Cp437FromUtf8});
  }
  const Options options = ReadOptions(argc, argv);
  switch (options.action) {
    case Action::Help:
      std::fwrite(Usage.data(), 1, Usage.size(), stdout);
      return 0;
    case Action::Version:
      std::printf("quorblix %s\n", QUORBLIX_VERSION);
      std::fwrite(Licence.data(), 1, Licence.size(), stdout);
      return 0;
    case Action::Refuse:
      std::fprintf(stderr, "quorblix: unknown option '%s' (try 'quorblix --help')\n", options.refused.c_str());
      return 2;
    case Action::Play:
      break;
  }

  // Started with no terminal at all (from a desktop launcher), a display is
  // the only screen there is.
  const bool noTerminal = !isatty(STDIN_FILENO) && !isatty(STDOUT_FILENO);
  const bool display = std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
  if (options.window || (noTerminal && display)) {
    try {
      WindowHost host;
      ShowUnsavedSettingsOnClosingScreen(true);
      const int status = RunQuorblix(host, options.commandLine);
      host.Restore();
      ReportUnsavedSettings(stderr);
      return status;
    } catch (const std::exception& error) {
      std::fprintf(stderr, "quorblix: %s\n", error.what());
      return 1;
    }
  }
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fputs("quorblix: standard input and output must be a terminal\n", stderr);
    return 1;
  }

  try {
    TerminalHost host;
    int status = RunQuorblix(host, options.commandLine);
    host.Restore();
    ReportUnsavedSettings(stderr);
    return status;
  } catch (const std::exception& error) {
    // The host's destructor has given the terminal back by now.
    std::fprintf(stderr, "quorblix: %s\n", error.what());
    return 1;
  }
}
