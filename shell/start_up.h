// The program's spine: start-up, the main loop and shutdown.
#pragma once

#include <optional>
#include <string>

#include "platform/host.h"

namespace quorblix {

// seed: where the game's chance starts, and starts again on reaching the
// main screen (so the names do not depend on how long the greeting
// twinkled); without one, the time of day in seconds, once.
void RunStartUp(std::optional<double> seed = std::nullopt);
[[noreturn]] void RunMainLoop();
void TwinkleGreeting();

// Runs the whole program on a host, from start-up to its end, and returns
// the exit status. commandLine is the text after the program name; seed as
// for RunStartUp.
int RunQuorblix(Host& host, const std::string& commandLine, std::optional<double> seed = std::nullopt);

}  // namespace quorblix
