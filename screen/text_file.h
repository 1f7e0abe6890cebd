// Text files read by the PC's rules, the same for every file the program
// reads: CR ends a line and an LF right after it is consumed, NUL bytes are
// dropped, and byte 26 ends the file wherever it stands. A lone LF is an
// ordinary byte of its line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorblix {

struct TextFile {
  std::string bytes;   // the whole file, up to (not including) its first byte 26
  std::size_t at = 0;  // the next byte to read
};

// Reads the whole file into memory (ReadFile). False when it cannot be
// opened or read.
bool OpenTextFile(const std::string& path, TextFile& file);
// The same rules over bytes already in memory.
TextFile TextFileOfBytes(std::string_view bytes);

// True when nothing but NUL bytes is left.
bool TextFileAtEnd(TextFile& file);
// Everything up to the next CR, NUL bytes dropped. The CR and an LF right
// after it are consumed. A last line without a CR ends at the end of the
// file. False, with the line empty, when the file is at its end.
bool ReadTextLine(TextFile& file, std::string& line);
// The next byte, NUL bytes skipped; -1 at the end. PeekTextByte leaves it.
int ReadTextByte(TextFile& file);
int PeekTextByte(TextFile& file);

}  // namespace quorblix
