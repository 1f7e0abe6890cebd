/*
 * Keeps the characters last taken, so that Take can mark the rows that differ and RowText can
 * convert a marked row from that copy.
 */
#include "host/web/page_text.h"

#include <string_view>

#include "platform/cp437_text.h"

namespace quorblix {

std::bitset<ScreenRows> PageText::Take(ScreenView cells) {
  std::bitset<ScreenRows> changed;
  for (int index = 0; index < ScreenCells; ++index) {
    const std::uint8_t character = cells[static_cast<std::size_t>(index)].character;
    std::uint8_t& shown = characters_[static_cast<std::size_t>(index)];
    // The stored characters start as zeros, so without takenOnce_ a first row of zeros would go
    // unreported.
    if (takenOnce_ && character == shown) continue;
    shown = character;
    changed.set(static_cast<std::size_t>(index / ScreenColumns));
  }
  takenOnce_ = true;
  return changed;
}

std::string PageText::RowText(int row) const {
  std::string text;
  AppendCp437AsUtf8(
      text, std::string_view(reinterpret_cast<const char*>(&characters_[static_cast<std::size_t>(row) * ScreenColumns]),
                             ScreenColumns));
  return text;
}

}  // namespace quorblix
