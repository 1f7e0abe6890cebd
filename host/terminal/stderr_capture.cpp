#include "host/terminal/stderr_capture.h"

#include <fcntl.h>
#include <signal.h>  // NOLINT(modernize-deprecated-headers): POSIX signals, not <csignal>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <set>
#include <string>
#include <string_view>

namespace quorblix {

namespace {

// Read by EndAfterCrash, hence plain integers.
volatile sig_atomic_t savedStderr = -1;
volatile sig_atomic_t keptStderr = -1;

void WriteAll(int fd, const char* data, long size) {
  while (size > 0) {
    const ssize_t written = write(fd, data, static_cast<size_t>(size));
    if (written <= 0) return;
    data += written;
    size -= written;
  }
}

// Copies up to limit bytes of what was kept to the restored standard error;
// returns how many more there were.
long CopyKept(int kept, long limit) {
  if (lseek(kept, 0, SEEK_SET) != 0) return 0;
  std::array<char, 4096> buffer;
  long copied = 0;
  long more = 0;
  for (;;) {
    const ssize_t got = read(kept, buffer.data(), buffer.size());
    if (got <= 0) break;
    const long room = limit - copied;
    const long now = got < room ? static_cast<long>(got) : room;
    WriteAll(STDERR_FILENO, buffer.data(), now);
    copied += now;
    more += static_cast<long>(got) - now;
  }
  return more;
}

// What was kept, up to limit bytes, and how many more there were.
std::string ReadKept(int kept, long limit, long& more) {
  std::string text;
  more = 0;
  if (lseek(kept, 0, SEEK_SET) != 0) return text;
  std::array<char, 4096> buffer;
  for (;;) {
    const ssize_t got = read(kept, buffer.data(), buffer.size());
    if (got <= 0) break;
    const long room = limit - static_cast<long>(text.size());
    const long now = got < room ? static_cast<long>(got) : room;
    text.append(buffer.data(), static_cast<std::size_t>(now));
    more += static_cast<long>(got) - now;
  }
  return text;
}

constexpr std::string_view SoundLibraryPrefix = "ALSA lib ";

// What is shown of the kept messages: whole lines, each once (a library
// that complains at every tone says so once). The sound library's
// complaints on a machine without a sound card are dropped: the speaker is
// silent there, as it should be. A line cut short (a file size limit stops
// the kept file mid-line) is dropped when it is one of those, and ended
// otherwise, so that no line after it is glued to it.
std::string ShownMessages(const std::string& text) {
  std::string shown;
  std::set<std::string_view> seen;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t newline = text.find('\n', start);
    const bool whole = newline != std::string::npos;
    const std::size_t end = whole ? newline : text.size();
    const std::string_view line(text.data() + start, end - start);
    start = whole ? end + 1 : end;
    if (line.starts_with(SoundLibraryPrefix) || (!whole && SoundLibraryPrefix.starts_with(line))) continue;
    if (!seen.insert(line).second) continue;
    shown += line;
    shown += '\n';
  }
  return shown;
}

}  // namespace

void StderrCapture::Begin(bool onlyIfTerminal) {
  if (savedStderr >= 0) return;
  if (onlyIfTerminal && !isatty(STDERR_FILENO)) return;
  int kept = -1;
  if (std::FILE* file = std::tmpfile()) {
    kept = fcntl(fileno(file), F_DUPFD_CLOEXEC, 3);
    std::fclose(file);
  }
  // Without a temporary file the messages are dropped.
  const bool dropping = kept < 0;
  if (dropping) kept = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (kept < 0) return;
  std::fflush(stderr);
  const int saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (saved < 0 || dup2(kept, STDERR_FILENO) < 0) {
    if (saved >= 0) close(saved);
    close(kept);
    return;
  }
  if (dropping) {
    close(kept);
    kept = -1;
  }
  keptStderr = kept;
  savedStderr = saved;
}

void StderrCapture::End() {
  if (savedStderr < 0) return;
  std::fflush(stderr);
  const int saved = savedStderr;
  const int kept = keptStderr;
  savedStderr = -1;
  keptStderr = -1;
  dup2(saved, STDERR_FILENO);
  close(saved);
  if (kept < 0) return;
  long more = 0;
  const std::string shown = ShownMessages(ReadKept(kept, KeptLimit, more));
  WriteAll(STDERR_FILENO, shown.data(), static_cast<long>(shown.size()));
  if (more > 0) {
    std::string note = "(";
    note += std::to_string(more);
    note += " more bytes of messages left out)\n";
    WriteAll(STDERR_FILENO, note.data(), static_cast<long>(note.size()));
  }
  close(kept);
}

void StderrCapture::EndAfterCrash() {
  const int saved = savedStderr;
  const int kept = keptStderr;
  if (saved < 0) return;
  savedStderr = -1;
  keptStderr = -1;
  dup2(saved, STDERR_FILENO);
  close(saved);
  if (kept >= 0) {
    CopyKept(kept, 0x7fffffffL);
    close(kept);
  }
}

}  // namespace quorblix
