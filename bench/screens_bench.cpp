// Runs the real program on a pseudo-terminal through a whole run and
// measures the two screens that animate at the clock's pace, the title
// screen's spinner and the closing screen, against the main screen's plain
// key wait in the same run: processor use, wake-ups (voluntary context
// switches) and bytes per second written to the terminal.
//
//   screens_bench <path-to-quorblix> [seconds per measurement, default 10]
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "pty_program.h"

namespace {

using pty_bench::Clock;
using pty_bench::Program;
using pty_bench::SecondsSince;

// Waits until the output since the last ForgetOutput holds the text.
void Expect(Program& program, std::string_view text, double seconds) {
  if (!program.WaitFor(text, seconds)) throw std::runtime_error("never saw \"" + std::string(text) + "\"");
}

void Measure(Program& program, const char* what, double seconds) {
  const double cpuBefore = program.ProcessorSeconds();
  const long long sleepsBefore = program.WakeUps();
  const std::size_t bytes = program.Drain(seconds);
  const double cpu = program.ProcessorSeconds() - cpuBefore;
  const long long sleeps = program.WakeUps() - sleepsBefore;
  std::printf("%-30s CPU %5.2f%% of one core   %6.1f wake-ups/s   %7.0f bytes/s\n", what, 100 * cpu / seconds,
              static_cast<double>(sleeps) / seconds, static_cast<double>(bytes) / seconds);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: screens_bench <path-to-quorblix> [seconds]\n");
    return 2;
  }
  const double seconds = argc > 2 ? std::atof(argv[2]) : 10;
  char directoryTemplate[] = "/tmp/quorblix-bench-XXXXXX";
  if (mkdtemp(directoryTemplate) == nullptr) return 1;
  const std::string directory = directoryTemplate;
  int status = -1;
  try {
    Program program(std::filesystem::absolute(argv[1]).c_str(), directory);
    Expect(program, "PRESS SPACE BAR TO BEGIN-", 5);
    program.Drain(0.5);
    Measure(program, "title screen (spinner)", seconds);

    program.ForgetOutput();
    program.Type(" ");
    Expect(program, "Press a key to begin", 3);
    program.Drain(1.5);  // the greeting's pause drops keys
    program.ForgetOutput();
    program.Type(" ");
    Expect(program, "Configure", 3);
    program.Drain(1);
    Measure(program, "main screen (key wait)", seconds);

    program.ForgetOutput();
    program.Type("\x1b");
    Expect(program, "QUIT?", 3);
    program.Type("y");
    Expect(program, "your own planet", 3);
    program.Drain(0.5);
    Measure(program, "closing screen (animation)", seconds);

    program.Type(" ");
    status = program.WaitForExit(5);
    std::printf("a key on the closing screen: exit status %d\n", status);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "screens_bench: %s\n", error.what());
  }
  std::filesystem::remove_all(directory);
  return status == 0 ? 0 : 1;
}
