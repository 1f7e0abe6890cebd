#include "platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>  // NOLINT(modernize-deprecated-headers): POSIX signals, not <csignal>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace quorblix {

namespace {

constexpr int MaxLinkDepth = 40;
constexpr std::string_view TemporarySuffix = ".tmp";
constexpr const char* TooLarge = "larger than 16 MB";

// Why a call failed, in the system's words: from errno unless told.
Failure Failed(int error = errno) { return Failure{std::strerror(error)}; }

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

Failure Refused(const char* why) { return Failure{why}; }

// A link is trusted where the player made it, or where its folder is
// writable by no one but the player or root (no other user could have put
// it there).
Result<void> MayFollow(const Place& place, const struct stat& link) {
  struct stat folder {};
  if (fstat(place.folder, &folder) != 0) return Failed();
  const bool folderOfOurs =
      (folder.st_uid == geteuid() || folder.st_uid == 0) && (folder.st_mode & (S_IWGRP | S_IWOTH)) == 0;
  if (link.st_uid != geteuid() && !folderOfOurs) return Refused(ForeignLink);
  return {};
}

// What the link held open by entry (with that status) names, when it may be
// followed from place, the depth-th link on the way; entry is closed.
Result<std::string> ReadLink(const Place& place, int entry, const struct stat& status, int depth) {
  std::string link(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 255) + 1, '\0');
  const ssize_t length = readlinkat(entry, "", link.data(), link.size());
  const int readError = errno;
  close(entry);
  if (depth == MaxLinkDepth) return Failed(ELOOP);
  if (Result<void> trusted = MayFollow(place, status); !trusted) return Failure{trusted.reason()};
  if (length < 0) return Failed(readError);
  if (length == 0 || static_cast<std::size_t>(length) >= link.size()) return Failed(ENOENT);
  link.resize(static_cast<std::size_t>(length));
  return link;
}

