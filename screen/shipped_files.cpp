/*
 * Finds a shipped file by trying directories in order and returning the first path that names a
 * regular file. The one-argument search builds its list afresh on each call, so a replaced set of
 * directories counts from the next search on.
 */
#include "screen/shipped_files.h"

#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#ifndef QUORBLIX_DATA_DIRECTORY
#define QUORBLIX_DATA_DIRECTORY "/usr/local/share/quorblix"
#endif

namespace {

// Unset means the standard places; set but empty means that only the current directory is
// searched.
std::optional<std::vector<std::string>> replacedDirectories;

}  // namespace

std::string ProgramDirectory() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || program.empty()) return "";
  return program.parent_path().string();
}

std::string InstalledDataDirectory() { return QUORBLIX_DATA_DIRECTORY; }

std::vector<std::string> ShippedFileDirectories() {
  std::vector<std::string> directories{""};
  if (replacedDirectories) {
    directories.insert(directories.end(), replacedDirectories->begin(), replacedDirectories->end());
    return directories;
  }
  // An empty answer is left out, since "" in this list would stand for the current directory a
  // second time.
  if (std::string beside = ProgramDirectory(); !beside.empty()) directories.push_back(std::move(beside));
  directories.push_back(InstalledDataDirectory());
  return directories;
}

void SetShippedFileDirectories(std::vector<std::string> directories) { replacedDirectories = std::move(directories); }

void ResetShippedFileDirectories() { replacedDirectories.reset(); }

std::string FindShippedFile(std::string_view name, const std::vector<std::string>& directories) {
  for (const std::string& directory : directories) {
    const std::filesystem::path path =
        directory.empty() ? std::filesystem::path(name) : std::filesystem::path(directory) / name;
    std::error_code error;
    // This overload reports failure through error instead of throwing, so a path that cannot be
    // examined counts as not found.
    if (std::filesystem::is_regular_file(path, error)) return path.string();
  }
  return std::string(name);
}

std::string FindShippedFile(std::string_view name) { return FindShippedFile(name, ShippedFileDirectories()); }
