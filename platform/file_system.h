// Files on the machine's file system, for the console's file operations.
#pragma once

#include <string>
#include <string_view>

// The whole content of the regular file at path. False when it cannot be
// opened or read, or is not a regular file (a directory, a pipe, a device).
bool ReadFile(const std::string& path, std::string& bytes);

// Replaces the file at path with bytes, whole or not at all. The bytes go to
// a new file in the same directory ("<name>.<pid>.tmp"), which is flushed to
// the disk and renamed over the old one; the directory is flushed after.
// Where path is a symbolic link, the file it points to is replaced and the
// link stays. On any error the new file is removed and the old one is left
// as it was; so is a file this process may not write. Temporary files of
// this naming left by a process that died mid-write are removed by the next
// call in that directory; one of a live process is left to it.
// Sets SIGXFSZ to be ignored when it is at its default, so that a file size
// limit fails the write instead of killing the program.
bool ReplaceFile(const std::string& path, std::string_view bytes);
