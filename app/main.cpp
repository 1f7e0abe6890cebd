/*
 * Turns the parsed command line into an exit status. Refusals, help and the version are answered
 * first, then the names mode, and only then is a screen looked for, so those earlier paths also
 * work in a pipe. A game runs through one template, on either the window or the terminal host,
 * which turns exceptions into a message and status 1.
 */
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "app/command_line.h"
#include "host/batch/batch_host.h"
#include "host/terminal/terminal_host.h"
#include "host/window/window_host.h"
#include "shell/names_command.h"
#include "shell/shutdown.h"
#include "shell/start_up.h"

namespace quorblix {

namespace {

constexpr std::string_view Licence =
    "Copyright (c) 2026 quorblix developers.\n"
    "MIT License: free to use, copy, modify and share; no warranty. See LICENSE.\n";

// Help and the version on standard output; a failed write is status 1.
int Write(std::string_view text) {
  // The flush is part of the test because fwrite may only fill the buffer, and a full disk would
  // then show up only here.
  if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0) return 0;
  std::fprintf(stderr, "quorblix: cannot write to standard output: %s\n", std::strerror(errno));
  return 1;
}

template <typename GameHost, typename... HostOptions>
int Play(const CommandLine& line, HostOptions... options) {
  try {
    GameHost host(options...);
    // The window's player seldom sees standard error.
    ShowUnsavedSettingsOnClosingScreen(std::is_same_v<GameHost, WindowHost>);
    std::optional<double> seed;
    // The help's highest seed, 9007199254740992, is 2^53; a double holds every whole number up to
    // there exactly, so no two seeds merge.
    if (line.seed) seed = static_cast<double>(*line.seed);
    const int status = RunQuorblix(host, line.letters, seed);
    // Restore comes before the report, so that its text is not written while the host still holds
    // the screen.
    host.Restore();
    ReportUnsavedSettings(stderr);
    return status;
  } catch (const std::exception& error) {
    // The host's destructor has given the screen back by now.
    std::fprintf(stderr, "quorblix: %s\n", error.what());
    return 1;
  }
}

}  // namespace

}  // namespace quorblix

using namespace quorblix;

int main(int argc, char** argv) {
  const CommandLine line = ReadCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (line.action) {
    case Action::Refuse: std::fprintf(stderr, "%s\n", line.refusal.c_str()); return 2;
    case Action::Help: return Write(line.mode == Mode::Names ? NamesHelp : GameHelp);
    case Action::Version: std::printf("quorblix %s\n", QUORBLIX_VERSION); return Write(Licence);
    case Action::Run: break;
  }
  if (line.mode == Mode::Names) {
    BatchHost host;
    return RunNamesCommand(host, line.names, stdout, stderr);
  }

  // Started with no terminal at all (from a desktop launcher), a display is
  // the only screen there is.
  const bool noTerminal = !isatty(STDIN_FILENO) && !isatty(STDOUT_FILENO);
  const bool display = std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
  if (line.window || (noTerminal && display)) return Play<WindowHost>(line);
  // Reached with, say, only the output piped: noTerminal is then false, so even with DISPLAY set
  // no window opens unless --window was given.
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fputs("quorblix: standard input and output must be a terminal\n", stderr);
    return 1;
  }
  return Play<TerminalHost>(line, TerminalOptions{.themeColours = line.terminalColours});
}
