// The two letter sets and the table of name patterns, built in, and the
// player's default selection. The sets, the table and the selection
// themselves are program state (state/program_state.h).
#pragma once

#include <cstdint>

#include "state/program_state.h"

namespace quorblix {

// Only the exact value -1 marks a letter as in use.
constexpr bool IsInUse(std::int16_t mark) { return mark == -1; }

// Slot codes of a pattern string; every other byte is a literal character.
constexpr char ConsonantSlot = '\x01';
constexpr char VowelSlot = '\x02';

// The Custom entry is the bar's last: a new pattern goes before it.
constexpr int CustomPatternIndex = PatternCount;
constexpr int CustomPatternMax = 78;

// Fills the letters, the counts and the pattern table; leaves the in-use
// marks and the selection alone.
void LoadBuiltInTables();
// Pattern 1, empty pattern texts and the default in-use marks.
void LoadDefaultSelection();

}  // namespace quorblix
