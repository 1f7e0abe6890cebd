// The console's pseudo-random numbers, from the stream of screen/chance.h.
#include "screen/chance.h"
#include "screen/console.h"
#include "screen/console_state.h"

namespace quorblix {

using console_detail::console;

float Random() {
  PollEvents();
  console.timeOrChanceReadSinceEmptyRead = true;
  return static_cast<float>(NextRandomDraw(console.randomState)) * (1.0f / (1 << RandomDrawBits));
}

void Randomize(double seed) {
  PollEvents();
  console.randomState = RandomStateOfSeed(seed);
}

}  // namespace quorblix