// Moves place to the name the link gives: absolute or from the link's own
// folder.
Result<void> StepThroughLink(Place& place, const std::string& link) {
  const int next = openat(place.folder, DirectoryOf(link).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (next < 0) return Failed();
  close(place.folder);
  place.folder = next;
  place.name = BaseOf(link);
  place.throughLink = true;
  return {};
}

// Opens the folder of path's last name and follows the links from there,
// each only where it may be trusted (MayFollow). The folders on the way are
// opened by the kernel, with its own protection for links in shared folders.
Result<void> FindPlace(const std::string& path, Place& place) {
  place.folder = open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (place.folder < 0) return Failed();
  place.name = BaseOf(path);
  for (int depth = 0;; ++depth) {
    if (place.name.empty()) return Failed(EISDIR);
    // The name itself, held open: what is looked at is what is read.
    const int entry = openat(place.folder, place.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (entry < 0) return errno == ENOENT ? Result<void>{} : Failed();
    struct stat status {};
    if (fstat(entry, &status) != 0) {
      const Failure failure = Failed();
      close(entry);
      return failure;
    }
    if (!S_ISLNK(status.st_mode)) {
      close(entry);
      place.exists = true;
      place.status = status;
      return {};
    }
    const Result<std::string> link = ReadLink(place, entry, status, depth);
    if (!link) return Failure{link.reason()};
    if (Result<void> stepped = StepThroughLink(place, *link); !stepped) return stepped;
  }
}

// Only a regular file is replaced; one reached through a link must be the
// player's own.
Result<void> MayReplace(const Place& place, const struct stat& status) {
  if (S_ISDIR(status.st_mode)) return Failed(EISDIR);
  if (!S_ISREG(status.st_mode)) return Refused(NotARegularFile);
  if (place.throughLink && status.st_uid != geteuid()) return Refused(ForeignTarget);
  return {};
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
// checks are made on the file as opened (fd), never through a link.
Result<void> RewriteOpenFile(const Place& place, int fd, std::string_view bytes) {
  struct stat status {};
  if (fstat(fd, &status) != 0) return Failed();
  if (Result<void> allowed = MayReplace(place, status); !allowed) return allowed;
  if (static_cast<off_t>(bytes.size()) > status.st_size) {
    const int claimed = posix_fallocate(fd, status.st_size, static_cast<off_t>(bytes.size()) - status.st_size);
    // A file system that cannot claim blocks ahead is written all the same.
    if (claimed != 0 && claimed != EOPNOTSUPP && claimed != EINVAL) return Failed(claimed);
  }
  // Freshly opened, the file is written from its first byte.
  if (!WriteAll(fd, bytes)) return Failed();
  if (ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) return Failed();
  if (fsync(fd) != 0) return Failed();
  return {};
}

// The same, opening the file and closing it after.
Result<void> RewriteInPlace(const Place& place, std::string_view bytes) {
  const int fd = openat(place.folder, place.name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Failed();
  Result<void> rewritten = RewriteOpenFile(place, fd, bytes);
  if (close(fd) != 0 && rewritten) return Failed();
  return rewritten;
}

// The new file's bytes, flushed to the disk; fd is closed.
Result<void> WriteNewFile(int fd, std::string_view bytes) {
  Result<void> written;
  if (!WriteAll(fd, bytes) || fsync(fd) != 0) written = Failed();
  if (close(fd) != 0 && written) return Failed();
  return written;
}

// Every byte of the open file fd.
Result<std::string> ReadOpenFile(int fd) {
  struct stat status {};
  if (fstat(fd, &status) != 0) return Failed();
  if (S_ISDIR(status.st_mode)) return Failed(EISDIR);
  if (!S_ISREG(status.st_mode)) return Refused(NotARegularFile);
  if (status.st_size > static_cast<off_t>(MaxWholeFileBytes)) return Refused(TooLarge);
  std::string bytes;
  std::array<char, 65536> buffer{};
  for (;;) {
    const ssize_t got = read(fd, buffer.data(), buffer.size());
    if (got == 0) return bytes;
    if (got < 0) {
      if (errno == EINTR) continue;
      return Failed();
    }
    // A file that grows while it is read is held to the same limit.
    if (bytes.size() + static_cast<std::size_t>(got) > MaxWholeFileBytes) return Refused(TooLarge);
    bytes.append(buffer.data(), static_cast<std::size_t>(got));
  }
}

}  // namespace

Result<std::string> ReadFile(const std::string& path) {
  // Not blocking on open, so that a pipe in the file's place cannot hang us.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Failed();
  Result<std::string> bytes = ReadOpenFile(fd);
  close(fd);
  return bytes;
}

Result<void> ReplaceFile(const std::string& path, std::string_view bytes) {
  IgnoreFileSizeSignal();
  Place place;
  if (Result<void> found = FindPlace(path, place); !found) return found;
  if (place.exists) {
    if (Result<void> allowed = MayReplace(place, place.status); !allowed) return allowed;
    // A file we may not write stays as it is, as it would with a write in place.
    if (faccessat(place.folder, place.name.c_str(), W_OK, AT_EACCESS) != 0) return Failed();
  }
  RemoveStaleTemporaries(place.folder, place.name);

  const std::string temporary = place.name + "." + std::to_string(getpid()) + std::string(TemporarySuffix);
  const int fd = openat(place.folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    const int refused = errno;
    // A directory that takes no new file may still hold a file we may write.
    if ((refused == EACCES || refused == EPERM) && place.exists) return RewriteInPlace(place, bytes);
    return Failed(refused);
  }
  // The new file keeps the permissions of the one it replaces.
  if (place.exists) fchmod(fd, place.status.st_mode & 07777);
  Result<void> replaced = WriteNewFile(fd, bytes);
  // The rename swaps names in the folder: it writes through no link, and in
  // a shared folder the kernel keeps it from replacing another user's entry.
  if (replaced && renameat(place.folder, temporary.c_str(), place.folder, place.name.c_str()) != 0) {
    replaced = Failed();
  }
  if (!replaced) {
    unlinkat(place.folder, temporary.c_str(), 0);
    return replaced;
  }
  fsync(place.folder);
  return {};
}

bool PathExists(const std::string& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0;
}

Result<void> MakeDirectories(const std::string& path) {
  if (path.empty()) return Failed(ENOENT);
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string prefix = path.substr(0, slash);
    if (!prefix.empty() && mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return Failed();
    if (slash == std::string::npos) break;
  }
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return Failed();
  if (!S_ISDIR(status.st_mode)) return Failed(ENOTDIR);
  return {};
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

std::string UserConfigFile(std::string_view folder, std::string_view name) {
  std::string file(name);
  if (PathExists(file)) return file;
  const std::string configuration = UserConfigDirectory();
  if (configuration.empty()) return file;
  return configuration + "/" + std::string(folder) + "/" + file;
}

std::string AbsolutePath(const std::string& path) {
  if (!path.empty() && path.front() == '/') return path;
  std::array<char, 4096> here{};
  if (getcwd(here.data(), here.size()) == nullptr) return path;
  std::string whole = here.data();
  if (whole.back() != '/') whole += '/';
  return whole + path;
}

}  // namespace quorblix
