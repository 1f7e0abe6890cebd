// Runs the real program on a pseudo-terminal and measures, while it waits:
// its processor use, its wake-ups and read/write calls, the bytes per second
// it writes to the terminal, and the time from a key press arriving on the
// terminal to the first byte of the program's answer. A minimal ncurses
// clock, redrawn once a second, is measured the same way beside it. The
// sound device is SDL's disk driver into /dev/null unless SDL_AUDIODRIVER is
// set.
//
//   terminal_bench <path-to-quorblix> <path-to-ncurses_clock> [seconds per measurement, default 10]
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "pty_program.h"
#include "to_main_screen.h"

namespace quorblix {

namespace {

using pty_bench::Clock;
using pty_bench::Program;
using pty_bench::SecondsSince;

void MeasureWaiting(Program& program, const char* what, double seconds) {
  const double before = program.ProcessorSeconds();
  const long long wakeUpsBefore = program.WakeUps();
  const long long mainBefore = program.MainThreadWakeUps();
  const long long callsBefore = program.ReadWriteCalls();
  const std::size_t bytes = program.Drain(seconds);
  const double used = program.ProcessorSeconds() - before;
  const double wakeUps = static_cast<double>(program.WakeUps() - wakeUpsBefore) / seconds;
  const double mainWakeUps = static_cast<double>(program.MainThreadWakeUps() - mainBefore) / seconds;
  const double calls = static_cast<double>(program.ReadWriteCalls() - callsBefore) / seconds;
  std::printf(
      "%-28s CPU %5.2f%% of one core   %6.1f wake-ups/s (all threads; %5.1f the main one)   "
      "%6.1f reads+writes/s   output %8.0f bytes/s\n",
      what, 100 * used / seconds, wakeUps, mainWakeUps, calls, static_cast<double>(bytes) / seconds);
}

void MeasureKeys(Program& program, int presses) {
  std::vector<double> micros;
  for (int i = 0; i < presses; ++i) {
    // Press only when the terminal has been quiet, so that the clock's own
    // output is not taken for the answer.
    while (program.Drain(0.05) != 0) {
    }
    // Right and Left as xterm sends them in keypad mode.
    double answer = program.KeyToOutput(i % 2 == 0 ? "\x1bOC" : "\x1bOD", 500);
    if (answer >= 0) micros.push_back(answer);
    program.Drain(0.1 + (i % 7) * 0.013);
  }
  if (micros.empty()) {
    std::printf("key to output: no answers\n");
    return;
  }
  std::sort(micros.begin(), micros.end());
  std::printf("key to output (%zu of %d presses answered): median %.2f ms, 90th %.2f ms, max %.2f ms\n", micros.size(),
              presses, micros[micros.size() / 2] / 1000, micros[micros.size() * 9 / 10] / 1000, micros.back() / 1000);
}

// Enter fills the name area: the time to the first byte of the answer, and
// the bytes of the whole update (everything until the terminal is quiet).
void MeasureFills(Program& program, int fills) {
  std::vector<double> micros;
  std::vector<std::size_t> bytes;
  for (int i = 0; i < fills; ++i) {
    while (program.Drain(0.05) != 0) {
    }
    const std::size_t before = program.OutputSize();
    const double answer = program.KeyToOutput("\r", 500);
    if (answer < 0) continue;
    while (program.Drain(0.02) != 0) {
    }
    micros.push_back(answer);
    bytes.push_back(program.OutputSize() - before);
  }
  if (micros.empty()) {
    std::printf("fills: no answers\n");
    return;
  }
  std::sort(micros.begin(), micros.end());
  std::sort(bytes.begin(), bytes.end());
  std::printf("Enter to fill (%zu fills): median %.2f ms, max %.2f ms; update bytes median %zu, max %zu\n",
              micros.size(), micros[micros.size() / 2] / 1000, micros.back() / 1000, bytes[bytes.size() / 2],
              bytes.back());
}

}  // namespace

}  // namespace quorblix

using namespace quorblix;

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: terminal_bench <path-to-quorblix> <path-to-ncurses_clock> [seconds] [presses] [fills]\n");
    return 2;
  }
  const double seconds = argc > 3 ? std::atof(argv[3]) : 10;
  const int presses = argc > 4 ? std::max(1, std::atoi(argv[4])) : 60;
  const int fills = argc > 5 ? std::max(1, std::atoi(argv[5])) : 30;
  const std::string directory = pty_bench::PrepareBenchRun();
  if (directory.empty()) return 1;
  int status = -1;
  try {
    {
      Program reference(std::filesystem::absolute(argv[2]).c_str(), directory);
      if (!reference.WaitFor("ncurses clock", 3)) throw std::runtime_error("the reference did not start");
      reference.Drain(1);
      MeasureWaiting(reference, "ncurses clock (reference)", seconds);
    }
    Program program(std::filesystem::absolute(argv[1]).c_str(), directory);
    pty_bench::ReachGreeting(program);
    program.Drain(1);
    MeasureWaiting(program, "greeting (twinkling)", seconds);

    program.ForgetOutput();
    program.Type(" ");
    if (!program.WaitFor("Configure", 3)) throw std::runtime_error("no main screen");
    program.Drain(1);
    MeasureWaiting(program, "main screen (key wait)", seconds);
    MeasureKeys(program, presses);
    MeasureFills(program, fills);
    // A blinking cell on the screen: the quit question.
    program.Type("\x1b");
    if (!program.WaitFor("QUIT?", 3)) throw std::runtime_error("no quit question");
    program.Drain(1);
    MeasureWaiting(program, "quit question (blinking)", seconds);
    program.Type("n");
    program.Drain(1);
    MeasureWaiting(program, "main screen again", seconds);
    status = program.Interrupt();
    std::printf("Ctrl+C: exit status %d\n", status);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "terminal_bench: %s\n", error.what());
  }
  std::filesystem::remove_all(directory);
  return status == 130 ? 0 : 1;
}
