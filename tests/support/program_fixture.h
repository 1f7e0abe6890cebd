// Whole runs of the program on a scripted host.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "host/scripted/scripted_host.h"
#include "screen/console.h"
#include "screen_text.h"
#include "scripted_steps.h"
#include "shell/start_up.h"

namespace quorblix {

// The exit status, or nothing when the script ran out first. seed: as the
// game's --seed.
inline std::optional<int> RunScripted(ScriptedHost& host, const std::string& commandLine = "",
                                      std::optional<double> seed = std::nullopt) {
  try {
    return RunQuorblix(host, commandLine, seed);
  } catch (const ScriptEnded&) {
    return std::nullopt;
  }
}

// Gets from the start to the greeting: a key once the title screen's
// one-second pause, in which keys are not read, is over.
inline ScriptedHost& PastTitleScreen(ScriptedHost& host) { return host.After(1.5).Press(CharKey(' ')); }

// Gets from the start to the main screen: past the title screen, past the
// greeting's one-second pause, then a key while it twinkles. Every whole-run
// test starts with it.
inline ScriptedHost& PastGreeting(ScriptedHost& host) { return PastTitleScreen(host).After(1.5).Press(CharKey(' ')); }

// Answers yes to the quit question that the next key opens (Esc on the main
// screen, F7 anywhere), then ends the closing screen with a key once its
// first second, in which keys are dropped, is over.
inline ScriptedHost& ConfirmQuit(ScriptedHost& host, KeyPress opener = EscKey) {
  return host.Press(opener).Press(CharKey('y')).After(1.5).Press(CharKey(' '));
}

}  // namespace quorblix
