#include "app/command_line.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "names/letter_sets.h"
#include "platform/cp437_text.h"
#include "platform/result.h"
#include "platform/utf8.h"

namespace quorblix {

const std::string_view GameHelp =
    "Usage: quorblix [--window] [--terminal-colours] [--seed N] [letters...]\n"
    "       quorblix --names [PATTERN] [--count N] [--seed N] [--all-letters]\n"
    "                        [--cp437] [--format text|json|csv] [--unique]\n"
    "                        [--print-seed]\n"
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
    "  --seed N       the same N, settings and keys give the same screens\n"
    "                 (0 to 9007199254740992; without it, the clock)\n"
    "  --names        names one a line on standard output, no screen needed\n"
    "                 (quorblix --names --help tells more)\n"
    "  -h, --help     show this text\n"
    "  -V, --version  show the version and the licence\n";

const std::string_view NamesHelp =
    "Usage: quorblix --names [PATTERN] [--count N] [--seed N] [--all-letters]\n"
    "                        [--cp437] [--format text|json|csv] [--unique]\n"
    "                        [--print-seed]\n"
    "\n"
    "Writes names one a line, as the name area would show them, and exits.\n"
    "\n"
    "  PATTERN        c a consonant, v a vowel, any other character itself (cvccv);\n"
    "                 1 to 9 picks a pattern of the bar. Without it, the pattern\n"
    "                 selected in quorblix.cnf, else pattern 1.\n"
    "  --count N      how many names, 1 to 1000000 (default: a screenful)\n"
    "  --seed N       the same N gives the same names, 0 to 9007199254740992\n"
    "                 (without it, one from the clock)\n"
    "  --all-letters  every letter of both sets, not only those in use\n"
    "  --cp437        the PC's own bytes instead of UTF-8 (not with --format json)\n"
    "  --format FORMAT  text (the default): one name a line; json: one JSON string\n"
    "                 a line; csv: a header 'name', then one quoted field a line\n"
    "  --unique       no name twice (refused when the pattern cannot make --count\n"
    "                 different names with the letters in use)\n"
    "  --print-seed   write 'seed N' on standard error, N the seed used\n"
    "  -h, --help     show this text\n"
    "\n"
    "The letters in use are those of quorblix.cnf (F4): the current directory's,\n"
    "else the one in $XDG_CONFIG_HOME/quorblix/ (by default ~/.config/quorblix/).\n"
    "Status 2 and one line on standard error for bad input.\n";

namespace {

// Why the words are refused. Every step of the reading returns one, or none
// when it read its words: the page's program is built without exception
// catching, so nothing here throws.
struct Refused {
  std::string message;
  bool aboutNames = false;  // said as --names' refusal, whichever mode was read
};
using Refusal = std::optional<Refused>;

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

// The option of that name in the table, or none.
const OptionSpec* FindOption(std::string_view name) {
  for (const OptionSpec& entry : CommandLineOptions) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

bool Serves(const OptionSpec& entry, Mode mode) {
  return entry.mode == OptionFor::Both || (entry.mode == OptionFor::Game) == (mode == Mode::Game);
}

// The choices of an option as a phrase: "text, json or csv".
std::string ChoicesText(std::string_view choices) {
  std::string text;
  for (std::size_t start = 0; start < choices.size();) {
    std::size_t end = choices.find(' ', start);
    if (end == std::string_view::npos) end = choices.size();
    if (!text.empty()) text += end == choices.size() ? " or " : ", ";
    text += choices.substr(start, end - start);
    start = end + 1;
  }
  return text;
}

bool IsChoice(std::string_view choices, std::string_view value) {
  for (std::size_t start = 0; start <= choices.size();) {
    std::size_t end = choices.find(' ', start);
    if (end == std::string_view::npos) end = choices.size();
    if (!value.empty() && choices.substr(start, end - start) == value) return true;
    start = end + 1;
  }
  return false;
}

// The option's value as its table entry has it: none (refused when one
// is given after '='); else after its '=', or the next word; one of its
// choices where it has them.
Result<std::string_view> ValueOf(const OptionSpec& entry, const OptionWord& option,
                                 const std::vector<std::string>& words, std::size_t& i) {
  if (entry.value.empty()) {
    if (option.value) return Failure{std::string(option.name) + " takes no value"};
    return std::string_view{};
  }
  const std::string what = entry.choices.empty() ? "a number" : ChoicesText(entry.choices);
  std::string_view value;
  if (option.value) {
    value = *option.value;
  } else if (i + 1 < words.size()) {
    value = words[++i];
  } else {
    return Failure{std::string(option.name) + " needs " + what};
  }
  if (!entry.choices.empty() && !IsChoice(entry.choices, value)) {
    return Failure{std::string(option.name) + " takes " + what + ", not " + Quoted(value)};
  }
  return value;
}

Result<long long> WholeNumber(const OptionWord& option, std::string_view text, long long low, long long high) {
  long long value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc{} || stop != end || value < low || value > high) {
    return Failure{std::string(option.name) + " takes a whole number from " + std::to_string(low) + " to " +
                   std::to_string(high) + ", not " + Quoted(text)};
  }
  return value;
}

// ---- The game ----------------------------------------------------------------

// One option of the game's; false when the game has none of that name. i
// moves on past a value given as the next word.
Result<bool> ReadGameOption(const OptionWord& option, const std::vector<std::string>& words, std::size_t& i,
                            CommandLine& line) {
  const OptionSpec* entry = FindOption(option.name);
  // --names, --help and --version are read before any option is.
  if (entry == nullptr || !Serves(*entry, Mode::Game) || entry->name == "--names" || entry->name == "--help" ||
      entry->name == "--version") {
    return false;
  }
  const Result<std::string_view> value = ValueOf(*entry, option, words, i);
  if (!value) return Failure{value.reason()};
  if (entry->name == "--window") line.window = true;
  if (entry->name == "--terminal-colours") line.terminalColours = true;
  if (entry->name == "--seed") {
    const Result<long long> seed = WholeNumber(option, *value, 0, MaxNamesSeed);
    if (!seed) return Failure{seed.reason()};
    line.seed = *seed;
  }
  return true;
}

// The refusal for a game's option that came before --names.
std::string GameOptionWithNames(const std::vector<std::string>& words, std::string_view names) {
  std::string_view game;
  for (const std::string& word : words) {
    if (word == names) break;
    if (word.starts_with("--")) game = SplitOption(word).name;
  }
  const OptionSpec* entry = FindOption(game);
  if (entry != nullptr && entry->mode == OptionFor::Both) return std::string(game) + " goes after --names";
  return std::string(game) + " is the game's option and does not go with --names";
}

// A word of the game's options that begins with "--".
Refusal ReadGameOptionWord(const std::vector<std::string>& words, std::size_t& i, CommandLine& line) {
  const std::string& word = words[i];
  const OptionWord option = SplitOption(word);
  if (word == "--names") return Refused{GameOptionWithNames(words, word), true};
  const Result<bool> known = ReadGameOption(option, words, i, line);
  if (!known) return Refused{known.reason()};
  if (!*known) return Refused{"unknown option " + Quoted(word)};
  return std::nullopt;
}

bool IsHelpOrVersion(const std::string& word) {
  return word == "-h" || word == "--help" || word == "-V" || word == "--version";
}

// Options come first and need no terminal; every other word is part of the
// command line the game reads its letters from. "--" ends the options. Help
// and the version answer at once, whatever follows them.
Refusal ReadGameWords(const std::vector<std::string>& words, CommandLine& line) {
  bool optionsEnded = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (!optionsEnded && IsHelpOrVersion(word)) {
      line = CommandLine{};
      line.action = word == "-h" || word == "--help" ? Action::Help : Action::Version;
      return std::nullopt;
    }
    if (!optionsEnded && word == "--") {
      optionsEnded = true;
      continue;
    }
    if (!optionsEnded && word.starts_with("--")) {
      if (Refusal refused = ReadGameOptionWord(words, i, line)) return refused;
      continue;
    }
    if (!line.letters.empty()) line.letters += ' ';
    line.letters += word;
  }
  return std::nullopt;
}

// ---- --names -----------------------------------------------------------------

char UpperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// PATTERN in the game's own form, as the Custom entry would store it typed:
// a leading space is refused there and Enter drops the trailing ones; c and v
// are the slots, every other character upper-cased.
Refusal ReadPattern(std::string_view given, NamesRequest& request) {
  if (given.size() == 1 && given[0] >= '1' && given[0] <= '9') {
    request.barPattern = given[0] - '0';
    return std::nullopt;
  }
  const std::optional<std::string> text = Cp437FromUtf8(given);
  if (!text) return Refused{"the pattern " + Quoted(given) + " is not UTF-8 or holds a character the PC cannot show"};
  std::string_view typed = *text;
  while (!typed.empty() && typed.front() == ' ') typed.remove_prefix(1);
  while (!typed.empty() && typed.back() == ' ') typed.remove_suffix(1);
  std::string pattern;
  for (const char c : typed) {
    if (c == ConsonantSlot || c == VowelSlot)
      return Refused{"the pattern holds \u263A or \u263B: write c and v for slots"};
    pattern += c == 'c' ? ConsonantSlot : c == 'v' ? VowelSlot : UpperCase(c);
  }
  request.pattern = pattern;
  return std::nullopt;
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A word made of the game's letters alone (M, C, S, in either case), as one
// would start the game with.
bool IsGameLetters(std::string_view word) {
  if (word.empty()) return false;
  for (const char c : word) {
    // Not std::ranges: the page's C++ library has no range algorithms.
    if (std::none_of(GameLetters.begin(), GameLetters.end(),
                     [c](const LetterRow& row) { return row.letter == UpperCase(c); })) {
      return false;
    }
  }
  return true;
}

// A word of a dash and a letter, as -h is.
bool IsShortOption(const std::string& word) { return word.size() >= 2 && word[0] == '-' && IsAsciiLetter(word[1]); }

NamesFormat FormatNamed(std::string_view name) {
  return name == "json" ? NamesFormat::Json : name == "csv" ? NamesFormat::Csv : NamesFormat::Text;
}

// One option of --names's, --names itself among them; i moves on past a
// value given as the next word.
Refusal ReadNamesOption(const OptionWord& option, const std::vector<std::string>& words, std::size_t& i,
                        CommandLine& line, bool& afterNames) {
  NamesRequest& request = line.names;
  const OptionSpec* entry = FindOption(option.name);
  if (entry == nullptr || entry->name == "--version") return Refused{"unknown option " + Quoted(option.word)};
  if (!Serves(*entry, Mode::Names)) {
    return Refused{std::string(option.name) + " is the game's option and does not go with --names"};
  }
  const Result<std::string_view> value = ValueOf(*entry, option, words, i);
  if (!value) return Refused{value.reason()};
  const std::string_view name = entry->name;
  if (name == "--count" || name == "--seed") {
    const bool count = name == "--count";
    const Result<long long> number = WholeNumber(option, *value, count ? 1 : 0, count ? MaxNamesCount : MaxNamesSeed);
    if (!number) return Refused{number.reason()};
    if (count) {
      request.count = *number;
    } else {
      request.seed = *number;
    }
  }
  if (name == "--format") request.format = FormatNamed(*value);
  if (name == "--names") afterNames = true;
  if (name == "--all-letters") request.allLetters = true;
  if (name == "--cp437") request.cp437 = true;
  if (name == "--unique") request.unique = true;
  if (name == "--print-seed") request.printSeed = true;
  if (name == "--help") line.action = Action::Help;
  return std::nullopt;
}

// Options and one PATTERN in any order; "--" ends the options, for a pattern
// that starts with "-". A word of a dash and a letter is an option, as -h is.
// Before --names, a word of the game's letters alone is taken for them, not
// for a pattern, and refused.
Refusal ReadNamesWords(const std::vector<std::string>& words, CommandLine& line) {
  std::optional<std::string_view> pattern;
  bool optionsEnded = false;
  bool afterNames = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (!optionsEnded && IsShortOption(word)) {
      if (word != "-h") return Refused{"unknown option " + Quoted(word)};
      line.action = Action::Help;
    } else if (!afterNames && !optionsEnded && IsGameLetters(word)) {
      return Refused{"the game's letters (" + Quoted(word) + ") do not go with --names; a PATTERN goes after it"};
    } else if (!optionsEnded && word == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && word.starts_with("--")) {
      if (Refusal refused = ReadNamesOption(SplitOption(word), words, i, line, afterNames)) return refused;
    } else {
      if (pattern) return Refused{"one PATTERN only, not " + Quoted(*pattern) + " and " + Quoted(word)};
      pattern = word;
    }
  }
  if (pattern) {
    if (Refusal refused = ReadPattern(*pattern, line.names)) return refused;
  }
  if (line.names.format == NamesFormat::Json && line.names.cp437) {
    return Refused{"--format json writes UTF-8 and does not go with --cp437"};
  }
  return std::nullopt;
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
  const Refusal refused = line.mode == Mode::Names ? ReadNamesWords(words, line) : ReadGameWords(words, line);
  if (refused) {
    const bool names = line.mode == Mode::Names || refused->aboutNames;
    line = CommandLine{};
    line.mode = names ? Mode::Names : Mode::Game;
    line.action = Action::Refuse;
    line.refusal = std::string(names ? "quorblix --names: " : "quorblix: ") + refused->message + " (try 'quorblix " +
                   (names ? "--names " : "") + "--help')";
  }
  return line;
}

}  // namespace quorblix
