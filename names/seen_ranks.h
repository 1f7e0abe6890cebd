// The names `quorblix --names --unique` has given, where every character is
// one byte and each place of a name holds one of a few: each name as its
// rank among every name the places can make, one bit a rank. For a pattern
// whose names are fewer than the bits of a table of the lines, the bits take
// less memory, and a look stays in the processor's caches.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorblix {

class SeenRanks {
 public:
  // For names whose place j holds one of the bytes placeBytes[j] (a byte
  // there more than once counted once), when the places make at most
  // maxNames different names; else none.
  static std::optional<SeenRanks> Of(const std::vector<std::string>& placeBytes, std::uint64_t maxNames);

  // The rank of name, each byte one its place can hold, for Add: the sum
  // of each place's WeightAt for its byte.
  [[nodiscard]] std::uint32_t RankOf(std::string_view name) const {
    std::uint32_t rank = 0;
    for (const Place& place : places_) rank += place.weights[static_cast<unsigned char>(name[place.at])];
    return rank;
  }
  // What byte at place at adds to a name's rank: 0 for a place that holds
  // one byte only.
  [[nodiscard]] std::uint32_t WeightAt(std::size_t at, unsigned char byte) const;
  // Starts fetching the memory Add(rank) will look at, so that a batch of
  // names waits for memory once rather than once a name.
  void Expect(std::uint32_t rank) const { __builtin_prefetch(&bits_[rank / 64]); }
  // True when the name of that rank was not given before; it is then kept.
  bool Add(std::uint32_t rank) {
    std::uint64_t& word = bits_[rank / 64];
    const std::uint64_t bit = std::uint64_t{1} << (rank % 64);
    const bool added = (word & bit) == 0;
    word |= bit;
    return added;
  }

 private:
  // A place that holds more than one byte: each byte's digit there times
  // the number of names the places before it make.
  struct Place {
    std::size_t at = 0;
    std::array<std::uint32_t, 256> weights{};
  };

  std::vector<Place> places_;
  std::vector<std::uint64_t> bits_;
};

}  // namespace quorblix
