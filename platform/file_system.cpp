#include "platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int MaxLinkDepth = 40;
constexpr std::string_view TemporarySuffix = ".tmp";
constexpr const char* TooLarge = "larger than 16 MB";

// Notes why a call failed, from errno unless told; false, for the caller to return.
bool Failed(std::string* reason, int error = errno) {
  if (reason != nullptr) *reason = std::strerror(error);
  return false;
}

void IgnoreFileSizeSignal() {
  struct sigaction current {};
  if (sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, nullptr);
  }
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Why a save through a link, or over something that is no file, is refused.
constexpr const char* ForeignLink = "a symbolic link another user made";
constexpr const char* ForeignTarget = "a symbolic link to another user's file";
constexpr const char* NotARegularFile = "not a regular file";

// Where a save writes: a name in an open folder, reached from the path by
// following its symbolic links one at a time.
struct Place {
  int folder = -1;
  std::string name;
  bool throughLink = false;
  bool exists = false;
  struct stat status {};  // the name's own, when it exists

  Place() = default;
  Place(const Place&) = delete;
  Place& operator=(const Place&) = delete;
  ~Place() {
    if (folder >= 0) close(folder);
  }
};

bool Refused(std::string* reason, const char* why) {
  if (reason != nullptr) *reason = why;
  return false;
}

// Opens the folder of path's last name and follows the links from there. A
// link is followed only where it may be trusted: the player made it, or its
// folder is writable by no one but the player or root (no other user could
// have put it there). The folders on the way are opened by the kernel, with its own
// protection for links in shared folders.
bool FindPlace(const std::string& path, Place& place, std::string* reason) {
  place.folder = open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (place.folder < 0) return Failed(reason);
  place.name = BaseOf(path);
  for (int depth = 0;; ++depth) {
    if (place.name.empty()) return Failed(reason, EISDIR);
    // The name itself, held open: what is looked at is what is read.
    const int entry = openat(place.folder, place.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (entry < 0) return errno == ENOENT || Failed(reason);
    struct stat status {};
    const bool known = fstat(entry, &status) == 0 || Failed(reason);
    if (!known || !S_ISLNK(status.st_mode)) {
      close(entry);
      place.exists = known;
      place.status = status;
      return known;
    }
    std::string link(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 255) + 1, '\0');
    const ssize_t length = readlinkat(entry, "", link.data(), link.size());
    const int readError = errno;
    close(entry);
    if (depth == MaxLinkDepth) return Failed(reason, ELOOP);
    struct stat folder {};
    if (fstat(place.folder, &folder) != 0) return Failed(reason);
    const bool folderOfOurs =
        (folder.st_uid == geteuid() || folder.st_uid == 0) && (folder.st_mode & (S_IWGRP | S_IWOTH)) == 0;
    if (status.st_uid != geteuid() && !folderOfOurs) return Refused(reason, ForeignLink);
    if (length < 0) return Failed(reason, readError);
    if (length == 0 || static_cast<std::size_t>(length) >= link.size()) return Failed(reason, ENOENT);
    link.resize(static_cast<std::size_t>(length));
    // Absolute or from the link's own folder.
    const int next = openat(place.folder, DirectoryOf(link).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (next < 0) return Failed(reason);
    close(place.folder);
    place.folder = next;
    place.name = BaseOf(link);
    place.throughLink = true;
  }
}

// Only a regular file is replaced; one reached through a link must be the
// player's own.
bool MayReplace(const Place& place, const struct stat& status, std::string* reason) {
  if (S_ISDIR(status.st_mode)) return Failed(reason, EISDIR);
  if (!S_ISREG(status.st_mode)) return Refused(reason, NotARegularFile);
  if (place.throughLink && status.st_uid != geteuid()) return Refused(reason, ForeignTarget);
  return true;
}

// True for "<base>.<digits>.tmp", with the digits as a process id.
bool IsTemporaryName(std::string_view name, std::string_view base, pid_t& owner) {
  if (name.size() <= base.size() + 1 + TemporarySuffix.size()) return false;
  if (name.substr(0, base.size()) != base || name[base.size()] != '.') return false;
  if (name.substr(name.size() - TemporarySuffix.size()) != TemporarySuffix) return false;
  const std::string_view digits = name.substr(base.size() + 1, name.size() - base.size() - 1 - TemporarySuffix.size());
  if (digits.empty() || digits.size() > 9) return false;
  long value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  owner = static_cast<pid_t>(value);
  return true;
}

// Removes temporary files of ours whose writer is gone: killed mid-write.
// One that belongs to a live process is another writer's and stays.
void RemoveStaleTemporaries(int folderFd, const std::string& base) {
  const int listed = openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listed < 0) return;
  DIR* folder = fdopendir(listed);
  if (folder == nullptr) {
    close(listed);
    return;
  }
  const pid_t self = getpid();
  while (const dirent* entry = readdir(folder)) {
    pid_t owner = 0;
    if (!IsTemporaryName(entry->d_name, base, owner)) continue;
    if (owner == self || (kill(owner, 0) != 0 && errno == ESRCH)) unlinkat(folderFd, entry->d_name, 0);
  }
  closedir(folder);
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Rewrites the file in place, for a directory that takes no new file: the
// blocks the new bytes need are claimed first, so that a full disk fails
// the write before any old byte is overwritten; then the bytes, the new
// length (no tail of a longer old file stays) and a flush to the disk. The
// checks are made on the file as opened, never through a link.
bool RewriteInPlace(const Place& place, std::string_view bytes, std::string* reason) {
  const int fd = openat(place.folder, place.name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Failed(reason);
  struct stat status {};
  bool ok = fstat(fd, &status) == 0 || Failed(reason);
  if (ok) ok = MayReplace(place, status, reason);
  if (ok && static_cast<off_t>(bytes.size()) > status.st_size) {
    const int claimed = posix_fallocate(fd, status.st_size, static_cast<off_t>(bytes.size()) - status.st_size);
    // A file system that cannot claim blocks ahead is written all the same.
    if (claimed != 0 && claimed != EOPNOTSUPP && claimed != EINVAL) ok = Failed(reason, claimed);
  }
  // Freshly opened, the file is written from its first byte.
  if (ok && !WriteAll(fd, bytes)) ok = Failed(reason);
  if (ok && ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) ok = Failed(reason);
  if (ok && fsync(fd) != 0) ok = Failed(reason);
  if (close(fd) != 0 && ok) ok = Failed(reason);
  return ok;
}

}  // namespace

bool ReadFile(const std::string& path, std::string& bytes, std::string* reason) {
  bytes.clear();
  // Not blocking on open, so that a pipe in the file's place cannot hang us.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Failed(reason);
  struct stat status {};
  if (fstat(fd, &status) != 0) {
    Failed(reason);
    close(fd);
    return false;
  }
  std::string refusal;
  if (!S_ISREG(status.st_mode)) {
    refusal = S_ISDIR(status.st_mode) ? std::strerror(EISDIR) : "not a regular file";
  } else if (status.st_size > static_cast<off_t>(MaxWholeFileBytes)) {
    refusal = TooLarge;
  }
  char buffer[65536];
  while (refusal.empty()) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno != EINTR) refusal = std::strerror(errno);
      continue;
    }
    // A file that grows while it is read is held to the same limit.
    if (bytes.size() + static_cast<std::size_t>(got) > MaxWholeFileBytes) {
      refusal = TooLarge;
      continue;
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  close(fd);
  if (refusal.empty()) return true;
  bytes.clear();
  if (reason != nullptr) *reason = refusal;
  return false;
}

