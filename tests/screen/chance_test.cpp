#include "screen/chance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace quorblix {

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

}  // namespace

}  // namespace quorblix
