#include "screen/console_helpers.h"

#include <cmath>
#include <string>

#include "screen/chance.h"
#include "screen/console.h"

namespace quorblix {

std::int16_t RandomBetween(std::int16_t low, std::int16_t high) {
  // Random() is a draw over 2^24, exactly: the draw back, scaled in whole numbers.
  const auto n = static_cast<int>(ScaledRandomDraw(static_cast<std::uint32_t>(Random() * (1 << RandomDrawBits))));
  const int span = high - low + 1;
  // An empty range (high below low) has no number in it; low is the answer
  // rather than a division by zero.
  if (span <= 0) return low;
  return static_cast<std::int16_t>(low + n % span);
}

void WaitForDismissKey() {
  FlushKeys();
  for (;;) {
    const std::string key = ReadKey();
    if (key == "\x1b" || key == " " || key == "\r") return;
  }
}

void PauseOrKey(float seconds) {
  FlushKeys();
  const float start = SecondsSinceMidnight();
  while (std::fabs(start - SecondsSinceMidnight()) < seconds) {
    if (!ReadKey().empty()) return;
  }
}

int AttributeForeground(int attribute) {
  PollEvents();
  return attribute / 128 * 16 + attribute % 128 % 16;
}

int AttributeBackground(int attribute) {
  PollEvents();
  return attribute % 128 / 16;
}

// The console cannot report its colours, so they are read back through the
// probe cell: print its own character there in the current colours, read the
// attribute, then put the cell's old look back.
CursorAndColours SaveCursorAndColours(int probeRow, int probeColumn) {
  CursorAndColours saved;
  saved.row = CursorRow();
  saved.column = CursorColumn();
  const int oldAttribute = ScreenAttribute(probeRow, probeColumn);
  const std::string probeCharacter(1, static_cast<char>(ScreenChar(probeRow, probeColumn)));
  Locate(probeRow, probeColumn);
  PrintText(probeCharacter);
  const int currentAttribute = ScreenAttribute(probeRow, probeColumn);
  SetColour(AttributeForeground(oldAttribute), AttributeBackground(oldAttribute));
  Locate(probeRow, probeColumn);
  PrintText(probeCharacter);
  saved.foreground = AttributeForeground(currentAttribute);
  saved.background = AttributeBackground(currentAttribute);
  return saved;
}

void RestoreCursorAndColours(const CursorAndColours& saved) {
  Locate(saved.row, saved.column);
  SetColour(saved.foreground, saved.background);
}

}  // namespace quorblix
