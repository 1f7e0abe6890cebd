/*
 * Remembers the lines already given, so that a caller can drop repeats. The caller passes Add the
 * hash HashOf made of the same line, and Add picks one of two linear-probing tables by length. The
 * tables need not consult each other, since a short line can't equal a long one.
 */
#include "shell/seen_names.h"

#include <bit>
#include <cstring>

namespace quorblix {

namespace {

constexpr std::uint64_t Mix = 0x9E3779B97F4A7C15ULL;
constexpr std::uint64_t HighHalf = ~std::uint64_t{0xFFFFFFFF};

// A line of up to 8 bytes as one number, its first byte lowest: from 4
// bytes on, two loads of 4 that overlap where they must.
std::uint64_t ShortKey(std::string_view line) {
  const char* p = line.data();
  const std::size_t size = line.size();
  if (size >= 4) {
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    std::memcpy(&low, p, 4);
    std::memcpy(&high, p + size - 4, 4);
    // At 5 bytes the second load holds bytes 1 to 4 and moves up 8 bits, so the bytes loaded twice
    // land on themselves and the OR leaves them unchanged.
    return low | (std::uint64_t{high} << (8 * (size - 4)));
  }
  std::uint64_t key = 0;
  for (std::size_t i = 0; i < size; ++i) key |= std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
  return key;
}

std::uint64_t Finish(std::uint64_t h) {
  h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ULL;
  h = (h ^ (h >> 27)) * 0x94D049BB133111EBULL;
  return h ^ (h >> 31);
}

}  // namespace

// A 64-bit hash of the bytes, 8 at a time, with splitmix64's finish.
std::uint64_t SeenNames::HashOf(std::string_view bytes) {
  std::uint64_t h = bytes.size() * Mix;
  if (bytes.size() <= ShortLine) return Finish(h ^ ShortKey(bytes));
  std::size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t block = 0;
    std::memcpy(&block, bytes.data() + i, 8);
    h = std::rotl((h ^ block) * Mix, 29);
  }
  return Finish(h ^ ShortKey(bytes.substr(i)));
}

SeenNames::SeenNames(std::size_t capacity, std::size_t lineBytes) : capacity_(capacity) {
  // At most half full, so a look finds its slot in a probe or two.
  const std::size_t size = std::bit_ceil(2 * capacity + 2);
  // The size is a power of two, so the mask wraps a probe round the table: capacity 3 gives 8
  // slots and mask 7. The slots left empty end every search.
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
  // The line's '\n' is the key's highest byte, so a key is never 0, the mark of an empty slot, and
  // lines of different lengths never share one.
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
      // starts_ has one entry more than the lines kept, so its size before the push is the new
      // index plus 1: the first line stores 1.
      slot = tag | starts_.size();
      bytes_.append(line);
      starts_.push_back(static_cast<std::uint32_t>(bytes_.size()));
      return true;
    }
    if ((slot & HighHalf) == tag && Line(static_cast<std::uint32_t>(slot) - 1) == line) return false;
  }
}

}  // namespace quorblix
