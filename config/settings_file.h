// The player's choices between runs, in "quorblix.cnf" in the current
// directory: the selected pattern, the current and custom pattern texts and
// the in-use marks of both letter sets, as five CR LF lines.
#pragma once

#include <string>

constexpr const char* SettingsFileName = "quorblix.cnf";

// Defaults first, then the file over them. A missing or damaged file is no
// error: what could not be read keeps its default.
void ReadSettings();
// Creates or replaces the file from the current values, whole or not at
// all: a failed write leaves the old file as it was. It is not reported;
// the program goes on.
void WriteSettings();

// The file's bytes for the current values, and the reading of such bytes
// into the current values (defaults first), as ReadSettings does.
std::string SettingsFileBytes();
void ReadSettingsFromBytes(const std::string& bytes);
