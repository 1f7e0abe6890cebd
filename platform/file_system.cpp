#include "platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

namespace {

constexpr int MaxLinkDepth = 40;
constexpr std::string_view TemporarySuffix = ".tmp";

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

// The path with its symbolic links followed to the file they name, which
// need not exist yet. Nothing when the links cannot be read or loop.
std::optional<std::string> FollowLinks(std::string path) {
  for (int depth = 0; depth < MaxLinkDepth; ++depth) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
    std::string link(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 255) + 1, '\0');
    const ssize_t length = readlink(path.c_str(), link.data(), link.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= link.size()) return std::nullopt;
    link.resize(static_cast<std::size_t>(length));
    path = link.front() == '/' ? link : DirectoryOf(path) + "/" + link;
  }
  return std::nullopt;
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
void RemoveStaleTemporaries(const std::string& directory, const std::string& base) {
  DIR* folder = opendir(directory.c_str());
  if (folder == nullptr) return;
  const pid_t self = getpid();
  while (const dirent* entry = readdir(folder)) {
    pid_t owner = 0;
    if (!IsTemporaryName(entry->d_name, base, owner)) continue;
    if (owner == self || (kill(owner, 0) != 0 && errno == ESRCH)) unlinkat(dirfd(folder), entry->d_name, 0);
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

void SyncDirectory(const std::string& directory) {
  const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

bool ReadFile(const std::string& path, std::string& bytes) {
  bytes.clear();
  // Not blocking on open, so that a pipe in the file's place cannot hang us.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat status {};
  bool ok = fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
  char buffer[65536];
  while (ok) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      ok = errno == EINTR;
      continue;
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  close(fd);
  if (!ok) bytes.clear();
  return ok;
}

bool ReplaceFile(const std::string& path, std::string_view bytes) {
  IgnoreFileSizeSignal();
  const std::optional<std::string> target = FollowLinks(path);
  if (!target) return false;
  // A file we may not write stays as it is, as it would with a write in place.
  if (faccessat(AT_FDCWD, target->c_str(), F_OK, AT_EACCESS) == 0 &&
      faccessat(AT_FDCWD, target->c_str(), W_OK, AT_EACCESS) != 0) {
    return false;
  }
  const std::string base = BaseOf(*target);
  if (base.empty()) return false;
  const std::string directory = DirectoryOf(*target);
  RemoveStaleTemporaries(directory, base);

  const std::string temporary =
      directory + "/" + base + "." + std::to_string(getpid()) + std::string(TemporarySuffix);
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  // The new file keeps the permissions of the one it replaces.
  struct stat old {};
  if (stat(target->c_str(), &old) == 0 && S_ISREG(old.st_mode)) fchmod(fd, old.st_mode & 07777);
  bool ok = WriteAll(fd, bytes) && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  if (!ok || rename(temporary.c_str(), target->c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  SyncDirectory(directory);
  return true;
}
