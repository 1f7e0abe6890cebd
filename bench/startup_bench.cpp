// From exec to the title screen's first byte, and the peak resident memory
// before the first tone, of the real program on a pseudo-terminal, against a
// minimal ncurses program drawing one 80x25 frame, in turns in the same run.
// SDL's disk driver (into /dev/null) is the sound device unless
// SDL_AUDIODRIVER is set, so that the title screen's click, a second after
// its first frame, finds a working one; the figures "after the first tone"
// are taken once it has sounded.
//
//   startup_bench <path-to-quorblix> <path-to-ncurses_frame> [runs, default 10]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

struct Start {
  double firstByteMs = 0;
  double peakMiB = 0;
  bool sdlLoaded = false;
};

Start Measure(const char* path, const std::string& directory, double settleSeconds) {
  Program program(std::filesystem::absolute(path).c_str(), directory);
  Start start;
  const double seconds = program.SecondsToFirstOutput(5);
  if (seconds < 0) throw std::runtime_error(std::string(path) + " wrote nothing");
  start.firstByteMs = seconds * 1000;
  program.Drain(settleSeconds);
  start.peakMiB = static_cast<double>(program.PeakResidentKiB()) / 1024;
  start.sdlLoaded = program.HasMapped("libSDL2");
  return start;
}

}  // namespace

}  // namespace quorblix

using namespace quorblix;

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: startup_bench <path-to-quorblix> <path-to-ncurses_frame> [runs]\n");
    return 2;
  }
  const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 10;
  const std::string directory = pty_bench::PrepareBenchRun();
  if (directory.empty()) return 1;
  int status = 0;
  try {
    std::vector<double> referenceMs, programMs, referenceMiB, programMiB, afterToneMiB, timeRatio, memoryRatio;
    int sdlBeforeTone = 0;
    int sdlAfterTone = 0;
    for (int run = 0; run < runs; ++run) {
      const Start reference = Measure(argv[2], directory, 0.4);
      // The title screen's first frame is up; its click comes a second after.
      const Start program = Measure(argv[1], directory, 0.4);
      const Start afterTone = Measure(argv[1], directory, 1.6);
      referenceMs.push_back(reference.firstByteMs);
      programMs.push_back(program.firstByteMs);
      referenceMiB.push_back(reference.peakMiB);
      programMiB.push_back(program.peakMiB);
      afterToneMiB.push_back(afterTone.peakMiB);
      timeRatio.push_back(program.firstByteMs / reference.firstByteMs);
      memoryRatio.push_back(program.peakMiB / reference.peakMiB);
      sdlBeforeTone += program.sdlLoaded ? 1 : 0;
      sdlAfterTone += afterTone.sdlLoaded ? 1 : 0;
    }
    std::printf("%d runs, min / median / max\n", runs);
    std::printf("exec to first byte, ms:   ncurses frame %s   quorblix title screen %s   ratio %s\n",
                Show(SpreadOf(referenceMs)).c_str(), Show(SpreadOf(programMs)).c_str(),
                Show(SpreadOf(timeRatio)).c_str());
    std::printf("peak resident, MiB:       ncurses frame %s   quorblix before the first tone %s   ratio %s\n",
                Show(SpreadOf(referenceMiB)).c_str(), Show(SpreadOf(programMiB)).c_str(),
                Show(SpreadOf(memoryRatio)).c_str());
    std::printf("quorblix after the first tone: peak resident %s MiB\n", Show(SpreadOf(afterToneMiB)).c_str());
    std::printf("SDL loaded: before the first tone in %d of %d runs, after it in %d of %d\n", sdlBeforeTone, runs,
                sdlAfterTone, runs);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "startup_bench: %s\n", error.what());
    status = 1;
  }
  std::filesystem::remove_all(directory);
  return status;
}
