// The program's command line, read once for both of its modes: the game, and
// `quorblix --names`. One set of messages for both: a word of the command
// line is shown in single quotes, and every refusal ends with where help is.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/names_command.h"

namespace quorblix {

enum class Mode { Game, Names };
enum class Action { Run, Help, Version, Refuse };

// The options, one table for the reader, the help texts' test and the shell
// completions written at build time. An option is read only when it is here.
enum class OptionFor { Game, Names, Both };
struct OptionSpec {
  std::string_view name;       // "--count"
  std::string_view shortName;  // "-h", or empty
  OptionFor mode;
  // What its value is ("N" a whole number, "FORMAT" one of choices), or
  // empty for an option that takes none.
  std::string_view value;
  std::string_view choices;  // the words the value may be, separated by spaces
  std::string_view help;     // a few words, as in the help texts
};

inline constexpr std::array<OptionSpec, 12> CommandLineOptions{{
    {"--window", "", OptionFor::Game, "", "", "play in a window of its own"},
    {"--terminal-colours", "", OptionFor::Game, "", "", "keep the terminal's own 16 colours"},
    {"--seed", "", OptionFor::Both, "N", "", "the same N gives the same names"},
    {"--names", "", OptionFor::Both, "", "", "names one a line on standard output"},
    {"--count", "", OptionFor::Names, "N", "", "how many names"},
    {"--all-letters", "", OptionFor::Names, "", "", "every letter of both sets"},
    {"--cp437", "", OptionFor::Names, "", "", "the PC's own bytes instead of UTF-8"},
    {"--format", "", OptionFor::Names, "FORMAT", "text json csv", "text, JSON strings or CSV"},
    {"--unique", "", OptionFor::Names, "", "", "no name twice"},
    {"--print-seed", "", OptionFor::Names, "", "", "write the seed on standard error"},
    {"--help", "-h", OptionFor::Both, "", "", "show the help"},
    {"--version", "-V", OptionFor::Game, "", "", "show the version and the licence"},
}};

// The letters the game reads from its words (screens/display_options.cpp),
// in either case; the completions offer them too.
struct LetterRow {
  char letter;
  std::string_view help;
};
inline constexpr std::array<LetterRow, 3> GameLetters{{
    {'M', "monochrome"},
    {'C', "colour (wins over M)"},
    {'S', "silent"},
}};

struct CommandLine {
  Mode mode = Mode::Game;
  Action action = Action::Run;
  // The game's options. A new one goes in CommandLineOptions, is read in
  // ReadGameOption (app/command_line.cpp) and listed in GameHelp.
  bool window = false;            // --window: the desktop window host
  bool terminalColours = false;   // --terminal-colours: the terminal's own 16 colours
  std::optional<long long> seed;  // --seed N: the game's chance starts from N
  // Every word of the game's command line that is not an option, joined by
  // spaces: the game reads its letters (M, C, S) from it.
  std::string letters;
  // --names: what to write.
  NamesRequest names;
  // Action::Refuse: the one line for standard error, without its newline.
  std::string refusal;
};

// words: the arguments after the program name. The command is --names when
// the first word that starts with "--" is "--names".
CommandLine ReadCommandLine(const std::vector<std::string>& words);

// The texts of `quorblix --help` and `quorblix --names --help`.
extern const std::string_view GameHelp;
extern const std::string_view NamesHelp;

}  // namespace quorblix
