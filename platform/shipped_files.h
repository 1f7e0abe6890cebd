// Files that ship with the program, such as its instructions, and where they
// are found: the current directory first, so that a player's own copy wins,
// then beside the program, then ../share/quorblix from the program's own
// directory (and the data directory of the configured layout seen from
// there), so that an installed tree finds its files wherever it stands,
// then the data directory configured at build time.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorblix {

// The directory of the running program; empty when the system cannot say.
std::string ProgramDirectory();
// <datadir>/quorblix, as configured at build time.
std::string InstalledDataDirectory();

// The directories searched, in order; "" stands for the current directory.
std::vector<std::string> ShippedFileDirectories();
// The same for a program in the given directory (empty: not known).
std::vector<std::string> ShippedFileDirectoriesFrom(const std::string& programDirectory);
// Replaces the directories searched after the current directory (for tests,
// which must not see a copy installed on the machine).
void SetShippedFileDirectories(std::vector<std::string> directories);
// Back to the directories from the program's place and the configured one.
void ResetShippedFileDirectories();

// The path of name in the first directory that holds it as a file; name
// itself, in the current directory, when none does.
std::string FindShippedFile(std::string_view name, const std::vector<std::string>& directories);
std::string FindShippedFile(std::string_view name);

}  // namespace quorblix
