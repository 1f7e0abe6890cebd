// The console's pseudo-random numbers.
#include <cstring>

#include "screen/console.h"
#include "screen/console_state.h"

using console_detail::console;

float Random() {
  PollEvents();
  console.timeOrChanceReadSinceEmptyRead = true;
  // splitmix64
  std::uint64_t z = (console.randomState += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  return static_cast<float>(z >> 40) * (1.0f / 16777216.0f);
}

void Randomize(double seed) {
  PollEvents();
  std::uint64_t bits = 0;
  std::memcpy(&bits, &seed, sizeof bits);  // the seed's bits (libc++ 14 has no std::bit_cast)
  console.randomState = bits ^ console_detail::RandomSeedMix;
}
