// What the screen says, handed to the host for a screen reader.
#include <algorithm>
#include <string>

#include "platform/cp437_text.h"
#include "screen/console.h"
#include "screen/console_state.h"

namespace quorblix {

using console_detail::console;

void Announce(std::string_view text) {
  if (text.empty()) return;
  std::string utf8;
  AppendCp437AsUtf8(utf8, text);
  console.host->Announce(utf8);
}

void AnnounceRows(int first, int last, int left, int right) {
  first = std::max(first, 1);
  last = std::min(last, ScreenRows);
  left = std::max(left, 1);
  right = std::min(right, ScreenColumns);
  std::string text;
  for (int row = first; row <= last; ++row) {
    std::string line;
    for (int column = left; column <= right; ++column) line += static_cast<char>(ReadCell(row, column).character);
    // Blanks are the space and the PC's other blank, character 0.
    const std::size_t start = line.find_first_not_of(std::string_view(" \0", 2));
    if (start == std::string::npos) continue;
    const std::size_t end = line.find_last_not_of(std::string_view(" \0", 2));
    // The line ends are the reader's, not characters of the code page.
    if (!text.empty()) text += '\n';
    AppendCp437AsUtf8(text, std::string_view(line).substr(start, end - start + 1));
  }
  if (!text.empty()) console.host->Announce(text);
}

}  // namespace quorblix
