// Every screen that only waits for a key and shows the clock (the main
// screen, F4, F5, F9, F10 and the quit question), measured on a
// pseudo-terminal against a minimal ncurses clock in the same run: wake-ups
// (voluntary context switches) and processor time summed over all the
// threads of each process. Each screen is measured once the sound it made on
// the way in has been over long enough for the device to close. The sound
// device is SDL's disk driver into /dev/null unless SDL_AUDIODRIVER is set.
//
//   waiting_bench <path-to-quorblix> <path-to-ncurses_clock> [seconds per screen, default 10] [rounds, default 3]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "pty_program.h"
#include "spread.h"
#include "to_main_screen.h"

namespace quorblix {

namespace {

using bench::Show;
using bench::SpreadOf;
using pty_bench::Program;

// Long enough for the device to close after the last tone.
constexpr double SettleSeconds = 3.2;

struct Waiting {
  double wakeUpsPerSecond = 0;
  double processorMicrosPerSecond = 0;
  int threads = 0;
};

Waiting Measure(Program& program, double seconds) {
  const long long nanos = program.ProcessorNanos();
  const long long wakeUps = program.WakeUps();
  program.Drain(seconds);
  Waiting waiting;
  waiting.wakeUpsPerSecond = static_cast<double>(program.WakeUps() - wakeUps) / seconds;
  waiting.processorMicrosPerSecond = static_cast<double>(program.ProcessorNanos() - nanos) / 1000 / seconds;
  waiting.threads = program.Threads();
  return waiting;
}

struct Screen {
  const char* name;
  const char* key;    // as xterm sends it
  const char* shows;  // text that appears when it is up
  const char* leave;
};

const Screen Screens[] = {
    {"main screen", "", "", ""},
    {"F4 configure", "\x1bOS", "consonants:", "\x1b"},
    {"F5 instructions", "\x1b[15~", "INSTRUCTIONS", "\x1b"},
    {"F9 place names", "\x1b[20~", "PLACE NAMES", "\x1b"},
    {"F10 titles", "\x1b[21~", "TITLES", "\x1b"},
    {"quit question", "\x1b", "QUIT?", "n"},
};

}  // namespace

}  // namespace quorblix

using namespace quorblix;

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: waiting_bench <path-to-quorblix> <path-to-ncurses_clock> [seconds] [rounds]\n");
    return 2;
  }
  const double seconds = argc > 3 ? std::atof(argv[3]) : 10;
  const int rounds = argc > 4 ? std::max(1, std::atoi(argv[4])) : 3;
  const std::string directory = pty_bench::PrepareBenchRun();
  if (directory.empty()) return 1;
  int status = 0;
  try {
    std::vector<double> referenceWakeUps, referenceMicros;
    std::map<std::string, std::vector<double>> wakeUps, cpuRatio, micros;
    std::map<std::string, int> threads;
    for (int round = 0; round < rounds; ++round) {
      Waiting reference;
      {
        Program clock(std::filesystem::absolute(argv[2]).c_str(), directory);
        clock.Expect("ncurses clock", 3);
        clock.Drain(1);
        reference = Measure(clock, seconds);
      }
      referenceWakeUps.push_back(reference.wakeUpsPerSecond);
      referenceMicros.push_back(reference.processorMicrosPerSecond);

      Program program(std::filesystem::absolute(argv[1]).c_str(), directory);
      pty_bench::ReachMainScreen(program);
      for (const Screen& screen : Screens) {
        if (*screen.key != '\0') {
          program.ForgetOutput();
          program.Type(screen.key);
          program.Expect(screen.shows, 3);
        }
        program.Drain(SettleSeconds);
        const Waiting waiting = Measure(program, seconds);
        wakeUps[screen.name].push_back(waiting.wakeUpsPerSecond);
        micros[screen.name].push_back(waiting.processorMicrosPerSecond);
        cpuRatio[screen.name].push_back(waiting.processorMicrosPerSecond / reference.processorMicrosPerSecond);
        threads[screen.name] = std::max(threads[screen.name], waiting.threads);
        if (*screen.leave != '\0') {
          program.Type(screen.leave);
          program.Drain(1);
        }
      }
      program.Interrupt();
    }
    std::printf("%d rounds of %.0f s a screen; min / median / max, all threads counted\n", rounds, seconds);
    std::printf("%-26s %-22s %-28s %s\n", "waiting on", "wake-ups/s", "CPU, us/s", "CPU / ncurses clock");
    std::printf("%-26s %-22s %-28s\n", "ncurses clock (reference)", Show(SpreadOf(referenceWakeUps)).c_str(),
                Show(SpreadOf(referenceMicros), "%.0f").c_str());
    for (const Screen& screen : Screens) {
      std::printf("%-26s %-22s %-28s %s   (threads: %d)\n", screen.name, Show(SpreadOf(wakeUps[screen.name])).c_str(),
                  Show(SpreadOf(micros[screen.name]), "%.0f").c_str(), Show(SpreadOf(cpuRatio[screen.name])).c_str(),
                  threads[screen.name]);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "waiting_bench: %s\n", error.what());
    status = 1;
  }
  std::filesystem::remove_all(directory);
  return status;
}
