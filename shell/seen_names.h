// The lines `quorblix --names --unique` has given, to skip a repeat: an
// open-addressing table of hashes over one buffer of the lines' bytes, sized
// once for as many lines as the run gives, so it never grows past that.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorblix {

class SeenNames {
 public:
  // Room for up to capacity lines of about lineBytes bytes each.
  SeenNames(std::size_t capacity, std::size_t lineBytes);
  // True when line was not seen before; it is then kept. At most capacity
  // different lines.
  bool Add(std::string_view line);

 private:
  [[nodiscard]] std::string_view Line(std::uint32_t index) const;

  // Each slot: the hash's top 32 bits, then the line's index plus 1 (0 for
  // an empty slot).
  std::vector<std::uint64_t> slots_;
  std::uint64_t mask_ = 0;
  std::string bytes_;                  // every line kept, one after another
  std::vector<std::uint32_t> starts_;  // where each begins in bytes_, and where the next would
};

}  // namespace quorblix
