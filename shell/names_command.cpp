#include "shell/names_command.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "config/settings_file.h"
#include "names/letter_sets.h"
#include "names/name_generator.h"
#include "screen/chance.h"

namespace quorblix {

namespace {

constexpr std::size_t OutputChunk = std::size_t{64} * 1024;

struct BadInput {
  std::string message;
};

// A pattern of the bar as Enter leaves it: the custom pattern loses its
// trailing spaces.
std::string PatternOfEntry(int index) {
  if (index != CustomPatternIndex) return patternTable[index].slots;
  std::string pattern = customPattern;
  while (!pattern.empty() && pattern.back() == ' ') pattern.pop_back();
  if (pattern.empty()) throw BadInput{"the custom pattern (9) in quorblix.cnf is empty"};
  return pattern;
}

std::string ChosenPattern(const NamesRequest& request) {
  if (request.pattern) return *request.pattern;
  if (request.barPattern != 0) return PatternOfEntry(request.barPattern);
  return PatternOfEntry(patternIndex >= 1 && patternIndex <= PatternCount ? patternIndex : 1);
}

bool AnyInUse(const LetterSet& set) {
  for (int k = 1; k <= set.count; ++k) {
    if (IsInUse(set.inUse[k])) return true;
  }
  return false;
}

void CheckPattern(const std::string& pattern, bool cp437) {
  if (pattern.empty()) throw BadInput{"the pattern is empty"};
  if (pattern.size() > static_cast<std::size_t>(CustomPatternMax)) {
    throw BadInput{"the pattern is " + std::to_string(pattern.size()) + " characters long; a row holds " +
                   std::to_string(CustomPatternMax)};
  }
  if (cp437 && pattern.find_first_of("\r\n") != std::string::npos) {
    throw BadInput{"the pattern holds a line break, which --cp437 would write as it is"};
  }
  if (pattern.find(ConsonantSlot) != std::string::npos && !AnyInUse(consonants)) {
    throw BadInput{"the pattern has a consonant slot but no consonant is in use (F4, or --all-letters)"};
  }
  if (pattern.find(VowelSlot) != std::string::npos && !AnyInUse(vowels)) {
    throw BadInput{"the pattern has a vowel slot but no vowel is in use (F4, or --all-letters)"};
  }
}

void UseAllLetters(LetterSet& set) {
  for (int k = 1; k <= set.count; ++k) set.inUse[k] = -1;
}

}  // namespace

int RunNamesCommand(Host& host, const NamesRequest& request, std::FILE* out, std::FILE* err) {
  std::string pattern;
  try {
    ReadSettings();
    LoadBuiltInTables();
    if (request.allLetters) {
      UseAllLetters(consonants);
      UseAllLetters(vowels);
    }
    pattern = ChosenPattern(request);
    CheckPattern(pattern, request.cp437);
  } catch (const BadInput& bad) {
    std::fprintf(err, "quorblix --names: %s\n", bad.message.c_str());
    return 2;
  }

  const double seed = request.seed ? static_cast<double>(*request.seed) : static_cast<double>(host.TimeOfDay());
  NameLineWriter writer(pattern, !request.cp437, RandomStateOfSeed(seed));
  const long long linesPerChunk = std::max<long long>(1, static_cast<long long>(OutputChunk / writer.MaxLineBytes()));
  std::vector<char> chunk(static_cast<std::size_t>(linesPerChunk) * writer.MaxLineBytes());
  long long left = request.count != 0 ? request.count : NameAreaCapacity(static_cast<int>(pattern.size()));
  bool written = true;
  while (left > 0 && written) {
    const long long lines = std::min(left, linesPerChunk);
    const auto size = static_cast<std::size_t>(writer.Write(chunk.data(), lines) - chunk.data());
    written = std::fwrite(chunk.data(), 1, size, out) == size;
    left -= lines;
  }
  if (!written || std::fflush(out) != 0) {
    std::fprintf(err, "quorblix --names: cannot write the names: %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}

}  // namespace quorblix
