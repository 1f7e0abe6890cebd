#include "shell/seen_names.h"

#include <bit>
#include <cstring>

namespace quorblix {

namespace {

constexpr std::uint64_t Mix = 0x9E3779B97F4A7C15ULL;
constexpr std::uint64_t HighHalf = ~std::uint64_t{0xFFFFFFFF};

std::uint64_t ShortKey(std::string_view line) {
  std::uint64_t key = 0;
  std::memcpy(&key, line.data(), line.size());
  return key;
}

}  // namespace

// A 64-bit hash of the bytes, 8 at a time, with splitmix64's finish.
std::uint64_t SeenNames::HashOf(std::string_view bytes) {
  std::uint64_t h = bytes.size() * Mix;
  std::size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t block = 0;
    std::memcpy(&block, bytes.data() + i, 8);
    h = std::rotl((h ^ block) * Mix, 29);
  }
  std::uint64_t tail = 0;
  std::memcpy(&tail, bytes.data() + i, bytes.size() - i);
  h ^= tail;
  h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ULL;
  h = (h ^ (h >> 27)) * 0x94D049BB133111EBULL;
  return h ^ (h >> 31);
}

SeenNames::SeenNames(std::size_t capacity, std::size_t lineBytes) : capacity_(capacity) {
  // At most half full, so a look finds its slot in a probe or two.
  const std::size_t size = std::bit_ceil(2 * capacity + 2);
  mask_ = size - 1;
  shortSlots_.assign(size, 0);
  lineBytes_ = lineBytes;
}

std::string_view SeenNames::Line(std::uint32_t index) const {
  return std::string_view(bytes_).substr(starts_[index], starts_[index + 1] - starts_[index]);
}

bool SeenNames::Add(std::string_view line, std::uint64_t hash) {
  return line.size() <= ShortLine ? AddShort(line, hash) : AddLong(line, hash);
}

bool SeenNames::AddShort(std::string_view line, std::uint64_t hash) {
  const std::uint64_t key = ShortKey(line);
  for (std::size_t place = static_cast<std::size_t>(hash) & mask_;; place = (place + 1) & mask_) {
    std::uint64_t& slot = shortSlots_[place];
    if (slot == key) return false;
    if (slot == 0) {
      slot = key;
      return true;
    }
  }
}

bool SeenNames::AddLong(std::string_view line, std::uint64_t hash) {
  if (longSlots_.empty()) {
    longSlots_.assign(mask_ + 1, 0);
    starts_.reserve(capacity_ + 1);
    starts_.push_back(0);
    bytes_.reserve(capacity_ * lineBytes_);
  }
  const std::uint64_t tag = hash & HighHalf;
  for (std::size_t place = static_cast<std::size_t>(hash) & mask_;; place = (place + 1) & mask_) {
    std::uint64_t& slot = longSlots_[place];
    if (slot == 0) {
      slot = tag | starts_.size();
      bytes_.append(line);
      starts_.push_back(static_cast<std::uint32_t>(bytes_.size()));
      return true;
    }
    if ((slot & HighHalf) == tag && Line(static_cast<std::uint32_t>(slot) - 1) == line) return false;
  }
}

}  // namespace quorblix
