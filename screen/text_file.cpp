/*
 * Loads a file into memory once, then reads it through one moving position, at. Reads go through
 * PeekTextByte or TextFileAtEnd, which first move past NUL bytes, so even a test for the end can
 * advance the position.
 */
#include "screen/text_file.h"

#include "platform/file_system.h"

namespace quorblix {

namespace {

constexpr char EndOfFileByte = 26;

void SkipNuls(TextFile& file) {
  while (file.at < file.bytes.size() && file.bytes[file.at] == '\0') ++file.at;
}

}  // namespace

TextFile TextFileOfBytes(std::string_view bytes) {
  TextFile file;
  // With no byte 26, find gives npos and substr keeps everything.
  file.bytes.assign(bytes.substr(0, bytes.find(EndOfFileByte)));
  return file;
}

bool OpenTextFile(const std::string& path, TextFile& file) {
  // A failed open leaves an empty file, already at its end.
  file = TextFile{};
  const Result<std::string> bytes = ReadFile(path);
  if (!bytes) return false;
  file = TextFileOfBytes(*bytes);
  return true;
}

bool TextFileAtEnd(TextFile& file) {
  SkipNuls(file);
  return file.at >= file.bytes.size();
}

int PeekTextByte(TextFile& file) {
  SkipNuls(file);
  if (file.at >= file.bytes.size()) return -1;
  // The cast keeps bytes 128 to 255 positive, apart from the -1 that marks the end.
  return static_cast<unsigned char>(file.bytes[file.at]);
}

int ReadTextByte(TextFile& file) {
  const int byte = PeekTextByte(file);
  if (byte >= 0) ++file.at;
  return byte;
}

bool ReadTextLine(TextFile& file, std::string& line) {
  line.clear();
  if (TextFileAtEnd(file)) return false;
  for (;;) {
    const int byte = ReadTextByte(file);
    if (byte < 0) return true;
    if (byte == '\r') {
      if (PeekTextByte(file) == '\n') ReadTextByte(file);
      return true;
    }
    line += static_cast<char>(byte);
  }
}

}  // namespace quorblix
