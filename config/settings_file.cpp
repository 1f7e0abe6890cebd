#include "config/settings_file.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "names/letter_sets.h"
#include "platform/file_system.h"
#include "screen/text_file.h"
#include "state/program_state.h"

namespace quorblix {

namespace {

constexpr const char* SettingsFolder = "quorblix";

// Why the last write of the settings failed, and the line that says so with
// the file's path; both empty after a write that worked, and after
// ReadSettings.
std::string unsavedSettingsReason;
std::string unsavedSettingsMessage;

void ForgetFailure() {
  unsavedSettingsReason.clear();
  unsavedSettingsMessage.clear();
}

// A sign place (blank or "-"), the digits, then one blank.
void AppendNumber(std::string& out, int value) {
  out += value < 0 ? '-' : ' ';
  out += std::to_string(value < 0 ? -value : value);
  out += ' ';
}

void AppendMarks(std::string& out, const LetterSet& set) {
  for (int entry = 1; entry <= LetterCapacity; ++entry) AppendNumber(out, set.inUse[entry]);
  out += "\r\n";
}

bool IsItemEnd(int byte) { return byte == ' ' || byte == ',' || byte == '\r'; }

// A number item is an optional sign and one or more decimal digits, with a
// value from -32768 to 32767. Anything else (an empty item, a stray
// character, a value outside 16 bits) is a damaged file and takes the error
// path, as a missing item does: none.
std::optional<std::int16_t> NumberOfItem(const std::string& item) {
  std::size_t at = 0;
  const bool negative = !item.empty() && item[0] == '-';
  if (!item.empty() && (item[0] == '-' || item[0] == '+')) at = 1;
  if (at == item.size()) return std::nullopt;
  long value = 0;
  for (; at < item.size(); ++at) {
    if (item[at] < '0' || item[at] > '9') return std::nullopt;
    value = value * 10 + (item[at] - '0');
    if (value > 32768) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > 32767) return std::nullopt;
  return static_cast<std::int16_t>(value);
}

std::optional<std::int16_t> ReadNumberItem(TextFile& file) {
  while (PeekTextByte(file) == ' ') ReadTextByte(file);
  std::string item;
  while (PeekTextByte(file) >= 0 && !IsItemEnd(PeekTextByte(file))) {
    item += static_cast<char>(ReadTextByte(file));
  }
  while (PeekTextByte(file) == ' ') ReadTextByte(file);
  if (PeekTextByte(file) == ',') {
    ReadTextByte(file);
  } else if (PeekTextByte(file) == '\r') {
    ReadTextByte(file);
    if (PeekTextByte(file) == '\n') ReadTextByte(file);
  }
  return NumberOfItem(item);
}

std::optional<std::string> ReadTextItem(TextFile& file) {
  std::string line;
  if (!ReadTextLine(file, line)) return std::nullopt;
  return line;
}

// The in-use marks of one set, one item each, as far as they can be read.
bool ReadMarks(TextFile& file, LetterSet& set) {
  for (int entry = 1; entry <= LetterCapacity; ++entry) {
    const std::optional<std::int16_t> mark = ReadNumberItem(file);
    if (!mark) return false;
    set.inUse[entry] = *mark;
  }
  return true;
}

// The items in their order into the current values, each as soon as it is
// read; false at the first that is missing or damaged.
bool ReadItems(TextFile& file) {
  const std::optional<std::int16_t> index = ReadNumberItem(file);
  if (!index) return false;
  patternIndex = *index;
  std::optional<std::string> current = ReadTextItem(file);
  if (!current) return false;
  currentPattern = std::move(*current);
  std::optional<std::string> custom = ReadTextItem(file);
  if (!custom) return false;
  customPattern = std::move(*custom);
  return ReadMarks(file, consonants) && ReadMarks(file, vowels);
}

void ReadFromFile(TextFile& file) {
  if (ReadItems(file)) return;
  patternIndex = 1;
  currentPattern.clear();
  customPattern.clear();
}

}  // namespace

std::string SettingsFileBytes() {
  std::string out;
  AppendNumber(out, patternIndex);
  out += "\r\n";
  out += currentPattern;
  out += "\r\n";
  out += customPattern;
  out += "\r\n";
  AppendMarks(out, consonants);
  AppendMarks(out, vowels);
  return out;
}

void ReadSettingsFromBytes(const std::string& bytes) {
  LoadDefaultSelection();
  TextFile file = TextFileOfBytes(bytes);
  ReadFromFile(file);
}

std::string SettingsFilePath() { return UserConfigFile(SettingsFolder, SettingsFileName); }

void ReadSettings() {
  ForgetFailure();
  LoadDefaultSelection();
  TextFile file;
  if (!OpenTextFile(SettingsFilePath(), file)) return;
  ReadFromFile(file);
}

void WriteSettings() {
  const std::string path = SettingsFilePath();
  const std::size_t slash = path.rfind('/');
  Result<void> written = slash == std::string::npos ? Result<void>{} : MakeDirectories(path.substr(0, slash));
  if (written) written = ReplaceFile(path, SettingsFileBytes());
  if (written) {
    ForgetFailure();
    return;
  }
  unsavedSettingsReason = written.reason();
  unsavedSettingsMessage = "could not save the settings to " + AbsolutePath(path) + ": " + written.reason();
}

const std::string& UnsavedSettingsMessage() { return unsavedSettingsMessage; }

std::string UnsavedSettingsNotice() {
  if (unsavedSettingsMessage.empty()) return "";
  return "Your choices were not saved: " + unsavedSettingsReason + ".";
}

}  // namespace quorblix
