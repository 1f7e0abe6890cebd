// A whole file as the tests see it on disk, read without the program's own
// file functions.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// Every byte of the file; empty when it cannot be read.
inline std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
