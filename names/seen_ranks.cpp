#include "names/seen_ranks.h"

#include <algorithm>
#include <limits>

namespace quorblix {

std::optional<SeenRanks> SeenRanks::Of(const std::vector<std::string>& placeBytes, std::uint64_t maxNames) {
  // Ranks are 32 bits; a place holds at most 256 bytes, so the product
  // below is checked before it could overflow.
  maxNames = std::min<std::uint64_t>(maxNames, std::numeric_limits<std::uint32_t>::max());
  SeenRanks seen;
  std::uint64_t names = 1;
  for (std::size_t at = 0; at < placeBytes.size(); ++at) {
    std::array<bool, 256> taken{};
    Place place{.at = at};
    std::uint32_t digits = 0;
    for (const char c : placeBytes[at]) {
      const auto byte = static_cast<unsigned char>(c);
      if (taken[byte]) continue;
      taken[byte] = true;
      place.weights[byte] = static_cast<std::uint32_t>(digits++ * names);
    }
    if (digits <= 1) continue;  // the same byte in every name
    names *= digits;
    if (names > maxNames) return std::nullopt;
    seen.places_.push_back(place);
  }
  seen.bits_.assign(static_cast<std::size_t>((names + 63) / 64), 0);
  return seen;
}

std::uint32_t SeenRanks::WeightAt(std::size_t at, unsigned char byte) const {
  for (const Place& place : places_) {
    if (place.at == at) return place.weights[byte];
  }
  return 0;
}

}  // namespace quorblix
