// The program's spine: start-up, the main loop and shutdown.
#pragma once

#include <string>

#include "platform/host.h"

namespace quorblix {

void RunStartUp();
[[noreturn]] void RunMainLoop();
void TwinkleGreeting();

// Runs the whole program on a host, from start-up to its end, and returns
// the exit status. commandLine is the text after the program name.
int RunQuorblix(Host& host, const std::string& commandLine);

}  // namespace quorblix
