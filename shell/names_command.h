// `quorblix --names`: names on standard output, made by the same generator
// from the same letter sets, patterns and settings as the name area, for
// scripts and pipes. Needs no terminal.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/host.h"

namespace quorblix {

constexpr long long MaxNamesCount = 1000000;
constexpr long long MaxNamesSeed = 1LL << 53;  // every whole number up to here is exact as a seed

// How the names are written: one a line as they are; one JSON string a line
// (NDJSON); or CSV, a header "name" then one quoted field a line. The names
// inside are the same bytes in each.
enum class NamesFormat { Text, Json, Csv };

// What to write, as read from the command line.
struct NamesRequest {
  // A pattern in the game's own form (slot codes, literals as the Custom
  // entry stores them); else pattern barPattern (1 to 9) of the bar; else the
  // pattern selected in the settings.
  std::optional<std::string> pattern{};
  int barPattern = 0;
  long long count = 0;              // 0: as many as one fill shows
  std::optional<long long> seed{};  // none: the time of day, to the microsecond
  bool allLetters = false;          // every letter of both sets, not only those in use
  bool cp437 = false;               // the PC's own bytes, not UTF-8
  NamesFormat format = NamesFormat::Text;
  bool unique = false;     // no name twice: the draws that repeat one are skipped
  bool printSeed = false;  // "seed N" on err first, N the seed used
};

// How many different names the pattern can make with the letters in use,
// capitals counted as they are written; UINT64_MAX stands for that many or
// more, which is more than any count.
std::uint64_t DistinctNames(const std::string& pattern);

// Reads the settings (never writes them) and writes names one a line to out,
// or one line on err and nothing to out. The exit status: 0, 2 for a pattern
// that cannot give names (or not as many different ones as --unique asks
// for), 1 when out cannot be written.
int RunNamesCommand(Host& host, const NamesRequest& request, std::FILE* out, std::FILE* err);

}  // namespace quorblix
