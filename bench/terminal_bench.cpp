// Runs the real program on a pseudo-terminal and measures, while it waits:
// its processor use, its wake-ups and read/write calls, the bytes per second
// it writes to the terminal, and the time from a key press arriving on the
// terminal to the first byte of the program's answer. A minimal ncurses
// clock, redrawn once a second, is measured the same way beside it.
//
//   terminal_bench <path-to-quorblix> <path-to-ncurses_clock> [seconds per measurement, default 10]
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

class Program {
 public:
  Program(const char* path, const std::string& directory) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) throw std::runtime_error("forkpty failed");
    if (pid_ == 0) {
      setenv("TERM", "xterm-256color", 1);
      setenv("LANG", "C.UTF-8", 1);
      unsetenv("LC_ALL");
      unsetenv("NO_COLOR");
      if (chdir(directory.c_str()) != 0) _exit(127);
      execl(path, path, static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~Program() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(master_);
  }

  // Reads the program's output for the given time; returns the bytes read.
  std::size_t Drain(double seconds) {
    std::size_t total = 0;
    const auto start = Clock::now();
    for (double left = seconds; left > 0; left = seconds - SecondsSince(start)) {
      total += ReadFor(static_cast<int>(left * 1000) + 1);
    }
    return total;
  }

  // Waits until the output holds the text, up to a limit; false if it never did.
  bool WaitFor(std::string_view text, double seconds) {
    const auto start = Clock::now();
    while (output_.find(text) == std::string::npos) {
      if (SecondsSince(start) > seconds) return false;
      ReadFor(50);
    }
    return true;
  }

  // Writes the bytes as a key press; returns the microseconds until the
  // first byte of output, or -1 if none came within the limit.
  double KeyToOutput(std::string_view bytes, int limitMillis) {
    const auto start = Clock::now();
    if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) return -1;
    if (ReadFor(limitMillis) == 0) return -1;
    return SecondsSince(start) * 1e6;
  }

  void Type(std::string_view bytes) {
    if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
      throw std::runtime_error("cannot write to the terminal");
    }
  }

  // A number from /proc/PID/<file>, on the line that starts with the key.
  long long ProcNumber(const std::string& file, std::string_view key) const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/" + file);
    std::string line;
    while (std::getline(in, line)) {
      if (line.starts_with(key)) return std::stoll(line.substr(key.size()));
    }
    return 0;
  }
  // Times the program went to sleep and was woken (voluntary context switches).
  long long WakeUps() const { return ProcNumber("status", "voluntary_ctxt_switches:"); }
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
    const auto start = Clock::now();
    while (SecondsSince(start) < 5) {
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
    output_.append(buffer, static_cast<std::size_t>(n));
    return static_cast<std::size_t>(n);
  }

  pid_t pid_ = -1;
  int master_ = -1;
  std::string output_;
};

void MeasureWaiting(Program& program, const char* what, double seconds) {
  const double before = program.ProcessorSeconds();
  const long long wakeUpsBefore = program.WakeUps();
  const long long callsBefore = program.ReadWriteCalls();
  const std::size_t bytes = program.Drain(seconds);
  const double used = program.ProcessorSeconds() - before;
  const double wakeUps = static_cast<double>(program.WakeUps() - wakeUpsBefore) / seconds;
  const double calls = static_cast<double>(program.ReadWriteCalls() - callsBefore) / seconds;
  std::printf("%-28s CPU %5.2f%% of one core   %6.1f wake-ups/s   %6.1f reads+writes/s   output %8.0f bytes/s\n",
              what, 100 * used / seconds, wakeUps, calls, static_cast<double>(bytes) / seconds);
}

void MeasureKeys(Program& program, int presses) {
  std::vector<double> micros;
  for (int i = 0; i < presses; ++i) {
    // Press only when the terminal has been quiet, so that the clock's own
    // output is not taken for the answer.
    while (program.Drain(0.05) != 0) {
    }
    // Right and Left as xterm sends them in keypad mode.
    double answer = program.KeyToOutput(i % 2 == 0 ? "\x1bOC" : "\x1bOD", 500);
    if (answer >= 0) micros.push_back(answer);
    program.Drain(0.1 + (i % 7) * 0.013);
  }
  if (micros.empty()) {
    std::printf("key to output: no answers\n");
    return;
  }
  std::sort(micros.begin(), micros.end());
  std::printf("key to output (%zu of %d presses answered): median %.2f ms, 90th %.2f ms, max %.2f ms\n",
              micros.size(), presses, micros[micros.size() / 2] / 1000,
              micros[micros.size() * 9 / 10] / 1000, micros.back() / 1000);
}

// Enter fills the name area: the time to the first byte of the answer, and
// the bytes of the whole update (everything until the terminal is quiet).
void MeasureFills(Program& program, int fills) {
  std::vector<double> micros;
  std::vector<std::size_t> bytes;
  for (int i = 0; i < fills; ++i) {
    while (program.Drain(0.05) != 0) {
    }
    const std::size_t before = program.OutputSize();
    const double answer = program.KeyToOutput("\r", 500);
    if (answer < 0) continue;
    while (program.Drain(0.02) != 0) {
    }
    micros.push_back(answer);
    bytes.push_back(program.OutputSize() - before);
  }
  if (micros.empty()) {
    std::printf("fills: no answers\n");
    return;
  }
  std::sort(micros.begin(), micros.end());
  std::sort(bytes.begin(), bytes.end());
  std::printf("Enter to fill (%zu fills): median %.2f ms, max %.2f ms; update bytes median %zu, max %zu\n",
              micros.size(), micros[micros.size() / 2] / 1000, micros.back() / 1000, bytes[bytes.size() / 2],
              bytes.back());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: terminal_bench <path-to-quorblix> <path-to-ncurses_clock> [seconds]\n");
    return 2;
  }
  const double seconds = argc > 3 ? std::atof(argv[3]) : 10;
  char directoryTemplate[] = "/tmp/quorblix-bench-XXXXXX";
  if (mkdtemp(directoryTemplate) == nullptr) return 1;
  const std::string directory = directoryTemplate;
  int status = -1;
  try {
    {
      Program reference(std::filesystem::absolute(argv[2]).c_str(), directory);
      if (!reference.WaitFor("ncurses clock", 3)) throw std::runtime_error("the reference did not start");
      reference.Drain(1);
      MeasureWaiting(reference, "ncurses clock (reference)", seconds);
    }
    Program program(std::filesystem::absolute(argv[1]).c_str(), directory);
    // Any screens before the greeting are passed with a key each.
    for (int i = 0; i < 5 && !program.WaitFor("Press a key to begin", 2); ++i) program.Type(" ");
    if (!program.WaitFor("Press a key to begin", 1)) throw std::runtime_error("no greeting");
    program.Drain(1);
    MeasureWaiting(program, "greeting (twinkling)", seconds);

    program.ForgetOutput();
    program.Type(" ");
    if (!program.WaitFor("Configure", 3)) throw std::runtime_error("no main screen");
    program.Drain(1);
    MeasureWaiting(program, "main screen (key wait)", seconds);
    MeasureKeys(program, 60);
    MeasureFills(program, 30);
    status = program.Interrupt();
    std::printf("Ctrl+C: exit status %d\n", status);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "terminal_bench: %s\n", error.what());
  }
  std::filesystem::remove_all(directory);
  return status == 130 ? 0 : 1;
}
