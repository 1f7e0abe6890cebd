// The lines `quorblix --names --unique` has given, to skip a repeat: tables
// of open addressing sized once for as many lines as the run gives, so that
// they never grow past that. A line of up to 8 bytes (most names, with
// their '\n') is kept in its slot itself; a longer one in one buffer of
// bytes, its slot holding part of its hash and where it is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorblix {

class SeenNames {
 public:
  static constexpr std::size_t ShortLine = 8;

  // Room for up to capacity lines of at most lineBytes bytes each.
  SeenNames(std::size_t capacity, std::size_t lineBytes);
  // The line's hash, for Add; Expect(hash) starts fetching the memory Add
  // will look at first, so that a batch of lines waits for memory once
  // rather than once a line.
  static std::uint64_t HashOf(std::string_view line);
  void Expect(std::string_view line, std::uint64_t hash) const {
    const std::uint64_t* slots =
        line.size() <= ShortLine || longSlots_.empty() ? shortSlots_.data() : longSlots_.data();
    __builtin_prefetch(slots + (static_cast<std::size_t>(hash) & mask_));
  }
  // True when line (whose hash is hash) was not seen before; it is then
  // kept. At most capacity different lines, none of them empty.
  bool Add(std::string_view line, std::uint64_t hash);

 private:
  bool AddShort(std::string_view line, std::uint64_t hash);
  bool AddLong(std::string_view line, std::uint64_t hash);
  [[nodiscard]] std::string_view Line(std::uint32_t index) const;

  std::size_t capacity_;
  std::size_t lineBytes_;
  std::size_t mask_ = 0;
  // Each a short line's bytes, the first lowest; 0 for an empty slot.
  std::vector<std::uint64_t> shortSlots_;
  // Each the hash's top 32 bits, then the line's index plus 1 (0 for an
  // empty slot); made on the first long line.
  std::vector<std::uint64_t> longSlots_;
  std::string bytes_;                  // every long line kept, one after another
  std::vector<std::uint32_t> starts_;  // where each begins in bytes_, and where the next would
};

}  // namespace quorblix
