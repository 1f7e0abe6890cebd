#include "app/command_line.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

#include "names/letter_sets.h"
#include "platform/cp437_text.h"
#include "platform/utf8.h"

namespace quorblix {

const std::string_view GameHelp =
    "Usage: quorblix [--window] [--terminal-colours] [letters...]\n"
    "       quorblix --names [PATTERN] [--count N] [--seed N] [--all-letters]\n"
    "                        [--cp437]\n"
    "\n"
    "quorblix makes up names for aliens on an 80x25 text screen.\n"
    "\n"
    "Keys:\n"
    "  Left, Right  choose a name pattern\n"
    "  Up, Down     add a consonant or a vowel slot to the Custom pattern\n"
    "  Enter        make names\n"
    "  Esc          ask to quit\n"
    "  F4 configure   F5 instructions   F7 quit   F9 places   F10 titles\n"
    "\n"
    "Letters on the command line, in either case, anywhere in a word:\n"
    "  M  monochrome\n"
    "  C  colour (wins over M and over NO_COLOR)\n"
    "  S  silent\n"
    "\n"
    "Files:\n"
    "  quorblix.cnf  the settings, read and written: the current directory's when\n"
    "                there is one, else $XDG_CONFIG_HOME/quorblix/quorblix.cnf\n"
    "                (by default ~/.config/quorblix/quorblix.cnf)\n"
    "  quorblix.doc  the instructions (F5): the current directory's, else the copy\n"
    "                beside the program or in ../share/quorblix from it\n"
    "\n"
    "Options:\n"
    "  --window       play in a window of its own instead of the terminal\n"
    "                 (the default when started with no terminal and a display)\n"
    "  --terminal-colours  keep the terminal's own 16 colours (its theme)\n"
    "                 rather than the PC's exact ones\n"
    "  --names        names one a line on standard output, no screen needed\n"
    "                 (quorblix --names --help tells more)\n"
    "  -h, --help     show this text\n"
    "  -V, --version  show the version and the licence\n";

const std::string_view NamesHelp =
    "Usage: quorblix --names [PATTERN] [--count N] [--seed N] [--all-letters]\n"
    "                        [--cp437]\n"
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

constexpr auto OptionRows = std::to_array<OptionRow>({
    {"--window", "", true, false, "", "", "play in a window of its own"},
    {"--terminal-colours", "", true, false, "", "", "keep the terminal's own 16 colours"},
    {"--names", "", true, true, "", "", "names one a line on standard output"},
    {"--count", "", false, true, "N", "", "how many names"},
    {"--seed", "", false, true, "N", "", "the same seed gives the same names"},
    {"--all-letters", "", false, true, "", "", "every letter, not only those in use"},
    {"--cp437", "", false, true, "", "", "the PC's own bytes instead of UTF-8"},
    {"--help", "-h", true, true, "", "", "show the help"},
    {"--version", "-V", true, false, "", "", "show the version and the licence"},
});

constexpr auto LetterRows = std::to_array<LetterRow>({
    {'M', "monochrome"},
    {'C', "colour (wins over M)"},
    {'S', "silent"},
});

}  // namespace

const std::span<const OptionRow> OptionTable = OptionRows;
const std::span<const LetterRow> GameLetters = LetterRows;

