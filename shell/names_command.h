// `quorblix --names`: names on standard output, made by the same generator
// from the same letter sets, patterns and settings as the name area, for
// scripts and pipes. Needs no terminal.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "platform/host.h"

namespace quorblix {

constexpr long long MaxNamesCount = 1000000;
constexpr long long MaxNamesSeed = 1LL << 53;  // every whole number up to here is exact as a seed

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
};

// Reads the settings (never writes them) and writes names one a line to out,
// or one line on err and nothing to out. The exit status: 0, 2 for a pattern
// that cannot give names, 1 when out cannot be written.
int RunNamesCommand(Host& host, const NamesRequest& request, std::FILE* out, std::FILE* err);

}  // namespace quorblix
