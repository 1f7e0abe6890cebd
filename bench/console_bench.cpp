// Costs of the console's hot paths, on the scripted host.
#include <benchmark/benchmark.h>

#include "host/scripted/scripted_host.h"
#include "names/letter_sets.h"
#include "names/name_generator.h"
#include "screen/console.h"
#include "screens/display_options.h"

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

BENCHMARK_MAIN();
