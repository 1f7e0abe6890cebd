#include "config/settings_file.h"

#include <cstdint>
#include <string>

#include "names/letter_sets.h"
#include "platform/file_system.h"
#include "screen/text_file.h"
#include "state/program_state.h"

namespace {

constexpr const char* SettingsFolder = "quorblix";

void ForgetFailure() {
  unsavedSettingsReason.clear();
  unsavedSettingsMessage.clear();
}

struct ReadFailed {};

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
// path, as a missing item does.
std::int16_t NumberOfItem(const std::string& item) {
  std::size_t at = 0;
  const bool negative = !item.empty() && item[0] == '-';
  if (!item.empty() && (item[0] == '-' || item[0] == '+')) at = 1;
  if (at == item.size()) throw ReadFailed{};
  long value = 0;
  for (; at < item.size(); ++at) {
    if (item[at] < '0' || item[at] > '9') throw ReadFailed{};
    value = value * 10 + (item[at] - '0');
    if (value > 32768) throw ReadFailed{};
  }
  if (negative) value = -value;
  if (value > 32767) throw ReadFailed{};
  return static_cast<std::int16_t>(value);
}

std::int16_t ReadNumberItem(TextFile& file) {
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

std::string ReadTextItem(TextFile& file) {
  std::string line;
  if (!ReadTextLine(file, line)) throw ReadFailed{};
  return line;
}

void ReadFromFile(TextFile& file) {
  try {
    patternIndex = ReadNumberItem(file);
    currentPattern = ReadTextItem(file);
    customPattern = ReadTextItem(file);
    for (int entry = 1; entry <= LetterCapacity; ++entry) consonants.inUse[entry] = ReadNumberItem(file);
    for (int entry = 1; entry <= LetterCapacity; ++entry) vowels.inUse[entry] = ReadNumberItem(file);
  } catch (const ReadFailed&) {
    patternIndex = 1;
    currentPattern.clear();
    customPattern.clear();
  }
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

std::string SettingsFilePath() {
  if (PathExists(SettingsFileName)) return SettingsFileName;
  const std::string configuration = UserConfigDirectory();
  if (configuration.empty()) return SettingsFileName;
  return configuration + "/" + SettingsFolder + "/" + SettingsFileName;
}

void ReadSettings() {
  ForgetFailure();
  LoadDefaultSelection();
  TextFile file;
  if (!OpenTextFile(SettingsFilePath(), file)) return;
  ReadFromFile(file);
}

void WriteSettings() {
  const std::string path = SettingsFilePath();
  std::string reason;
  const std::size_t slash = path.rfind('/');
  const bool written = (slash == std::string::npos || MakeDirectories(path.substr(0, slash), &reason)) &&
                       ReplaceFile(path, SettingsFileBytes(), &reason);
  if (written) {
    ForgetFailure();
    return;
  }
  unsavedSettingsReason = reason;
  unsavedSettingsMessage = "could not save the settings to " + AbsolutePath(path) + ": " + reason;
}

const std::string& UnsavedSettingsMessage() { return unsavedSettingsMessage; }

std::string UnsavedSettingsNotice() {
  if (unsavedSettingsMessage.empty()) return "";
  return "Your choices were not saved: " + unsavedSettingsReason + ".";
}
