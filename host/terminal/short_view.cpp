#include "host/terminal/short_view.h"

namespace quorblix {

namespace {

// Letters and digits of code page 437: ASCII, the accented letters and the Greek.
bool IsLetterOrDigit(std::uint8_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0x80 && c <= 0xA5) ||
         (c >= 0xE0 && c <= 0xEB);
}

int LettersAndDigits(ScreenView cells, int row) {
  int count = 0;
  for (int column = 0; column < ScreenColumns; ++column) {
    count += IsLetterOrDigit(
                 cells[static_cast<std::size_t>(row - 1) * ScreenColumns + static_cast<std::size_t>(column)].character)
                 ? 1
                 : 0;
  }
  return count;
}

}  // namespace

int RowLeftOut(ScreenView cells) {
  return LettersAndDigits(cells, 1) < LettersAndDigits(cells, ScreenRows) ? 1 : ScreenRows;
}

}  // namespace quorblix
