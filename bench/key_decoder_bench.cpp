// The terminal's key decoder on a long paste: a megabyte of text in bracketed
// form, fed in the 4,096-byte reads the terminal host makes.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "host/terminal/key_decoder.h"

namespace quorblix {

namespace {

void BM_DecodeAMegabytePaste(benchmark::State& state) {
  const std::string bytes = "\x1b[200~" + std::string(1 << 20, 'a') + "\x1b[201~";
  constexpr std::size_t Read = 4096;
  std::vector<KeyPress> keys;
  for (auto _ : state) {
    KeyDecoder decoder;
    keys.clear();
    for (std::size_t at = 0; at < bytes.size(); at += Read)
      decoder.Feed(std::string_view(bytes).substr(at, Read), keys);
    benchmark::DoNotOptimize(keys.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeAMegabytePaste)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace quorblix

BENCHMARK_MAIN();
