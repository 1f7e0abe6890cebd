// The window host's costs, with SDL's offscreen video driver and software
// rendering: start to the first frame (font read, window, first draw), and
// one frame after a key (the event handled, a changed screen drawn).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <vector>

#include "host/window/window_host.h"

namespace quorblix {

namespace {

void UseOffscreenDriver() {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
}

void BM_StartToFirstFrame(benchmark::State& state) {
  UseOffscreenDriver();
  std::vector<Cell> cells(ScreenRows * ScreenColumns, Cell{'x', 0x1E});
  for (auto _ : state) {
    WindowHost host;
    host.Present(ScreenView(cells.data(), ScreenCells), 1);
    benchmark::DoNotOptimize(host.framesDrawn());
  }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_KeyToFrame(benchmark::State& state) {
  UseOffscreenDriver();
  WindowHost host;
  std::vector<Cell> cells(ScreenRows * ScreenColumns, Cell{' ', 0x5E});
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = SDLK_RETURN;
  std::uint8_t letter = 'a';
  for (auto _ : state) {
    host.HandleEvent(event);
    benchmark::DoNotOptimize(host.TakeKey());
    // The answer to the key: a whole name area of new letters.
    letter = static_cast<std::uint8_t>(letter == 'z' ? 'a' : letter + 1);
    for (int i = 8 * ScreenColumns; i < 24 * ScreenColumns; ++i) cells[static_cast<std::size_t>(i)].character = letter;
    host.Present(ScreenView(cells.data(), ScreenCells), 0);
  }
}
BENCHMARK(BM_KeyToFrame)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace quorblix

BENCHMARK_MAIN();
