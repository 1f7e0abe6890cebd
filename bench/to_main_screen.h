// The way from the program's start to its greeting and on to its main
// screen, for any terminal it runs on that offers WaitFor(text, seconds),
// Type(bytes) and Drain(seconds).
#pragma once

#include <stdexcept>

namespace quorblix::pty_bench {

// Any screens before the greeting are passed with a key each.
template <typename Terminal>
void ReachGreeting(Terminal& terminal) {
  for (int i = 0; i < 5 && !terminal.WaitFor("Press a key to begin", 2); ++i) terminal.Type(" ");
  if (!terminal.WaitFor("Press a key to begin", 1)) throw std::runtime_error("no greeting");
}

// The greeting twinkles, so the terminal is never quiet: past its first
// second, which drops keys, a key a second until the main screen shows.
template <typename Terminal>
void ReachMainScreen(Terminal& terminal) {
  ReachGreeting(terminal);
  terminal.Drain(1.2);
  bool mainScreen = false;
  for (int i = 0; i < 5 && !mainScreen; ++i) {
    terminal.Type(" ");
    mainScreen = terminal.WaitFor("Configure", 1);
  }
  if (!mainScreen) throw std::runtime_error("no main screen");
}

}  // namespace quorblix::pty_bench
