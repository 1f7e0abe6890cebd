// The program's command line, read once for both of its modes: the game, and
// `quorblix --names`. One set of messages for both: a word of the command
// line is shown in single quotes, and every refusal ends with where help is.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/names_command.h"

namespace quorblix {

enum class Mode { Game, Names };
enum class Action { Run, Help, Version, Refuse };

struct CommandLine {
  Mode mode = Mode::Game;
  Action action = Action::Run;
  // The game's options. A new one gets its row in OptionTable, is read in
  // ReadGameOption (app/command_line.cpp) and listed in GameHelp.
  bool window = false;           // --window: the desktop window host
  bool terminalColours = false;  // --terminal-colours: the terminal's own 16 colours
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

// The options, a row each: the reader takes an option only in the modes its
// row names, and the shells' completions are written from these rows at
// build time (tools/completions.cpp). A new option gets its row here.
struct OptionRow {
  std::string_view name;       // "--count"
  std::string_view shortName;  // "-h", or empty
  bool game;                   // taken on the game's command line
  bool names;                  // taken by --names
  std::string_view value;      // what follows it ("N"), empty when nothing does
  std::string_view choices;    // the values it takes, separated by spaces; empty for any
  std::string_view summary;    // a few words, for the completions
};
extern const std::span<const OptionRow> OptionTable;

// The letters the game reads from its words (screens/display_options.cpp),
// in either case.
struct LetterRow {
  char letter;
  std::string_view summary;
};
extern const std::span<const LetterRow> GameLetters;

// The texts of `quorblix --help` and `quorblix --names --help`.
extern const std::string_view GameHelp;
extern const std::string_view NamesHelp;

}  // namespace quorblix
