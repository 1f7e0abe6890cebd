#include "names/screen_taps.h"

#include "names/pattern_bar.h"

namespace quorblix {

namespace {

// The bar's entry whose label covers the column, or 0.
int EntryAt(int column, const std::array<NamePattern, PatternCount + 1>& patterns) {
  for (int entry = 1; entry <= PatternCount; ++entry) {
    const NamePattern& pattern = patterns[static_cast<std::size_t>(entry)];
    // ShowPattern shows one character for each of the slots.
    const int width = static_cast<int>(pattern.slots.size());
    if (column >= pattern.barColumn && column < pattern.barColumn + width) return entry;
  }
  return 0;
}

}  // namespace

std::vector<KeyPress> KeysForTap(int row, int column, Awaiting awaiting, int selected,
                                 const std::array<NamePattern, PatternCount + 1>& patterns) {
  if (row < 1 || row > ScreenRows || column < 1 || column > ScreenColumns) return {};
  if (awaiting == Awaiting::AnyKey) return {TapAnyKey};
  if (awaiting != Awaiting::PatternBar || row != PatternBarRow) return {};
  if (selected < 1 || selected > PatternCount) return {};
  const int entry = EntryAt(column, patterns);
  if (entry == 0) return {};
  // The bar wraps round at both ends, as the arrows move it.
  const int rightward = (entry - selected + PatternCount) % PatternCount;
  // A count of one key each: braces would read as a list of two.
  const auto presses = [](int count, KeyPress key) {
    return std::vector<KeyPress>(static_cast<std::size_t>(count), key);  // NOLINT(modernize-return-braced-init-list)
  };
  if (rightward <= PatternCount / 2) return presses(rightward, RightKey);
  return presses(PatternCount - rightward, LeftKey);
}

std::vector<KeyPress> KeysForTapNow(int row, int column) {
  return KeysForTap(row, column, awaiting, patternIndex, patternTable);
}

}  // namespace quorblix