namespace {

// The option's row, if the table has one of that name.
const OptionRow* FindOption(std::string_view name) {
  for (const OptionRow& row : OptionRows) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

struct Refused {
  std::string message;
  bool aboutNames = false;  // said as --names' refusal, whichever mode was read
};

// A word of the command line in a message: in single quotes, with every
// control character (C0, DEL and the C1 controls from U+0080 to U+009F, as
// the 8-bit CSI) and every byte that is not UTF-8 shown as '?', so that
// none reaches the terminal.
std::string Quoted(std::string_view word) {
  std::string text = "'";
  for (std::size_t i = 0; i < word.size();) {
    const std::size_t start = i;
    const std::optional<char32_t> c = NextUtf8Character(word, i);
    if (!c) {
      text += '?';
      i = start + 1;
    } else if (*c < 0x20 || (*c >= 0x7F && *c <= 0x9F)) {
      text += '?';
    } else {
      text += word.substr(start, i - start);
    }
  }
  return text + "'";
}

// A word that starts with "--", split at its first '='.
struct OptionWord {
  std::string_view word;
  std::string_view name;
  std::optional<std::string_view> value;
};

OptionWord SplitOption(std::string_view word) {
  const std::size_t equals = word.find('=');
  if (equals == std::string_view::npos) return {word, word, std::nullopt};
  return {word, word.substr(0, equals), word.substr(equals + 1)};
}

void TakesNoValue(const OptionWord& option) {
  if (option.value) throw Refused{std::string(option.name) + " takes no value"};
}

// The option's value: after its '=', else the next word.
std::string_view ValueOf(const OptionWord& option, const std::vector<std::string>& words, std::size_t& i) {
  if (option.value) return *option.value;
  if (i + 1 < words.size()) return words[++i];
  throw Refused{std::string(option.name) + " needs a number"};
}

long long WholeNumber(const OptionWord& option, std::string_view text, long long low, long long high) {
  long long value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc{} || stop != end || value < low || value > high) {
    throw Refused{std::string(option.name) + " takes a whole number from " + std::to_string(low) + " to " +
                  std::to_string(high) + ", not " + Quoted(text)};
  }
  return value;
}

// ---- The game ----------------------------------------------------------------

// One option of the game's; false when there is none of that name.
bool ReadGameOption(const OptionWord& option, CommandLine& line) {
  if (option.name == "--window") {
    TakesNoValue(option);
    line.window = true;
    return true;
  }
  if (option.name == "--terminal-colours") {
    TakesNoValue(option);
    line.terminalColours = true;
    return true;
  }
  return false;
}

// The refusal for a game's option that came before --names.
std::string GameOptionWithNames(const std::vector<std::string>& words, std::string_view names) {
  std::string_view game;
  for (const std::string& word : words) {
    if (word == names) break;
    if (word.starts_with("--")) game = SplitOption(word).name;
  }
  return std::string(game) + " is the game's option and does not go with --names";
}

// A word of the game's options that begins with "--".
void ReadGameOptionWord(const std::vector<std::string>& words, const std::string& word, CommandLine& line) {
  const OptionWord option = SplitOption(word);
  if (word == "--names") throw Refused{GameOptionWithNames(words, word), true};
  const OptionRow* row = FindOption(option.name);
  if (row == nullptr || !row->game || !ReadGameOption(option, line)) throw Refused{"unknown option " + Quoted(word)};
}

bool IsHelpOrVersion(const std::string& word) {
  return word == "-h" || word == "--help" || word == "-V" || word == "--version";
}

// Options come first and need no terminal; every other word is part of the
// command line the game reads its letters from. "--" ends the options. Help
// and the version answer at once, whatever follows them.
void ReadGameWords(const std::vector<std::string>& words, CommandLine& line) {
  bool optionsEnded = false;
  for (const std::string& word : words) {
    if (!optionsEnded && IsHelpOrVersion(word)) {
      line = CommandLine{};
      line.action = word == "-h" || word == "--help" ? Action::Help : Action::Version;
      return;
    }
    if (!optionsEnded && word == "--") {
      optionsEnded = true;
      continue;
    }
    if (!optionsEnded && word.starts_with("--")) {
      ReadGameOptionWord(words, word, line);
      continue;
    }
    if (!line.letters.empty()) line.letters += ' ';
    line.letters += word;
  }
}

// ---- --names -----------------------------------------------------------------

char UpperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// PATTERN in the game's own form, as the Custom entry would store it typed:
// a leading space is refused there and Enter drops the trailing ones; c and v
// are the slots, every other character upper-cased.
void ReadPattern(std::string_view given, NamesRequest& request) {
  if (given.size() == 1 && given[0] >= '1' && given[0] <= '9') {
    request.barPattern = given[0] - '0';
    return;
  }
  const std::optional<std::string> text = Cp437FromUtf8(given);
  if (!text) throw Refused{"the pattern " + Quoted(given) + " is not UTF-8 or holds a character the PC cannot show"};
  std::string_view typed = *text;
  while (!typed.empty() && typed.front() == ' ') typed.remove_prefix(1);
  while (!typed.empty() && typed.back() == ' ') typed.remove_suffix(1);
  std::string pattern;
  for (const char c : typed) {
    if (c == ConsonantSlot || c == VowelSlot)
      throw Refused{"the pattern holds \u263A or \u263B: write c and v for slots"};
    pattern += c == 'c' ? ConsonantSlot : c == 'v' ? VowelSlot : UpperCase(c);
  }
  request.pattern = pattern;
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A word made of the game's letters alone (M, C, S, in either case), as one
// would start the game with.
bool IsGameLetters(std::string_view word) {
  if (word.empty()) return false;
  for (const char c : word) {
    if (std::ranges::none_of(LetterRows, [c](const LetterRow& row) { return row.letter == UpperCase(c); }))
      return false;
  }
  return true;
}

// A word of a dash and a letter, as -h is.
bool IsShortOption(const std::string& word) { return word.size() >= 2 && word[0] == '-' && IsAsciiLetter(word[1]); }

// One option of --names's, --names itself among them; i moves on past a
// value given as the next word.
void ReadNamesOption(const OptionWord& option, const std::vector<std::string>& words, std::size_t& i, CommandLine& line,
                     bool& afterNames) {
  const OptionRow* row = FindOption(option.name);
  if (row == nullptr) throw Refused{"unknown option " + Quoted(option.word)};
  if (!row->names) throw Refused{std::string(option.name) + " is the game's option and does not go with --names"};
  NamesRequest& request = line.names;
  if (option.name == "--count") {
    request.count = WholeNumber(option, ValueOf(option, words, i), 1, MaxNamesCount);
  } else if (option.name == "--seed") {
    request.seed = WholeNumber(option, ValueOf(option, words, i), 0, MaxNamesSeed);
  } else if (option.name == "--all-letters" || option.name == "--cp437" || option.name == "--help" ||
             option.name == "--names") {
    if (option.name == "--names") afterNames = true;
    TakesNoValue(option);
    if (option.name == "--all-letters") request.allLetters = true;
    if (option.name == "--cp437") request.cp437 = true;
    if (option.name == "--help") line.action = Action::Help;
  } else {
    throw Refused{"unknown option " + Quoted(option.word)};
  }
}

// Options and one PATTERN in any order; "--" ends the options, for a pattern
// that starts with "-". A word of a dash and a letter is an option, as -h is.
// Before --names, a word of the game's letters alone is taken for them, not
// for a pattern, and refused.
void ReadNamesWords(const std::vector<std::string>& words, CommandLine& line) {
  std::optional<std::string_view> pattern;
  bool optionsEnded = false;
  bool afterNames = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (!optionsEnded && IsShortOption(word)) {
      if (word != "-h") throw Refused{"unknown option " + Quoted(word)};
      line.action = Action::Help;
    } else if (!afterNames && !optionsEnded && IsGameLetters(word)) {
      throw Refused{"the game's letters (" + Quoted(word) + ") do not go with --names; a PATTERN goes after it"};
    } else if (!optionsEnded && word == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && word.starts_with("--")) {
      ReadNamesOption(SplitOption(word), words, i, line, afterNames);
    } else {
      if (pattern) throw Refused{"one PATTERN only, not " + Quoted(*pattern) + " and " + Quoted(word)};
      pattern = word;
    }
  }
  if (pattern) ReadPattern(*pattern, line.names);
}

bool NamesChosen(const std::vector<std::string>& words) {
  for (const std::string& word : words) {
    if (word.starts_with("--")) return word == "--names";
  }
  return false;
}

}  // namespace

CommandLine ReadCommandLine(const std::vector<std::string>& words) {
  CommandLine line;
  line.mode = NamesChosen(words) ? Mode::Names : Mode::Game;
  try {
    if (line.mode == Mode::Names) {
      ReadNamesWords(words, line);
    } else {
      ReadGameWords(words, line);
    }
  } catch (const Refused& refused) {
    const bool names = line.mode == Mode::Names || refused.aboutNames;
    line = CommandLine{};
    line.mode = names ? Mode::Names : Mode::Game;
    line.action = Action::Refuse;
    line.refusal = std::string(names ? "quorblix --names: " : "quorblix: ") + refused.message + " (try 'quorblix " +
                   (names ? "--names " : "") + "--help')";
  }
  return line;
}

}  // namespace quorblix
