// The console's source of chance, for Random() and for code that draws many
// numbers without a console call each (`quorblix --names`): splitmix64, 24
// bits a draw. The same seed gives the same draws on every machine.
#pragma once

#include <cstdint>
#include <cstring>

namespace quorblix {

constexpr std::uint64_t RandomSeedMix = 0x853C49E6748FEA9BULL;
constexpr std::uint64_t RandomStateStep = 0x9E3779B97F4A7C15ULL;  // added to the state at each draw
constexpr int RandomDrawBits = 24;

// The state Randomize(seed) leaves: the seed's bits, mixed; a console starts
// as from seed 0. (No std::bit_cast: the web build's libc++ 14 lacks it.)
inline std::uint64_t RandomStateOfSeed(double seed) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &seed, sizeof bits);
  return bits ^ RandomSeedMix;
}

// The next draw, below 2^24; Random() is the draw over 2^24.
constexpr std::uint32_t NextRandomDraw(std::uint64_t& state) {
  std::uint64_t z = (state += RandomStateStep);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  return static_cast<std::uint32_t>(z >> (64 - RandomDrawBits));
}

// The draw scaled to 0..32767 and rounded to the nearest, halves to even:
// nearbyint(draw / 2^24 * 32767) in whole numbers. RandomBetween takes it
// modulo the size of its range. Since 32767 is odd, the only half is at draw
// 2^23 (16383.5), whose even neighbour is the one above: adding a half and
// cutting gives the same.
constexpr std::uint32_t ScaledRandomDraw(std::uint32_t draw) {
  const std::uint64_t scaled = (std::uint64_t{draw} << 15) - draw;  // draw * 32767, below 2^39
  return static_cast<std::uint32_t>((scaled + (1ULL << (RandomDrawBits - 1))) >> RandomDrawBits);
}

}  // namespace quorblix
