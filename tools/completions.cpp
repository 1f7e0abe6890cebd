// Writes quorblix's completion script for bash, zsh or fish on standard
// output, from the command line's own table of options and letters
// (app/command_line.h), so that what the shells offer is what the program
// takes. The build runs it (tools/CMakeLists.txt).
//   completions bash|zsh|fish
//
// Every script follows the reader's rules: the first word that starts with
// "--" chooses the mode (--names, else the game), so --names is offered only
// before any other option; a word beginning with '-' completes to the
// options of the mode, any other word of the game to its letters; after an
// option that takes a value only its choices (if it has any) follow; after
// "--" nothing is offered.
#include <iostream>
#include <string>
#include <string_view>

#include "app/command_line.h"

namespace quorblix {

namespace {

// Which rows a word beginning with '-' completes to: before any option
// (the game's options and --names), after a game's option, after --names.
enum class Offer { Start, Game, Names };

constexpr std::string_view NamesOption = "--names";

bool Offered(const OptionSpec& row, Offer offer) {
  switch (offer) {
    case Offer::Start: return row.mode != OptionFor::Names;
    case Offer::Game: return (row.mode != OptionFor::Names) && row.name != NamesOption;
    case Offer::Names: return (row.mode != OptionFor::Game) && row.name != NamesOption;
  }
  return false;
}

// The option words of the rows offered, separated by spaces.
std::string OptionWords(Offer offer) {
  std::string words;
  for (const OptionSpec& row : CommandLineOptions) {
    if (!Offered(row, offer)) continue;
    for (const std::string_view name : {row.name, row.shortName}) {
      if (name.empty()) continue;
      if (!words.empty()) words += ' ';
      words += name;
    }
  }
  return words;
}

// Text in single quotes for bash and zsh.
std::string ShellQuoted(std::string_view text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Text in single quotes for fish, which escapes ' and \ inside them.
std::string FishQuoted(std::string_view text) {
  std::string quoted = "'";
  for (const char c : text) {
    if (c == '\'' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "'";
}

std::string LetterWords() {
  std::string words;
  for (const LetterRow& row : GameLetters) {
    if (!words.empty()) words += ' ';
    words += row.letter;
  }
  return words;
}

void WriteBash(std::ostream& out) {
  out << "# bash completion for quorblix, written from its table of options at build time.\n"
         "_quorblix() {\n"
         "  local cur=${COMP_WORDS[COMP_CWORD]} prev= mode=start i word\n"
         "  ((COMP_CWORD > 1)) && prev=${COMP_WORDS[COMP_CWORD - 1]}\n"
         "  COMPREPLY=()\n"
         "  for ((i = 1; i < COMP_CWORD; i++)); do\n"
         "    word=${COMP_WORDS[i]}\n"
         "    [[ $word == -- ]] && return 0\n"
         "    if [[ $mode == start && $word == --* ]]; then\n"
         "      if [[ $word == "
      << NamesOption
      << " ]]; then mode=names; else mode=game; fi\n"
         "    fi\n"
         "  done\n"
         "  case $prev in\n";
  for (const OptionSpec& row : CommandLineOptions) {
    if (row.value.empty()) continue;
    out << "    " << row.name;
    if (!row.shortName.empty()) out << '|' << row.shortName;
    out << ")\n";
    if (!row.choices.empty())
      out << "      mapfile -t COMPREPLY < <(compgen -W " << ShellQuoted(row.choices) << " -- \"$cur\")\n";
    out << "      return 0 ;;\n";
  }
  out << "  esac\n"
         "  if [[ $cur == -* ]]; then\n"
         "    case $mode in\n"
         "      start) word="
      << ShellQuoted(OptionWords(Offer::Start))
      << " ;;\n"
         "      game) word="
      << ShellQuoted(OptionWords(Offer::Game))
      << " ;;\n"
         "      names) word="
      << ShellQuoted(OptionWords(Offer::Names))
      << " ;;\n"
         "    esac\n"
         "    mapfile -t COMPREPLY < <(compgen -W \"$word\" -- \"$cur\")\n"
         "  elif [[ $mode != names ]]; then\n"
         "    mapfile -t COMPREPLY < <(compgen -W "
      << ShellQuoted(LetterWords())
      << " -- \"$cur\")\n"
         "  fi\n"
         "}\n"
         "complete -F _quorblix quorblix\n";
}

// One zsh array of name:description pairs, for _describe.
void WriteZshOptions(std::ostream& out, Offer offer) {
  out << '(';
  bool first = true;
  for (const OptionSpec& row : CommandLineOptions) {
    if (!Offered(row, offer)) continue;
    for (const std::string_view name : {row.name, row.shortName}) {
      if (name.empty()) continue;
      if (!first) out << ' ';
      first = false;
      out << ShellQuoted(std::string(name) + ':' + std::string(row.help));
    }
  }
  out << ')';
}

void WriteZsh(std::ostream& out) {
  out << "#compdef quorblix\n"
         "# zsh completion for quorblix, written from its table of options at build time.\n"
         "local mode=start i word prev=${words[CURRENT-1]}\n"
         "local -a entries\n"
         "for ((i = 2; i < CURRENT; i++)); do\n"
         "  word=${words[i]}\n"
         "  [[ $word == -- ]] && return 1\n"
         "  if [[ $mode == start && $word == --* ]]; then\n"
         "    if [[ $word == "
      << NamesOption
      << " ]]; then mode=names; else mode=game; fi\n"
         "  fi\n"
         "done\n"
         "case $prev in\n";
  for (const OptionSpec& row : CommandLineOptions) {
    if (row.value.empty()) continue;
    out << "  " << row.name;
    if (!row.shortName.empty()) out << '|' << row.shortName;
    out << ")\n";
    if (row.choices.empty()) {
      out << "    _message -e values " << ShellQuoted(row.value) << "\n";
    } else {
      out << "    entries=(";
      std::string_view choices = row.choices;
      while (!choices.empty()) {
        const std::size_t space = choices.find(' ');
        out << ShellQuoted(choices.substr(0, space)) << (space == std::string_view::npos ? "" : " ");
        choices = space == std::string_view::npos ? "" : choices.substr(space + 1);
      }
      out << ")\n"
          << "    compadd -a entries\n";
    }
    out << "    return ;;\n";
  }
  out << "esac\n"
         "if [[ $PREFIX == -* ]]; then\n"
         "  case $mode in\n"
         "    start) entries=";
  WriteZshOptions(out, Offer::Start);
  out << " ;;\n"
         "    game) entries=";
  WriteZshOptions(out, Offer::Game);
  out << " ;;\n"
         "    names) entries=";
  WriteZshOptions(out, Offer::Names);
  out << " ;;\n"
         "  esac\n"
         "  _describe -t options option entries\n"
         "elif [[ $mode != names ]]; then\n"
         "  entries=(";
  bool first = true;
  for (const LetterRow& row : GameLetters) {
    if (!first) out << ' ';
    first = false;
    out << ShellQuoted(std::string(1, row.letter) + ':' + std::string(row.help));
  }
  out << ")\n"
         "  _describe -t letters letter entries\n"
         "fi\n";
}

void WriteFish(std::ostream& out) {
  out << "# fish completion for quorblix, written from its table of options at build time.\n"
         "# __quorblix_in MODE...: whether the words before the cursor are in one of\n"
         "# these modes: start (no option yet), game, names; none after \"--\".\n"
         "function __quorblix_in\n"
         "    set -l mode start\n"
         "    for word in (commandline -opc)[2..]\n"
         "        test \"$word\" = -- ; and return 1\n"
         "        if test $mode = start; and string match -q -- '--*' $word\n"
         "            if test \"$word\" = "
      << NamesOption
      << "\n"
         "                set mode names\n"
         "            else\n"
         "                set mode game\n"
         "            end\n"
         "        end\n"
         "    end\n"
         "    contains -- $mode $argv\n"
         "end\n"
         "complete -c quorblix -f\n";
  for (const OptionSpec& row : CommandLineOptions) {
    std::string modes;
    for (const Offer offer : {Offer::Start, Offer::Game, Offer::Names}) {
      if (!Offered(row, offer)) continue;
      modes += offer == Offer::Start ? " start" : offer == Offer::Game ? " game" : " names";
    }
    out << "complete -c quorblix -n " << FishQuoted("__quorblix_in" + modes) << " -l " << row.name.substr(2);
    if (!row.shortName.empty()) out << " -s " << row.shortName.substr(1);
    if (!row.value.empty()) out << " -x";
    if (!row.choices.empty()) out << " -a " << FishQuoted(row.choices);
    out << " -d " << FishQuoted(row.help) << '\n';
  }
  for (const LetterRow& row : GameLetters) {
    out << "complete -c quorblix -n '__quorblix_in start game' -a " << row.letter << " -d " << FishQuoted(row.help)
        << '\n';
  }
}

}  // namespace

}  // namespace quorblix

using namespace quorblix;

int main(int argc, char** argv) {
  const std::string_view shell = argc == 2 ? argv[1] : "";
  if (shell == "bash") {
    quorblix::WriteBash(std::cout);
  } else if (shell == "zsh") {
    quorblix::WriteZsh(std::cout);
  } else if (shell == "fish") {
    quorblix::WriteFish(std::cout);
  } else {
    std::cerr << "usage: completions bash|zsh|fish\n";
    return 2;
  }
  std::cout.flush();
  return std::cout ? 0 : 1;
}
