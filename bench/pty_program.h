// The real program on a pseudo-terminal of 80x25 (TERM=xterm-256color,
// LANG=C.UTF-8) in a directory of its own, for the measurements that watch
// what it writes and what it costs the machine.
#pragma once

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quorblix::pty_bench {

using Clock = std::chrono::steady_clock;

// Sound to SDL's disk driver into /dev/null unless the caller chose a driver,
// and a scratch folder for the runs: its path, or "" when none can be made.
inline std::string PrepareBenchRun() {
  if (std::getenv("SDL_AUDIODRIVER") == nullptr) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  }
  char directoryTemplate[] = "/tmp/quorblix-bench-XXXXXX";
  if (mkdtemp(directoryTemplate) == nullptr) return "";
  return directoryTemplate;
}

// Forks a child on a new pseudo-terminal of 80x25 that runs body() with the
// terminal's environment and exits with what body returns; the child's id,
// and the terminal's master end in `master`.
template <typename Body>
pid_t ForkOnTerminal(int& master, Body body) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) throw std::runtime_error("forkpty failed");
  if (pid == 0) {
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    unsetenv("LC_ALL");
    unsetenv("NO_COLOR");
    // The settings in the empty working directory, never the user's own.
    unsetenv("HOME");
    unsetenv("XDG_CONFIG_HOME");
    _exit(body());
  }
  return pid;
}

// Writes the bytes to the terminal's master end, as keys typed.
inline void TypeOn(int master, std::string_view bytes) {
  if (write(master, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    throw std::runtime_error("cannot write to the terminal");
  }
}

inline double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

class Program {
 public:
  // Starts the program with the given arguments; started() is the moment
  // before the fork.
  Program(const char* path, const std::string& directory, const std::vector<std::string>& arguments = {}) {
    std::vector<char*> argv{const_cast<char*>(path)};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    started_ = Clock::now();
    pid_ = ForkOnTerminal(master_, [&] {
      if (chdir(directory.c_str()) != 0) return 127;
      execv(path, argv.data());
      return 127;
    });
  }
  ~Program() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(master_);
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Reads the program's output for the given time; returns the bytes read.
  std::size_t Drain(double seconds) {
    std::size_t total = 0;
    const auto start = Clock::now();
    for (double left = seconds; left > 0; left = seconds - SecondsSince(start)) {
      total += ReadFor(static_cast<int>(left * 1000) + 1);
    }
    return total;
  }

  // Waits until the output since the last ForgetOutput holds the text, up to
  // a limit; false if it never did.
  bool WaitFor(std::string_view text, double seconds) {
    const auto start = Clock::now();
    while (output_.find(text) == std::string::npos) {
      if (SecondsSince(start) > seconds) return false;
      ReadFor(50);
    }
    return true;
  }
  // The same, throwing when the text never came.
  void Expect(std::string_view text, double seconds) {
    if (!WaitFor(text, seconds)) throw std::runtime_error("never saw \"" + std::string(text) + "\"");
  }

  // Writes the bytes as a key press; returns the microseconds until the
  // first byte of output, or -1 if none came within the limit.
  double KeyToOutput(std::string_view bytes, int limitMillis) {
    const auto start = Clock::now();
    if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) return -1;
    if (ReadFor(limitMillis) == 0) return -1;
    return SecondsSince(start) * 1e6;
  }

  void Type(std::string_view bytes) { TypeOn(master_, bytes); }

  // A number from /proc/PID/<file>, on the line that starts with the key.
  long long ProcNumber(const std::string& file, std::string_view key) const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/" + file);
    std::string line;
    while (std::getline(in, line)) {
      if (line.starts_with(key)) return std::stoll(line.substr(key.size()));
    }
    return 0;
  }
  // Times the program's threads went to sleep and were woken (voluntary
  // context switches), summed over every thread alive now.
  long long WakeUps() const {
    long long total = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid_) + "/task", error)) {
      total += ProcNumber("task/" + task.path().filename().string() + "/status", "voluntary_ctxt_switches:");
    }
    return total;
  }
  // The wake-ups of the program's main thread alone.
  long long MainThreadWakeUps() const { return ProcNumber("status", "voluntary_ctxt_switches:"); }
  // Processor time of every thread alive now, in nanoseconds (schedstat,
  // finer than the clock ticks of /proc/PID/stat).
  long long ProcessorNanos() const {
    long long total = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid_) + "/task", error)) {
      std::ifstream in(task.path() / "schedstat");
      long long nanos = 0;
      if (in >> nanos) total += nanos;
    }
    return total;
  }
  int Threads() const { return static_cast<int>(ProcNumber("status", "Threads:")); }
  // The most resident memory so far, in KiB.
  long long PeakResidentKiB() const { return ProcNumber("status", "VmHWM:"); }
  // Whether the program has the shared library of that name mapped.
  bool HasMapped(std::string_view library) const {
    std::ifstream maps("/proc/" + std::to_string(pid_) + "/maps");
    std::string line;
    while (std::getline(maps, line)) {
      if (line.find(library) != std::string::npos) return true;
    }
    return false;
  }

  // Waits for the first byte of output; the seconds from started() to it,
  // or a negative number if none came within the limit.
  double SecondsToFirstOutput(double limit) {
    while (!anyOutput_) {
      if (SecondsSince(started_) > limit) return -1;
      ReadFor(50);
    }
    return std::chrono::duration<double>(firstOutput_ - started_).count();
  }
  // Read and write system calls so far.
  long long ReadWriteCalls() const { return ProcNumber("io", "syscr:") + ProcNumber("io", "syscw:"); }

  // Processor time used so far (user + system), in seconds.
  double ProcessorSeconds() const {
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
    std::string line;
    std::getline(stat, line);
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    long long user = 0, system = 0;
    for (int number = 3; fields >> field; ++number) {
      if (number == 14) user = std::stoll(field);
      if (number == 15) {
        system = std::stoll(field);
        break;
      }
    }
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
  }

  void ForgetOutput() { output_.clear(); }
  std::size_t OutputSize() const { return output_.size(); }

  // Ends the program with Ctrl+C; its exit status, or -1.
  int Interrupt() {
    Type("\x03");
    return WaitForExit(5);
  }

  // Waits for the program to end; its exit status, or -1.
  int WaitForExit(double seconds) {
    const auto start = Clock::now();
    while (SecondsSince(start) < seconds) {
      ReadFor(50);
      int status;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
    }
    return -1;
  }

 private:
  // One poll for output and one read of what is there.
  std::size_t ReadFor(int millis) {
    pollfd output{master_, POLLIN, 0};
    if (poll(&output, 1, millis) <= 0) return 0;
    char buffer[65536];
    ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return 0;
    if (!anyOutput_) {
      firstOutput_ = Clock::now();
      anyOutput_ = true;
    }
    output_.append(buffer, static_cast<std::size_t>(n));
    return static_cast<std::size_t>(n);
  }

  pid_t pid_ = -1;
  int master_ = -1;
  std::string output_;
  Clock::time_point started_;
  Clock::time_point firstOutput_;
  bool anyOutput_ = false;
};

}  // namespace quorblix::pty_bench
