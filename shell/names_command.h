// `quorblix --names`: names on standard output, made by the same generator
// from the same letter sets, patterns and settings as the name area, for
// scripts and pipes. Needs no terminal.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"

// The command's way to UTF-8, provided by the caller: names out, the pattern in.
struct Utf8Codec {
  void (*appendCp437AsUtf8)(std::string& out, std::string_view cp437);
  std::optional<std::string> (*cp437FromUtf8)(std::string_view utf8);
};

// True when the first word of the command line (after the program name)
// that starts with "--" is --names.
bool IsNamesCommand(const std::vector<std::string>& words);

// Reads quorblix.cnf (never writes it) and writes names one a line to out,
// or one line on err and nothing to out. The exit status: 0, 2 for bad
// input, 1 when out cannot be written.
int RunNamesCommand(Host& host, const std::vector<std::string>& words, std::FILE* out, std::FILE* err,
                    const Utf8Codec& utf8);

// The text of `quorblix --names --help`.
extern const std::string_view NamesCommandHelp;
