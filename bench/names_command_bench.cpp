// quorblix --names: a million five-slot names to /dev/null, against a plain
// fwrite loop of the same bytes in the same run.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "host/batch/batch_host.h"
#include "platform/cp437_text.h"
#include "names/letter_sets.h"
#include "names/name_generator.h"
#include "screen/console.h"
#include "shell/names_command.h"

namespace {

const NamesRequest MillionNames{.pattern = std::string{ConsonantSlot, VowelSlot, ConsonantSlot, ConsonantSlot, VowelSlot},
                                .count = 1000000,
                                .seed = 1};

// The output of the command, kept for the reference loop.
std::string CommandOutput() {
  std::FILE* out = std::tmpfile();
  BatchHost host;
  RunNamesCommand(host, MillionNames, out, stderr);
  std::string bytes(static_cast<std::size_t>(std::ftell(out)), '\0');
  std::rewind(out);
  if (std::fread(bytes.data(), 1, bytes.size(), out) != bytes.size()) bytes.clear();
  std::fclose(out);
  return bytes;
}

void BM_MillionNamesToDevNull(benchmark::State& state) {
  std::FILE* null = std::fopen("/dev/null", "w");
  BatchHost host;
  for (auto _ : state) {
    if (RunNamesCommand(host, MillionNames, null, stderr) != 0) state.SkipWithError("the command failed");
  }
  std::fclose(null);
  state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_MillionNamesToDevNull)->Unit(benchmark::kMillisecond);

// The generator alone, as the command calls it, writing nothing.
void BM_MillionNamesGeneratedOnly(benchmark::State& state) {
  BatchHost host;
  AttachConsole(host);
  LoadBuiltInTables();
  LoadDefaultSelection();
  const std::string pattern = patternTable[1].slots;
  for (auto _ : state) {
    Randomize(1);
    for (int i = 0; i < 1000000; ++i) {
      std::string name = GenerateName(pattern);
      CapitaliseName(name);
      benchmark::DoNotOptimize(name);
    }
  }
  state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_MillionNamesGeneratedOnly)->Unit(benchmark::kMillisecond);

// The same bytes, one fwrite a line.
void BM_FwriteLoopOfTheSameBytes(benchmark::State& state) {
  const std::string bytes = CommandOutput();
  std::vector<std::string_view> lines;
  for (std::size_t start = 0, end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(std::string_view(bytes).substr(start, end - start + 1));
  }
  if (lines.size() != 1000000) state.SkipWithError("unexpected output");
  std::FILE* null = std::fopen("/dev/null", "w");
  for (auto _ : state) {
    for (const std::string_view line : lines) std::fwrite(line.data(), 1, line.size(), null);
    std::fflush(null);
  }
  std::fclose(null);
  state.SetItemsProcessed(state.iterations() * static_cast<long>(lines.size()));
}
BENCHMARK(BM_FwriteLoopOfTheSameBytes)->Unit(benchmark::kMillisecond);

}  // namespace

// In an empty directory of its own and without the user's configuration
// directory, so that no quorblix.cnf changes the letters.
int main(int argc, char** argv) {
  std::string directory = (std::filesystem::temp_directory_path() / "quorblix-bench-XXXXXX").string();
  if (mkdtemp(directory.data()) == nullptr || chdir(directory.c_str()) != 0) return 1;
  unsetenv("HOME");
  unsetenv("XDG_CONFIG_HOME");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(directory);
  return 0;
}
