/*
 * Builds an ordered list of directories and probes it for a shipped file, the first hit winning.
 * The list is worked out anew at each lookup, from the running program's place and the build's
 * settings, unless a replacement list has been set. That list is the only state kept here, so
 * setting or resetting it takes effect at the next lookup.
 */
#include "platform/shipped_files.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

namespace quorblix {

#ifndef QUORBLIX_DATA_DIRECTORY
#define QUORBLIX_DATA_DIRECTORY "/usr/local/share/quorblix"
#endif
// The data directory as seen from the program's own directory in the
// configured layout (../share/games/quorblix for a program in games/).
#ifndef QUORBLIX_DATA_FROM_PROGRAM
#define QUORBLIX_DATA_FROM_PROGRAM "../share/quorblix"
#endif

namespace {

// Unset and empty differ: an empty list that was set leaves just the current directory to search.
std::optional<std::vector<std::string>> replacedDirectories;

}  // namespace

std::string ProgramDirectory() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || program.empty()) return "";
  return program.parent_path().string();
}

std::string InstalledDataDirectory() { return QUORBLIX_DATA_DIRECTORY; }

// Duplicates are dropped, the earliest place kept. With the default macros, a program in
// /usr/local/bin gives "", /usr/local/bin and /usr/local/share/quorblix, the last produced three
// times but added once.
std::vector<std::string> ShippedFileDirectoriesFrom(const std::string& programDirectory) {
  std::vector<std::string> directories{""};
  const auto add = [&](std::string directory) {
    if (std::find(directories.begin(), directories.end(), directory) == directories.end()) {
      directories.push_back(std::move(directory));
    }
  };
  if (!programDirectory.empty()) {
    add(programDirectory);
    // Wherever the tree was installed or moved to, as a package or with any
    // prefix, the data stands in the same place from the program.
    for (const char* up : {"../share/quorblix", QUORBLIX_DATA_FROM_PROGRAM}) {
      // Normalising works on the text alone, without touching the disk; without it "bin/../share"
      // would not match an equal path in add.
      add((std::filesystem::path(programDirectory) / up).lexically_normal().string());
    }
  }
  add(InstalledDataDirectory());
  return directories;
}

std::vector<std::string> ShippedFileDirectories() {
  if (replacedDirectories) {
    std::vector<std::string> directories{""};
    directories.insert(directories.end(), replacedDirectories->begin(), replacedDirectories->end());
    return directories;
  }
  return ShippedFileDirectoriesFrom(ProgramDirectory());
}

void SetShippedFileDirectories(std::vector<std::string> directories) { replacedDirectories = std::move(directories); }

void ResetShippedFileDirectories() { replacedDirectories.reset(); }

std::string FindShippedFile(std::string_view name, const std::vector<std::string>& directories) {
  for (const std::string& directory : directories) {
    const std::filesystem::path path =
        directory.empty() ? std::filesystem::path(name) : std::filesystem::path(directory) / name;
    std::error_code error;
    // The error_code overload does not throw, so a directory that is missing or cannot be read
    // just passes the search on.
    if (std::filesystem::is_regular_file(path, error)) return path.string();
  }
  return std::string(name);
}

std::string FindShippedFile(std::string_view name) { return FindShippedFile(name, ShippedFileDirectories()); }

}  // namespace quorblix
