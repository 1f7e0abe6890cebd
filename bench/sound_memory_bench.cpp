// Resident memory of a run that plays a tone, against a minimal ncurses
// program drawing one 80x25 frame, in turns in the same run: the peak, and
// what is resident three seconds after the last tone (the title screen's
// click, asked for as its prompt shows), by which time the speaker has closed
// its device. With SDL's dummy driver (SDL_AUDIODRIVER=dummy), with the
// machine's default output (SDL_AUDIODRIVER unset), whatever the caller's
// environment says, and with the default output where ALSA's default device
// is its null device (ALSA_CONFIG_PATH: a machine whose ALSA plays, without
// a sound card).
//
//   sound_memory_bench <path-to-quorblix> <path-to-ncurses_frame> [runs, default 3]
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

constexpr double AfterLastToneSeconds = 3.0;

struct Footprint {
  double peakMiB = 0;
  double afterMiB = 0;  // resident three seconds after the last tone
  std::string mapped;   // the audio libraries mapped then
};

double MiB(long long kib) { return static_cast<double>(kib) / 1024; }

std::string AudioLibrariesMapped(const Program& program) {
  std::string mapped;
  for (const char* library : {"libSDL2", "libasound", "libpulse", "libX11"}) {
    if (program.HasMapped(library)) mapped += std::string(mapped.empty() ? "" : " ") + library;
  }
  return mapped.empty() ? "none" : mapped;
}

Footprint MeasureReference(const char* path, const std::string& directory) {
  Program program(std::filesystem::absolute(path).c_str(), directory);
  if (program.SecondsToFirstOutput(5) < 0) throw std::runtime_error(std::string(path) + " wrote nothing");
  program.Drain(0.4);
  const double peak = MiB(program.PeakResidentKiB());
  return {peak, MiB(program.ProcNumber("status", "VmRSS:")), "none"};
}

Footprint MeasureProgram(const char* path, const std::string& directory) {
  Program program(std::filesystem::absolute(path).c_str(), directory);
  // The click is asked for as the prompt shows.
  program.Expect("PRESS SPACE BAR TO BEGIN", 10);
  program.Drain(AfterLastToneSeconds);
  Footprint footprint;
  footprint.peakMiB = MiB(program.PeakResidentKiB());
  footprint.afterMiB = MiB(program.ProcNumber("status", "VmRSS:"));
  footprint.mapped = AudioLibrariesMapped(program);
  return footprint;
}

}  // namespace

}  // namespace quorblix

using namespace quorblix;

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: sound_memory_bench <path-to-quorblix> <path-to-ncurses_frame> [runs]\n");
    return 2;
  }
  const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
  char directoryTemplate[] = "/tmp/quorblix-bench-XXXXXX";
  if (mkdtemp(directoryTemplate) == nullptr) return 1;
  const std::string directory = directoryTemplate;
  int status = 0;
  try {
    std::printf("%d runs, min / median / max; after = resident %.0f s after the last tone\n", runs,
                AfterLastToneSeconds);
    const std::string alsaConfig = directory + "/alsa.conf";
    {
      std::FILE* file = std::fopen(alsaConfig.c_str(), "w");
      if (file == nullptr) throw std::runtime_error("cannot write " + alsaConfig);
      std::fputs("pcm.!default { type null }\n", file);
      std::fclose(file);
    }
    struct Case {
      const char* name;
      const char* driver;  // SDL_AUDIODRIVER, or null
      bool alsaNull;
    };
    for (const Case& sound : {Case{"SDL's dummy driver", "dummy", false}, Case{"default output", nullptr, false},
                              Case{"default output, ALSA's null device", nullptr, true}}) {
      std::vector<double> referencePeak, referenceAfter, peak, after, peakRatio, afterRatio;
      std::string mapped;
      for (int run = 0; run < runs; ++run) {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("ALSA_CONFIG_PATH");
        const Footprint reference = MeasureReference(argv[2], directory);
        if (sound.driver != nullptr) setenv("SDL_AUDIODRIVER", sound.driver, 1);
        if (sound.alsaNull) setenv("ALSA_CONFIG_PATH", alsaConfig.c_str(), 1);
        const Footprint program = MeasureProgram(argv[1], directory);
        referencePeak.push_back(reference.peakMiB);
        referenceAfter.push_back(reference.afterMiB);
        peak.push_back(program.peakMiB);
        after.push_back(program.afterMiB);
        peakRatio.push_back(program.peakMiB / reference.peakMiB);
        afterRatio.push_back(program.afterMiB / reference.afterMiB);
        mapped = program.mapped;
      }
      unsetenv("SDL_AUDIODRIVER");
      unsetenv("ALSA_CONFIG_PATH");
      std::printf("%s:\n", sound.name);
      std::printf("  peak, MiB:   ncurses frame %s   quorblix %s   ratio %s\n", Show(SpreadOf(referencePeak)).c_str(),
                  Show(SpreadOf(peak)).c_str(), Show(SpreadOf(peakRatio)).c_str());
      std::printf("  after, MiB:  ncurses frame %s   quorblix %s   ratio %s\n", Show(SpreadOf(referenceAfter)).c_str(),
                  Show(SpreadOf(after)).c_str(), Show(SpreadOf(afterRatio)).c_str());
      std::printf("  audio libraries mapped after (last run): %s\n", mapped.c_str());
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "sound_memory_bench: %s\n", error.what());
    status = 1;
  }
  std::filesystem::remove_all(directory);
  return status;
}
