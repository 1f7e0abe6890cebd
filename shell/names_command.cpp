#include "shell/names_command.h"

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "config/settings_file.h"
#include "names/letter_sets.h"
#include "names/name_generator.h"
#include "screen/console.h"

const std::string_view NamesCommandHelp =
    "Usage: quorblix --names [PATTERN] [--count N] [--seed N] [--all-letters] [--cp437]\n"
    "\n"
    "Writes names one a line, as the name area would show them, and exits.\n"
    "\n"
    "  PATTERN        c a consonant, v a vowel, any other character itself (cvccv);\n"
    "                 1 to 9 picks a pattern of the bar. Without it, the pattern\n"
    "                 selected in quorblix.cnf, else pattern 1.\n"
    "  --count N      how many names, 1 to 1000000 (default: a screenful)\n"
    "  --seed N       the same N gives the same names, 0 to 9007199254740992\n"
    "  --all-letters  every letter of both sets, not only those in use\n"
    "  --cp437        the PC's own bytes instead of UTF-8\n"
    "\n"
    "The letters in use are those of quorblix.cnf (F4): the current directory's,\n"
    "else the one in $XDG_CONFIG_HOME/quorblix/ (by default ~/.config/quorblix/).\n"
    "Status 2 and one line on standard error for bad input.\n";

namespace {

constexpr long long MaxCount = 1000000;
constexpr long long MaxSeed = 1LL << 53;  // every whole number up to here is exact as a seed
constexpr std::size_t OutputChunk = 64 * 1024;

struct BadInput {
  std::string message;
};

struct NamesRequest {
  std::optional<std::string> pattern;
  long long count = 0;  // 0: as many as one fill shows
  std::optional<long long> seed;
  bool allLetters = false;
  bool cp437 = false;
  bool help = false;
};

// Words from the command line, quoted for an error line; control bytes are
// not sent to the terminal.
std::string Quoted(std::string_view word) {
  std::string text = "\"";
  for (const char c : word) text += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
  return text + "\"";
}

std::optional<long long> WholeNumber(std::string_view text, long long low, long long high) {
  long long value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc{} || stop != end || value < low || value > high) return std::nullopt;
  return value;
}

NamesRequest ParseNamesWords(const std::vector<std::string>& words) {
  NamesRequest request;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (!optionsEnded && word.starts_with("--")) {
      if (word == "--") {
        optionsEnded = true;
        continue;
      }
      const std::size_t equals = word.find('=');
      const std::string name = word.substr(0, equals);
      if (name == "--count" || name == "--seed") {
        std::string value;
        if (equals != std::string::npos) {
          value = word.substr(equals + 1);
        } else if (i + 1 < words.size()) {
          value = words[++i];
        } else {
          throw BadInput{name + " needs a number"};
        }
        if (name == "--count") {
          const auto count = WholeNumber(value, 1, MaxCount);
          if (!count) throw BadInput{"--count takes a whole number from 1 to 1000000, not " + Quoted(value)};
          request.count = *count;
        } else {
          request.seed = WholeNumber(value, 0, MaxSeed);
          if (!request.seed) {
            throw BadInput{"--seed takes a whole number from 0 to " + std::to_string(MaxSeed) + ", not " +
                           Quoted(value)};
          }
        }
        continue;
      }
      bool ignored = false;
      bool* flag = name == "--all-letters" ? &request.allLetters
                   : name == "--cp437"     ? &request.cp437
                   : name == "--help"      ? &request.help
                   : name == "--names"     ? &ignored  // the command itself
                                           : nullptr;
      if (flag == nullptr) throw BadInput{"unknown option " + Quoted(word)};
      if (equals != std::string::npos) throw BadInput{name + " takes no value"};
      *flag = true;
      continue;
    }
    if (request.pattern) throw BadInput{"one PATTERN only, not " + Quoted(*request.pattern) + " and " + Quoted(word)};
    request.pattern = word;
  }
  return request;
}

char UpperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// A pattern of the bar as Enter leaves it: the custom pattern loses its
// trailing spaces.
std::string PatternOfEntry(int index) {
  if (index != CustomPatternIndex) return patternTable[index].slots;
  std::string pattern = customPattern;
  while (!pattern.empty() && pattern.back() == ' ') pattern.pop_back();
  if (pattern.empty()) throw BadInput{"the custom pattern (9) in quorblix.cnf is empty"};
  return pattern;
}

std::string ChosenPattern(const NamesRequest& request, const Utf8Codec& utf8) {
  if (!request.pattern) return PatternOfEntry(patternIndex >= 1 && patternIndex <= PatternCount ? patternIndex : 1);
  const std::string& given = *request.pattern;
  if (given.size() == 1 && given[0] >= '1' && given[0] <= '9') return PatternOfEntry(given[0] - '0');
  const std::optional<std::string> text = utf8.cp437FromUtf8(given);
  if (!text) {
    throw BadInput{"the pattern " + Quoted(given) + " is not UTF-8 or holds a character the PC cannot show"};
  }
  // Typed into the Custom entry, a leading space is refused, and Enter drops
  // the trailing ones.
  std::string_view typed = *text;
  while (!typed.empty() && typed.front() == ' ') typed.remove_prefix(1);
  while (!typed.empty() && typed.back() == ' ') typed.remove_suffix(1);
  std::string pattern;
  for (const char c : typed) {
    if (c == ConsonantSlot || c == VowelSlot) throw BadInput{"the pattern holds \u263A or \u263B: write c and v for slots"};
    pattern += c == 'c' ? ConsonantSlot : c == 'v' ? VowelSlot : UpperCase(c);
  }
  return pattern;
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

bool WriteOut(const std::string& bytes, std::FILE* out) {
  return std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
}

}  // namespace

bool IsNamesCommand(const std::vector<std::string>& words) {
  for (const std::string& word : words) {
    if (word.starts_with("--")) return word == "--names";
  }
  return false;
}

int RunNamesCommand(Host& host, const std::vector<std::string>& words, std::FILE* out, std::FILE* err,
                    const Utf8Codec& utf8) {
  std::string pattern;
  NamesRequest request;
  try {
    request = ParseNamesWords(words);
    if (!request.help) {
      AttachConsole(host);
      ReadSettings();
      LoadBuiltInTables();
      if (request.allLetters) {
        UseAllLetters(consonants);
        UseAllLetters(vowels);
      }
      pattern = ChosenPattern(request, utf8);
      CheckPattern(pattern, request.cp437);
    }
  } catch (const BadInput& bad) {
    std::fprintf(err, "quorblix --names: %s\n", bad.message.c_str());
    return 2;
  }

  bool written = true;
  if (request.help) {
    written = WriteOut(std::string(NamesCommandHelp), out);
  } else {
    Randomize(request.seed ? static_cast<double>(*request.seed) : static_cast<double>(host.TimeOfDay()));
    const long long count = request.count != 0 ? request.count : NameAreaCapacity(static_cast<int>(pattern.size()));
    std::string chunk;
    chunk.reserve(OutputChunk + 4 * pattern.size() + 1);
    for (long long i = 0; i < count && written; ++i) {
      std::string name = GenerateName(pattern);
      CapitaliseName(name);
      if (request.cp437) {
        chunk += name;
      } else {
        utf8.appendCp437AsUtf8(chunk, name);
      }
      chunk += '\n';
      if (chunk.size() >= OutputChunk) {
        written = WriteOut(chunk, out);
        chunk.clear();
      }
    }
    if (written) written = WriteOut(chunk, out);
  }
  if (!written || std::fflush(out) != 0) {
    std::fprintf(err, "quorblix --names: cannot write the names: %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}
