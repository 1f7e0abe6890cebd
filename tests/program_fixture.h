// Whole runs of the program on a scripted host.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "host/scripted/scripted_host.h"
#include "screen/console.h"
#include "screen_text.h"
#include "shell/start_up.h"

// The exit status, or nothing when the script ran out first.
inline std::optional<int> RunScripted(ScriptedHost& host, const std::string& commandLine = "") {
  try {
    return RunQuorblix(host, commandLine);
  } catch (const ScriptEnded&) {
    return std::nullopt;
  }
}

// Gets past the greeting: its one-second pause, then a key while it twinkles.
inline ScriptedHost& PastGreeting(ScriptedHost& host) { return host.After(1.5).Press(CharKey(' ')); }
