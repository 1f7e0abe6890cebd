#include "screen/chance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "host/scripted/scripted_host.h"
#include "screen/console.h"

namespace {

// Every draw there is, against the floating-point rounding RandomBetween
// used to make: the same number, halves (16383.5 at 2^23) to even.
TEST(ScaledRandomDraw, IsTheNearestWholeNumberHalvesToEven) {
  for (std::uint32_t draw = 0; draw < (1u << RandomDrawBits); ++draw) {
    const double r = static_cast<double>(static_cast<float>(draw) * (1.0f / (1 << RandomDrawBits)));
    const auto expected = static_cast<std::uint32_t>(std::nearbyint(r * 32767.0));
    if (ScaledRandomDraw(draw) != expected) FAIL() << "draw " << draw << " gives " << ScaledRandomDraw(draw);
  }
  EXPECT_EQ(ScaledRandomDraw(1u << 23), 16384u);
  EXPECT_EQ(ScaledRandomDraw((1u << 24) - 1), 32767u);
}

// The console's Random() is the stream's draws over 2^24, from the seed on.
TEST(RandomStream, IsTheConsolesRandom) {
  ScriptedHost host;
  AttachConsole(host);
  for (const double seed : {0.0, 1.0, 2026.0, 9007199254740992.0, 0.5}) {
    Randomize(seed);
    std::uint64_t state = RandomStateOfSeed(seed);
    for (int i = 0; i < 1000; ++i) {
      const float expected = static_cast<float>(NextRandomDraw(state)) / (1 << RandomDrawBits);
      ASSERT_EQ(Random(), expected) << "seed " << seed << " draw " << i;
    }
  }
  DetachConsole();
}

}  // namespace
