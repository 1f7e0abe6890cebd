// Any bytes in the settings file's place: reading them must not crash or
// overrun, what was read must write and read back the same, and the screens
// that use the values afterwards (the pattern bar and the name area) must
// stay inside their tables and their rows.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "config/settings_file.h"
#include "host/scripted/scripted_host.h"
#include "names/letter_sets.h"
#include "names/name_generator.h"
#include "names/pattern_bar.h"
#include "screen/console.h"
#include "state/program_state.h"

namespace quorblix {

namespace {

// Longer patterns are no different to the screens, only slower to fill with.
constexpr std::size_t LongestFilledPattern = 200;
constexpr Cell Marker{'#', 0x1C};

void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "settings fuzz: %s\n", what);
  std::abort();
}

struct Stored {
  std::int16_t index;
  std::string current;
  std::string custom;
  decltype(LetterSet::inUse) consonantMarks;
  decltype(LetterSet::inUse) vowelMarks;
  bool operator==(const Stored&) const = default;
};

Stored Current() { return Stored{patternIndex, currentPattern, customPattern, consonants.inUse, vowels.inUse}; }

bool IsPlainText(const std::string& text) {
  return text.find_first_of(std::string("\r\0\x1a", 3)) == std::string::npos;
}

bool AnyInUse(const LetterSet& set) {
  for (std::size_t k = 1; k <= static_cast<std::size_t>(set.count); ++k) {
    if (IsInUse(set.inUse[k])) return true;
  }
  return false;
}

bool Fillable(const std::string& pattern) {
  if (pattern.size() > LongestFilledPattern) return false;
  // Without a letter in use of a set the pattern needs, the fill waits for
  // the player to switch one on: the program's own behaviour, not a fault.
  if (pattern.find(ConsonantSlot) != std::string::npos && !AnyInUse(consonants)) return false;
  if (pattern.find(VowelSlot) != std::string::npos && !AnyInUse(vowels)) return false;
  return true;
}

bool RowsKeptMarked(int firstWritten, int lastWritten) {
  for (int row = 1; row <= ScreenRows; ++row) {
    if (row == PatternBarRow || row == PatternTextRow || (row >= firstWritten && row <= lastWritten)) continue;
    for (int column = 1; column <= ScreenColumns; ++column) {
      if (!(ReadCell(row, column) == Marker)) return false;
    }
  }
  return true;
}

}  // namespace

}  // namespace quorblix

using namespace quorblix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool tablesLoaded = (LoadBuiltInTables(), true);
  (void)tablesLoaded;

  ReadSettingsFromBytes(std::string(reinterpret_cast<const char*>(data), size));
  const Stored read = Current();
  Check(IsPlainText(read.current) && IsPlainText(read.custom), "a pattern text holds CR, NUL or byte 26");
  ReadSettingsFromBytes(SettingsFileBytes());
  Check(Current() == read, "what was read does not write and read back the same");

  ScriptedHost host;
  host.sleepsReturnAtOnce = true;
  host.busyMicros = 0;
  AttachConsole(host);
  colorDisplay = -1;
  quitRequested = 0;
  arrowPressed = arrowVertical = arrowHorizontal = 0;
  for (int row = 1; row <= ScreenRows; ++row) {
    for (int column = 1; column <= ScreenColumns; ++column) PutCell(row, column, Marker.character, Marker.attribute);
  }
  host.PressNow(EnterKey);
  RunPatternBar();
  Check(patternIndex >= 1 && patternIndex <= PatternCount, "the bar left the pattern index outside the table");
  Check(RowsKeptMarked(0, -1), "the pattern bar wrote outside its rows");
  if (Fillable(currentPattern)) {
    FillNameArea();
    Check(RowsKeptMarked(NameAreaTop, NameAreaBottom), "the fill wrote outside the name area");
  }
  return 0;
}
