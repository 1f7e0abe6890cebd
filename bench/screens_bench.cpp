// Runs the real program on a pseudo-terminal through a whole run and
// measures the two screens that animate at the clock's pace, the title
// screen's spinner and the closing screen, against the main screen's plain
// key wait in the same run: processor time and wake-ups (voluntary context
// switches) summed over all threads, wake-ups per PC clock tick, and bytes
// per second written to the terminal. Each screen is measured once the sound
// it made has been over long enough for the device to close. The sound
// device is SDL's disk driver into /dev/null unless SDL_AUDIODRIVER is set.
//
//   screens_bench <path-to-quorblix> [seconds per measurement, default 10] [rounds, default 3]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "pty_program.h"
#include "spread.h"

namespace quorblix {

namespace {

using bench::Show;
using bench::SpreadOf;
using pty_bench::Program;

constexpr double TicksPerSecond = 1193182.0 / 65536.0;
// Long enough for the device to close after the last tone.
constexpr double SettleSeconds = 3.2;

struct Figures {
  std::vector<double> wakeUpsPerTick, processorMicrosPerSecond, bytesPerSecond;
};
std::map<std::string, Figures> figures;

void Measure(Program& program, const std::string& what, double seconds) {
  const long long nanos = program.ProcessorNanos();
  const long long wakeUps = program.WakeUps();
  const std::size_t bytes = program.Drain(seconds);
  Figures& screen = figures[what];
  screen.wakeUpsPerTick.push_back(static_cast<double>(program.WakeUps() - wakeUps) / seconds / TicksPerSecond);
  screen.processorMicrosPerSecond.push_back(static_cast<double>(program.ProcessorNanos() - nanos) / 1000 / seconds);
  screen.bytesPerSecond.push_back(static_cast<double>(bytes) / seconds);
}

}  // namespace

}  // namespace quorblix

using namespace quorblix;

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: screens_bench <path-to-quorblix> [seconds] [rounds]\n");
    return 2;
  }
  const double seconds = argc > 2 ? std::atof(argv[2]) : 10;
  const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
  const std::string directory = pty_bench::PrepareBenchRun();
  if (directory.empty()) return 1;
  int status = 0;
  const char* const order[] = {"title screen (spinner)", "main screen (key wait)", "closing screen (animation)"};
  try {
    for (int round = 0; round < rounds && status == 0; ++round) {
      Program program(std::filesystem::absolute(argv[1]).c_str(), directory);
      program.Expect("PRESS SPACE BAR TO BEGIN-", 5);
      program.Drain(SettleSeconds);
      Measure(program, order[0], seconds);

      program.ForgetOutput();
      program.Type(" ");
      program.Expect("Press a key to begin", 3);
      program.Drain(1.5);  // the greeting's pause drops keys
      program.ForgetOutput();
      program.Type(" ");
      program.Expect("Configure", 3);
      program.Drain(1);
      Measure(program, order[1], seconds);

      program.ForgetOutput();
      program.Type("\x1b");
      program.Expect("QUIT?", 3);
      program.Type("y");
      program.Expect("your own planet", 3);
      program.Drain(SettleSeconds);
      Measure(program, order[2], seconds);

      program.Type(" ");
      const int exit = program.WaitForExit(5);
      if (exit != 0) {
        std::fprintf(stderr, "screens_bench: a key on the closing screen: exit status %d\n", exit);
        status = 1;
      }
    }
    std::printf("%d rounds of %.0f s; min / median / max, all threads counted\n", rounds, seconds);
    std::printf("%-28s %-22s %-22s %s\n", "", "wake-ups a clock tick", "CPU, us/s", "output, bytes/s");
    for (const char* what : order) {
      const Figures& screen = figures[what];
      std::printf("%-28s %-22s %-22s %s\n", what, Show(SpreadOf(screen.wakeUpsPerTick)).c_str(),
                  Show(SpreadOf(screen.processorMicrosPerSecond), "%.0f").c_str(),
                  Show(SpreadOf(screen.bytesPerSecond), "%.0f").c_str());
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "screens_bench: %s\n", error.what());
    status = 1;
  }
  std::filesystem::remove_all(directory);
  return status;
}
