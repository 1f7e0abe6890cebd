// The console's Random(): the stream of chance from its seed.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "console_fixture.h"
#include "screen/chance.h"

namespace quorblix {

namespace {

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

TEST_F(ConsoleTest, RandomIsUniformInZeroToOneAndFollowsItsSeed) {
  Randomize(1234.5);
  std::vector<float> first;
  for (int i = 0; i < 1000; ++i) first.push_back(Random());
  Randomize(1234.5);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(Random(), first[i]);
  Randomize(1234.55);
  int same = 0;
  for (int i = 0; i < 1000; ++i) same += Random() == first[i];
  EXPECT_LT(same, 5);
  double sum = 0;
  for (float r : first) {
    ASSERT_GE(r, 0.0f);
    ASSERT_LT(r, 1.0f);
    sum += r;
  }
  EXPECT_NEAR(sum / static_cast<double>(first.size()), 0.5, 0.05);
}

}  // namespace

}  // namespace quorblix
