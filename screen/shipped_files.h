// Files that ship with the program, such as its instructions, and where they
// are found: the current directory first, so that a player's own copy wins,
// then beside the program, then the installed data directory.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The directory of the running program; empty when the system cannot say.
std::string ProgramDirectory();
// <prefix>/share/quorblix, as configured at build time.
std::string InstalledDataDirectory();

// The directories searched, in order; "" stands for the current directory.
std::vector<std::string> ShippedFileDirectories();
// Replaces the directories searched after the current directory (for tests,
// which must not see a copy installed on the machine).
void SetShippedFileDirectories(std::vector<std::string> directories);
// Back to beside the program, then the installed data directory.
void ResetShippedFileDirectories();

// The path of name in the first directory that holds it as a file; name
// itself, in the current directory, when none does.
std::string FindShippedFile(std::string_view name, const std::vector<std::string>& directories);
std::string FindShippedFile(std::string_view name);
