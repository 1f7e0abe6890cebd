// The player's choices between runs, in "quorblix.cnf": the selected
// pattern, the current and custom pattern texts and the in-use marks of both
// letter sets, as five CR LF lines.
#pragma once

#include <string>

namespace quorblix {

constexpr const char* SettingsFileName = "quorblix.cnf";

// Where the file is: quorblix.cnf in the current directory when something
// of that name is there (a player's own copy wins); otherwise
// quorblix/quorblix.cnf in the user's configuration directory
// ($XDG_CONFIG_HOME, else ~/.config); the current directory again when
// neither is set to an absolute path.
std::string SettingsFilePath();

// Defaults first, then the file over them. A missing or damaged file is no
// error: what could not be read keeps its default.
void ReadSettings();
// Creates or replaces the file from the current values, whole or not at
// all: a failed write leaves the old file as it was. The folder in the
// configuration directory is made on the first write. The program goes on
// after a failure; UnsavedSettingsMessage says what it was.
void WriteSettings();
// When the last write failed: one line naming the file and the reason
// ("could not save the settings to /x/quorblix.cnf: Permission denied");
// empty when it succeeded or none has run since ReadSettings.
const std::string& UnsavedSettingsMessage();
// The same failure in a few words for the closing screen; empty when none.
std::string UnsavedSettingsNotice();

// The file's bytes for the current values, and the reading of such bytes
// into the current values (defaults first), as ReadSettings does.
std::string SettingsFileBytes();
void ReadSettingsFromBytes(const std::string& bytes);

}  // namespace quorblix
