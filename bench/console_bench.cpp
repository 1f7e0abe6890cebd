// Costs of the console's hot paths, on the scripted host.
#include <benchmark/benchmark.h>

#include "host/scripted/scripted_host.h"
#include "names/letter_sets.h"
#include "names/name_generator.h"
#include "screen/console.h"
#include "state/program_state.h"

namespace quorblix {

namespace {

ScriptedHost& QuietHost() {
  static ScriptedHost host;
  host.sleepsReturnAtOnce = true;
  host.busyMicros = 0;
  return host;
}

// Every console operation begins with this delivery point.
void BM_PollEventsWithNothingPending(benchmark::State& state) {
  AttachConsole(QuietHost());
  for (auto _ : state) PollEvents();
}
BENCHMARK(BM_PollEventsWithNothingPending);

// The reference for the line above: a counter and a branch, as cheap as a
// check of one flag can be.
void BM_ReferenceCounterAndBranch(benchmark::State& state) {
  int budget = 1 << 30;
  int serial = 0;
  for (auto _ : state) {
    ++serial;
    if (--budget <= 0) budget = 1 << 30;
    benchmark::DoNotOptimize(serial);
    benchmark::DoNotOptimize(budget);
  }
}
BENCHMARK(BM_ReferenceCounterAndBranch);

void CountPress() {}

// Sixteen keys pressed together, a trapped one among every four, read in
// the order pressed, one at a time: each handler runs before the keys after
// it, and each key waits for the loop to ask again.
void BM_ReadKeysPressedTogether(benchmark::State& state) {
  AttachConsole(QuietHost());
  OnKey(F9Event, CountPress);
  SetKeyEvent(F9Event, EventOn);
  for (auto _ : state) {
    for (int i = 0; i < 16; ++i) QuietHost().PressNow(i % 4 == 0 ? FunctionKey(9) : CharKey('a'));
    int read = 0;
    while (read < 12) read += ReadKey().empty() ? 0 : 1;
  }
}
BENCHMARK(BM_ReadKeysPressedTogether);

void BM_PrintTextOfEightyCharacters(benchmark::State& state) {
  AttachConsole(QuietHost());
  const std::string line(80, 'x');
  for (auto _ : state) {
    Locate(10, 1);
    PrintText(line);
  }
}
BENCHMARK(BM_PrintTextOfEightyCharacters);

// One fill of the name area with five-slot names (208 of them).
void BM_FillNameAreaWithFiveSlotNames(benchmark::State& state) {
  AttachConsole(QuietHost());
  LoadBuiltInTables();
  LoadDefaultSelection();
  colorDisplay = -1;
  currentPattern = patternTable[1].slots;
  for (auto _ : state) FillNameArea();
}
BENCHMARK(BM_FillNameAreaWithFiveSlotNames);

}  // namespace

}  // namespace quorblix

BENCHMARK_MAIN();
