#include "config/settings_file.h"

#include <cstdint>
#include <fstream>
#include <string>

#include "names/letter_sets.h"
#include "screen/text_file.h"

namespace {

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

std::int16_t ReadNumberItem(TextFile& file) {
  while (PeekTextByte(file) == ' ') ReadTextByte(file);
  std::string item;
  while (PeekTextByte(file) >= 0 && !IsItemEnd(PeekTextByte(file))) {
    item += static_cast<char>(ReadTextByte(file));
  }
  if (item.empty() && TextFileAtEnd(file)) throw ReadFailed{};
  while (PeekTextByte(file) == ' ') ReadTextByte(file);
  if (PeekTextByte(file) == ',') {
    ReadTextByte(file);
  } else if (PeekTextByte(file) == '\r') {
    ReadTextByte(file);
    if (PeekTextByte(file) == '\n') ReadTextByte(file);
  }
  try {
    std::size_t used = 0;
    const int value = std::stoi(item, &used);
    if (used != item.size() || value < -32768 || value > 32767) return 0;
    return static_cast<std::int16_t>(value);
  } catch (const std::exception&) {
    return 0;
  }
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

void ReadSettings() {
  LoadDefaultSelection();
  TextFile file;
  if (!OpenTextFile(SettingsFileName, file)) return;
  ReadFromFile(file);
}

void WriteSettings() {
  std::ofstream out(SettingsFileName, std::ios::binary | std::ios::trunc);
  out << SettingsFileBytes();
}
