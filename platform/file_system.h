// Files on the machine's file system: whole files read and replaced, and
// the places of the user's own. Where a call fails, its result's reason says
// why, in the system's words ("Permission denied", "No space left on
// device").
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace quorblix {

// No file is read whole past this size: the largest the program reads (a
// font) is about 2.5 MB.
constexpr std::size_t MaxWholeFileBytes = std::size_t{16} * 1024 * 1024;

// The whole content of the regular file at path. Fails when it cannot be
// opened or read, is not a regular file (a directory, a pipe, a device), or
// is larger than MaxWholeFileBytes.
Result<std::string> ReadFile(const std::string& path);

// Replaces the file at path with bytes, whole or not at all. The bytes go to
// a new file in the same directory ("<name>.<pid>.tmp"), which is flushed to
// the disk and renamed over the old one; the directory is flushed after.
// Only a regular file is replaced: a directory, a pipe, a device or a socket
// in its place is left alone and the call fails. Where path is a symbolic
// link, the file it points to is replaced and the link stays, but only where
// the link is the player's own (or stands in a folder no other user may
// write) and the file it names, when there is one, is a regular file the
// player owns; otherwise link and file are left alone and the call fails.
// On any error the new file is removed and the old one is left as it was;
// so is a file this process may not write. Temporary files of this naming
// left by a process that died mid-write are removed by the next call in
// that directory; one of a live process is left to it.
// A directory that refuses the new file while the old one may be written
// gets the old one rewritten in place and flushed, its new size claimed on
// the disk before any byte is overwritten, no byte of a longer old file left.
// Sets SIGXFSZ to be ignored when it is at its default, so that a file size
// limit fails the write instead of killing the program.
Result<void> ReplaceFile(const std::string& path, std::string_view bytes);

// True when something (a file, a directory, a link, even a broken one) has
// that name.
bool PathExists(const std::string& path);
// Makes the directory and those above it that are missing, each readable
// by its owner only. Fails unless the directory is there at the end.
Result<void> MakeDirectories(const std::string& path);

// Where the user's programs keep their settings: $XDG_CONFIG_HOME, else
// $HOME/.config; a value that is not an absolute path counts as unset.
// Empty when neither gives a place.
std::string UserConfigDirectory();
// Where a file of the user's settings is: name in the current directory
// when something of that name is there (a player's own copy wins);
// otherwise folder/name in UserConfigDirectory; name in the current
// directory again when there is none.
std::string UserConfigFile(std::string_view folder, std::string_view name);
// The path from the root: relative ones are taken from the current directory.
std::string AbsolutePath(const std::string& path);

}  // namespace quorblix
