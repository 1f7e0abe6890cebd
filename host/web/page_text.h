// The text memory as the page's text layer shows it: each row's characters
// as Unicode text (the glyphs of code page 437, as the terminal shows them),
// and which rows changed since the layer last had them. Attributes and blink
// do not change the text, so they change no row.
#pragma once

#include <array>
#include <bitset>
#include <string>

#include "platform/host.h"

namespace quorblix {

class PageText {
 public:
  // Takes the cells and returns the rows (0 to 24) whose characters differ
  // from those taken last: all of them the first time.
  std::bitset<ScreenRows> Take(ScreenView cells);
  // The row's characters as UTF-8, 80 of them.
  [[nodiscard]] std::string RowText(int row) const;

 private:
  std::array<std::uint8_t, ScreenCells> characters_{};
  bool takenOnce_ = false;
};

}  // namespace quorblix
