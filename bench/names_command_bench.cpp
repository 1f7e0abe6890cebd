// quorblix --names: a million five-slot names to /dev/null, against a plain
// fwrite loop of the same bytes (one fwrite a line) in the same run, round
// after round, with the default letters and with --all-letters; beside them
// the game's own generator making the same names one at a time. Then
// --format json, --format csv and --unique against plain --names, round by
// round, for a million six-slot names (5,760,000 different ones with the
// default letters, so that --unique skips about one draw in eleven).
//   names_command_bench            7 rounds of 1,000,000 names
//   names_command_bench ROUNDS
//   names_command_bench --short    one round of 10,000 names, for CI
// Times are the processor time of the whole process (every thread).
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/batch/batch_host.h"
#include "names/letter_sets.h"
#include "names/name_generator.h"
#include "screen/console.h"
#include "shell/names_command.h"
#include "spread.h"

namespace quorblix {

namespace {

const std::string FiveSlots{ConsonantSlot, VowelSlot, ConsonantSlot, ConsonantSlot, VowelSlot};

double ProcessSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double Timed(const std::function<void()>& run) {
  const double start = ProcessSeconds();
  run();
  return ProcessSeconds() - start;
}

// The command's output, for the reference loop to write again.
std::string CommandOutput(const NamesRequest& request) {
  std::FILE* out = std::tmpfile();
  BatchHost host;
  if (RunNamesCommand(host, request, out, stderr) != 0) std::exit(1);
  std::string bytes(static_cast<std::size_t>(std::ftell(out)), '\0');
  std::rewind(out);
  if (std::fread(bytes.data(), 1, bytes.size(), out) != bytes.size()) std::exit(1);
  std::fclose(out);
  return bytes;
}

void Report(const char* what, const std::vector<double>& seconds, double scale, const char* unit) {
  const bench::Spread s = bench::SpreadOf(seconds);
  std::printf("  %-44s %8.2f %8.2f %8.2f %s\n", what, s.min * scale, s.median * scale, s.max * scale, unit);
}

void Measure(const char* label, const NamesRequest& request, int rounds) {
  const std::string bytes = CommandOutput(request);
  std::vector<std::string_view> lines;
  for (std::size_t start = 0, end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(std::string_view(bytes).substr(start, end - start + 1));
  }
  if (lines.size() != static_cast<std::size_t>(request.count)) std::exit(1);

  std::FILE* null = std::fopen("/dev/null", "w");
  BatchHost host;
  std::vector<double> command, reference, generator, ratio;
  for (int round = 0; round < rounds; ++round) {
    command.push_back(Timed([&] {
      if (RunNamesCommand(host, request, null, stderr) != 0) std::exit(1);
    }));
    reference.push_back(Timed([&] {
      for (const std::string_view line : lines) std::fwrite(line.data(), 1, line.size(), null);
      std::fflush(null);
    }));
    // With the letters the command left in use.
    generator.push_back(Timed([&] {
      Randomize(static_cast<double>(*request.seed));
      for (long long i = 0; i < request.count; ++i) {
        std::string name = GenerateName(FiveSlots);
        CapitaliseName(name);
        if (name.empty()) std::exit(1);
      }
    }));
    ratio.push_back(command.back() / reference.back());
  }
  std::fclose(null);
  std::printf("%s: %lld names, %zu bytes, %d rounds (min, median, max)\n", label, request.count, bytes.size(), rounds);
  const double perName = 1e9 / static_cast<double>(request.count);
  Report("quorblix --names to /dev/null", command, perName, "ns a name");
  Report("plain fwrite loop of the same bytes", reference, perName, "ns a name");
  Report("the game's generator, one name at a time", generator, perName, "ns a name");
  Report("command / fwrite loop, round by round", ratio, 1, "times");
}

// The options' cost: each request against the plain one in the same round.
void MeasureOptions(long long count, int rounds) {
  const std::string sixSlots = FiveSlots + std::string(1, ConsonantSlot);
  const NamesRequest plain{.pattern = sixSlots, .count = count, .seed = 1};
  struct Variant {
    const char* label;
    NamesRequest request;
  };
  std::vector<Variant> variants = {
      {"--format json", plain}, {"--format csv", plain}, {"--unique", plain}, {"--unique --format json", plain}};
  variants[0].request.format = NamesFormat::Json;
  variants[1].request.format = NamesFormat::Csv;
  variants[2].request.unique = true;
  variants[3].request.unique = true;
  variants[3].request.format = NamesFormat::Json;

  std::FILE* null = std::fopen("/dev/null", "w");
  BatchHost host;
  const auto run = [&](const NamesRequest& request) {
    return Timed([&] {
      if (RunNamesCommand(host, request, null, stderr) != 0) std::exit(1);
    });
  };
  std::vector<double> reference;
  std::vector<std::vector<double>> seconds(variants.size()), ratios(variants.size());
  for (int round = 0; round < rounds; ++round) {
    reference.push_back(run(plain));
    for (std::size_t v = 0; v < variants.size(); ++v) {
      seconds[v].push_back(run(variants[v].request));
      ratios[v].push_back(seconds[v].back() / reference.back());
    }
  }
  std::fclose(null);
  std::printf("cvccvc, the default letters: %lld names a run, %d rounds (min, median, max)\n", count, rounds);
  const double perName = 1e9 / static_cast<double>(count);
  Report("quorblix --names (plain)", reference, perName, "ns a name");
  for (std::size_t v = 0; v < variants.size(); ++v) {
    Report(variants[v].label, seconds[v], perName, "ns a name");
    Report((std::string(variants[v].label) + " / plain, round by round").c_str(), ratios[v], 1, "times");
  }
}

}  // namespace

}  // namespace quorblix

using namespace quorblix;

// In an empty directory of its own and without the user's configuration
// directory, so that no quorblix.cnf changes the letters.
int main(int argc, char** argv) {
  const bool brief = argc > 1 && std::strcmp(argv[1], "--short") == 0;
  const int rounds = brief ? 1 : argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  const long long count = brief ? 10000 : 1000000;

  std::string directory = (std::filesystem::temp_directory_path() / "quorblix-bench-XXXXXX").string();
  if (mkdtemp(directory.data()) == nullptr || chdir(directory.c_str()) != 0) return 1;
  unsetenv("HOME");
  unsetenv("XDG_CONFIG_HOME");
  BatchHost host;
  AttachConsole(host);
  LoadBuiltInTables();
  LoadDefaultSelection();
  Measure("cvccv, the default letters", {.pattern = FiveSlots, .count = count, .seed = 1}, rounds);
  Measure("cvccv, --all-letters", {.pattern = FiveSlots, .count = count, .seed = 1, .allLetters = true}, rounds);
  LoadDefaultSelection();
  MeasureOptions(count, rounds);
  DetachConsole();
  std::filesystem::remove_all(directory);
  return 0;
}
