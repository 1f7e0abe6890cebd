#include "names/seen_ranks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace quorblix {

namespace {

// Every name the places make: one byte of each place, each byte a place
// holds taken once.
std::vector<std::string> EveryName(const std::vector<std::string>& places) {
  std::vector<std::string> names = {""};
  for (const std::string& bytes : places) {
    std::vector<std::string> longer;
    for (const std::string& name : names) {
      std::set<char> taken;
      for (const char c : bytes) {
        if (taken.insert(c).second) longer.push_back(name + c);
      }
    }
    names = longer;
  }
  return names;
}

// A byte that a place holds twice stands for one name, not two; a place of
// one byte adds no names; bytes above 0x7F and below 0x20 are bytes like
// any other. 2 * 1 * 2 * 2 names.
const std::vector<std::string> Places = {"ab", "x", "cdc", "\xFF\x01"};

TEST(SeenRanks, EachNameIsNewOnceAndItsRankWithinTheNames) {
  std::optional<SeenRanks> seen = SeenRanks::Of(Places, 8);
  ASSERT_TRUE(seen);
  const std::vector<std::string> names = EveryName(Places);
  ASSERT_EQ(names.size(), 8U);
  std::set<std::uint32_t> ranks;
  for (const std::string& name : names) {
    ranks.insert(seen->RankOf(name));
    EXPECT_TRUE(seen->Add(seen->RankOf(name))) << name;
  }
  EXPECT_EQ(ranks, (std::set<std::uint32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
  for (const std::string& name : names) EXPECT_FALSE(seen->Add(seen->RankOf(name))) << name;
}

TEST(SeenRanks, NoneForMoreNamesThanAsked) {
  EXPECT_TRUE(SeenRanks::Of(Places, 8));
  EXPECT_FALSE(SeenRanks::Of(Places, 7));
  // More than 32-bit ranks can tell apart, whatever is asked.
  EXPECT_FALSE(SeenRanks::Of(std::vector<std::string>(7, std::string("abcdefghijklmnopqrstuvwxyz")), UINT64_MAX));
}

}  // namespace

}  // namespace quorblix
