// Where the settings file is read and written: the current directory's
// quorblix.cnf when there is one, else the user's configuration directory
// by the environment, and what is said when that place cannot be written.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "child_process.h"
#include "config/settings_file.h"
#include "file_bytes.h"
#include "names/letter_sets.h"

namespace quorblix {

namespace {

namespace fs = std::filesystem;

// Loads the defaults first, so the bytes depend on nothing but the index. The globals keep this
// state afterwards: once the test has built its old bytes, patternIndex is 7 in this process.
std::string BytesWithPattern(int index) {
  LoadDefaultSelection();
  patternIndex = static_cast<std::int16_t>(index);
  return SettingsFileBytes();
}

// Every quorblix.cnf under the directory, as paths relative to it.
std::vector<std::string> SettingsFilesUnder(const fs::path& top) {
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(top)) {
    if (entry.path().filename() == SettingsFileName) found.push_back(fs::relative(entry.path(), top).string());
  }
  // A recursive directory walk has no specified order, so the paths are sorted here and the test
  // sorts its expected list the same way.
  std::sort(found.begin(), found.end());
  return found;
}

// One arrangement of environment and existing files. The paths are plain strings because the test
// directory is known only at run time; the test joins them to it.
struct PlaceCase {
  const char* name;
  // Under the test's directory; "./x" as it stands (relative); "" empty; nullptr unset.
  const char* xdg;
  const char* home;
  std::vector<std::string> before;  // settings files there at the start, each holding pattern 7
  const char* place;                // where the settings are read and written, "" for nowhere
  bool unwritable = false;          // the configuration directory may not be written
};
void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.name; }

class SettingsPlaces : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(SettingsPlaces, ReadAndWrittenWhereThePlayerLooks) {
  const PlaceCase& c = GetParam();
  const fs::path top = fs::current_path();
  const std::string old = BytesWithPattern(7);
  for (const std::string& file : c.before) {
    fs::create_directories((top / file).parent_path());
    WriteFileBytes(top / file, old);
  }
  // Turns a table entry into a real variable. "xdg" becomes an absolute path below the test
  // directory, while "./xdg" and "" are passed on untouched, because being relative or empty is
  // what those cases are about. nullptr must remove the variable, or a value inherited from the
  // surroundings would decide the place.
  const auto environment = [&](const char* name, const char* value) {
    if (value == nullptr) {
      unsetenv(name);
    } else if (value[0] == '\0' || std::string_view(value).starts_with("./")) {
      setenv(name, value, 1);
    } else {
      setenv(name, (top / value).c_str(), 1);
    }
  };
  // The xdg folder is made in advance and loses its write bits, so creating quorblix inside it is
  // the step that fails. The top folder stays passable for group and others, since a process that
  // does not own it must still reach xdg.
  if (c.unwritable) {
    fs::create_directories(top / c.xdg);
    fs::permissions(top, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::permissions(top / c.xdg,
                    fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);
  }
  // The environment has to be set before the first read, as it decides the place. The index goes
  // to 3 between reading and writing, which tells a newly written file from an old one (7) and
  // from the defaults (1). The report joins the index read and the message, as in "7|" when
  // nothing went wrong.
  const std::string report = InChild(c.unwritable, [&] {
    environment("XDG_CONFIG_HOME", c.xdg);
    environment("HOME", c.home);
    ReadSettings();
    const std::string read = std::to_string(patternIndex);
    patternIndex = 3;
    WriteSettings();
    return read + "|" + UnsavedSettingsMessage();
  });
  fs::permissions(top, fs::perms::owner_all);
  if (c.unwritable) fs::permissions(top / c.xdg, fs::perms::owner_all);

  const std::string place = c.place;
  const bool readFromPlace = std::find(c.before.begin(), c.before.end(), place) != c.before.end();
  // Writing may add one file at most, and none when the place already had one or there is nowhere
  // to write.
  std::vector<std::string> after = c.before;
  if (!place.empty() && !readFromPlace) after.push_back(place);
  std::sort(after.begin(), after.end());
  EXPECT_EQ(SettingsFilesUnder(top), after);
  for (const std::string& file : c.before) {
    EXPECT_EQ(FileBytes(top / file), file == place ? BytesWithPattern(3) : old) << file;
  }
  if (place.empty()) {
    const std::string wanted = (top / c.xdg / "quorblix" / SettingsFileName).string();
    EXPECT_EQ(report, "1|could not save the settings to " + wanted + ": Permission denied");
    return;
  }
  // A 1 here also shows that reading with no file resets the index instead of leaving the 7 set
  // earlier.
  EXPECT_EQ(report, readFromPlace ? "7|" : "1|");
  EXPECT_EQ(FileBytes(top / place), BytesWithPattern(3));
  // Checked just for a folder the program had to make, which must be open to its owner alone.
  // Where a file existed, the test itself made the folder with ordinary permissions.
  if (!readFromPlace && place.find('/') != std::string::npos) {
    EXPECT_EQ(fs::status((top / place).parent_path()).permissions(), fs::perms::owner_all) << "the folder made";
  }
}

// In the two relative cases a file with pattern 7 lies exactly where the relative path would lead.
// Following that path would report 7 and overwrite the file, so the expected 1 and the untouched
// bytes prove it was ignored.
INSTANTIATE_TEST_SUITE_P(
    Places, SettingsPlaces,
    ::testing::Values(
        PlaceCase{
            "ThePlayersOwnCopyHereWins", "xdg", "home", {"quorblix.cnf", "xdg/quorblix/quorblix.cnf"}, "quorblix.cnf"},
        PlaceCase{"XdgConfigHome", "xdg", "home", {"home/.config/quorblix/quorblix.cnf"}, "xdg/quorblix/quorblix.cnf"},
        PlaceCase{"XdgConfigHomeWithAFile", "xdg", "home", {"xdg/quorblix/quorblix.cnf"}, "xdg/quorblix/quorblix.cnf"},
        PlaceCase{"HomeWithoutXdg", nullptr, "home", {}, "home/.config/quorblix/quorblix.cnf"},
        PlaceCase{"EmptyXdgIsUnset",
                  "",
                  "home",
                  {"home/.config/quorblix/quorblix.cnf"},
                  "home/.config/quorblix/quorblix.cnf"},
        PlaceCase{"RelativeXdgIsIgnored",
                  "./xdg",
                  "home",
                  {"xdg/quorblix/quorblix.cnf"},
                  "home/.config/quorblix/quorblix.cnf"},
        PlaceCase{"NoHomeKeepsThemHere", nullptr, nullptr, {}, "quorblix.cnf"},
        PlaceCase{
            "RelativeHomeKeepsThemHere", nullptr, "./home", {"home/.config/quorblix/quorblix.cnf"}, "quorblix.cnf"},
        PlaceCase{"UnwritableConfigFolder", "xdg", nullptr, {}, "", true}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return info.param.name; });

}  // namespace

}  // namespace quorblix