bool ReplaceFile(const std::string& path, std::string_view bytes, std::string* reason) {
  IgnoreFileSizeSignal();
  Place place;
  if (!FindPlace(path, place, reason)) return false;
  if (place.exists && !MayReplace(place, place.status, reason)) return false;
  // A file we may not write stays as it is, as it would with a write in place.
  if (place.exists && faccessat(place.folder, place.name.c_str(), W_OK, AT_EACCESS) != 0) return Failed(reason);
  RemoveStaleTemporaries(place.folder, place.name);

  const std::string temporary = place.name + "." + std::to_string(getpid()) + std::string(TemporarySuffix);
  const int fd = openat(place.folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    const int refused = errno;
    // A directory that takes no new file may still hold a file we may write.
    if ((refused == EACCES || refused == EPERM) && place.exists) return RewriteInPlace(place, bytes, reason);
    return Failed(reason, refused);
  }
  // The new file keeps the permissions of the one it replaces.
  if (place.exists) fchmod(fd, place.status.st_mode & 07777);
  bool ok = WriteAll(fd, bytes) || Failed(reason);
  if (ok && fsync(fd) != 0) ok = Failed(reason);
  if (close(fd) != 0 && ok) ok = Failed(reason);
  // The rename swaps names in the folder: it writes through no link, and in
  // a shared folder the kernel keeps it from replacing another user's entry.
  if (ok && renameat(place.folder, temporary.c_str(), place.folder, place.name.c_str()) != 0) ok = Failed(reason);
  if (!ok) {
    unlinkat(place.folder, temporary.c_str(), 0);
    return false;
  }
  fsync(place.folder);
  return true;
}

bool PathExists(const std::string& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0;
}

bool MakeDirectories(const std::string& path, std::string* reason) {
  if (path.empty()) return Failed(reason, ENOENT);
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string prefix = path.substr(0, slash);
    if (!prefix.empty() && mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return Failed(reason);
    if (slash == std::string::npos) break;
  }
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return Failed(reason);
  return S_ISDIR(status.st_mode) || Failed(reason, ENOTDIR);
}

std::string UserConfigDirectory() {
  // The base directory's rules: a path that is not absolute is ignored.
  const auto absolute = [](const char* value) { return value != nullptr && value[0] == '/'; };
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); absolute(config)) return config;
  if (const char* home = std::getenv("HOME"); absolute(home)) {
    std::string directory = home;
    if (directory.back() != '/') directory += '/';
    return directory + ".config";
  }
  return "";
}

std::string AbsolutePath(const std::string& path) {
  if (!path.empty() && path.front() == '/') return path;
  char here[4096];
  if (getcwd(here, sizeof here) == nullptr) return path;
  std::string whole = here;
  if (whole.back() != '/') whole += '/';
  return whole + path;
}
