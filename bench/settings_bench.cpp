// The settings file on the real file system: WriteSettings with its flush to
// the disk and rename, ReadSettings, and for reference in the same run a
// plain rewrite of the same bytes in place, flushed the same way.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "config/settings_file.h"
#include "names/letter_sets.h"

namespace quorblix {

namespace {

// A directory of its own beside the other temporary files, for the run.
struct BenchDirectory {
  BenchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorblix-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path = pattern;
    original = std::filesystem::current_path();
    std::filesystem::current_path(path);
    // The settings file in this directory, never the user's own.
    unsetenv("HOME");
    unsetenv("XDG_CONFIG_HOME");
  }
  ~BenchDirectory() {
    std::filesystem::current_path(original);
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::filesystem::path path;
  std::filesystem::path original;
};

void StoreTypicalSettings() {
  LoadBuiltInTables();
  LoadDefaultSelection();
  patternIndex = 9;
  customPattern = "\x01\x02\x01 \x02\x01\x02";
  currentPattern = customPattern;
}

void BM_WriteSettings(benchmark::State& state) {
  BenchDirectory directory;
  StoreTypicalSettings();
  for (auto _ : state) WriteSettings();
}
BENCHMARK(BM_WriteSettings)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ReferenceRewriteInPlaceWithFsync(benchmark::State& state) {
  BenchDirectory directory;
  StoreTypicalSettings();
  const std::string bytes = SettingsFileBytes();
  for (auto _ : state) {
    const int fd = open(SettingsFileName, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) state.SkipWithError("write");
    fsync(fd);
    close(fd);
  }
}
BENCHMARK(BM_ReferenceRewriteInPlaceWithFsync)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ReadSettings(benchmark::State& state) {
  BenchDirectory directory;
  StoreTypicalSettings();
  WriteSettings();
  for (auto _ : state) ReadSettings();
}
BENCHMARK(BM_ReadSettings)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_ReadSettingsFromBytes(benchmark::State& state) {
  StoreTypicalSettings();
  const std::string bytes = SettingsFileBytes();
  for (auto _ : state) ReadSettingsFromBytes(bytes);
}
BENCHMARK(BM_ReadSettingsFromBytes)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace quorblix

BENCHMARK_MAIN();
