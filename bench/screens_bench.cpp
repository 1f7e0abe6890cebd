// Runs the real program on a pseudo-terminal through a whole run and
// measures the two screens that animate at the clock's pace, the title
// screen's spinner and the closing screen, against the main screen's plain
// key wait in the same run: processor use, wake-ups (voluntary context
// switches) and bytes per second written to the terminal.
//
//   screens_bench <path-to-quorblix> [seconds per measurement, default 10]
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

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

  // Waits until the output since the last ForgetOutput holds the text.
  void WaitFor(std::string_view text, double seconds) {
    const auto start = Clock::now();
    while (output_.find(text) == std::string::npos) {
      if (SecondsSince(start) > seconds) throw std::runtime_error("never saw \"" + std::string(text) + "\"");
      ReadFor(50);
    }
  }

  void Type(std::string_view bytes) {
    if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
      throw std::runtime_error("cannot write to the terminal");
    }
  }
  void ForgetOutput() { output_.clear(); }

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

  // Times the program has gone to sleep of its own accord so far.
  long long Sleeps() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stoll(line.substr(line.find(':') + 1));
    }
    return -1;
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
  std::size_t ReadFor(int millis) {
    pollfd output{master_, POLLIN, 0};
    if (poll(&output, 1, millis) <= 0) return 0;
    char buffer[65536];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return 0;
    output_.append(buffer, static_cast<std::size_t>(n));
    return static_cast<std::size_t>(n);
  }

  pid_t pid_ = -1;
  int master_ = -1;
  std::string output_;
};

void Measure(Program& program, const char* what, double seconds) {
  const double cpuBefore = program.ProcessorSeconds();
  const long long sleepsBefore = program.Sleeps();
  const std::size_t bytes = program.Drain(seconds);
  const double cpu = program.ProcessorSeconds() - cpuBefore;
  const long long sleeps = program.Sleeps() - sleepsBefore;
  std::printf("%-30s CPU %5.2f%% of one core   %6.1f wake-ups/s   %7.0f bytes/s\n", what, 100 * cpu / seconds,
              static_cast<double>(sleeps) / seconds, static_cast<double>(bytes) / seconds);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: screens_bench <path-to-quorblix> [seconds]\n");
    return 2;
  }
  const double seconds = argc > 2 ? std::atof(argv[2]) : 10;
  char directoryTemplate[] = "/tmp/quorblix-bench-XXXXXX";
  if (mkdtemp(directoryTemplate) == nullptr) return 1;
  const std::string directory = directoryTemplate;
  int status = -1;
  try {
    Program program(std::filesystem::absolute(argv[1]).c_str(), directory);
    program.WaitFor("PRESS SPACE BAR TO BEGIN-", 5);
    program.Drain(0.5);
    Measure(program, "title screen (spinner)", seconds);

    program.ForgetOutput();
    program.Type(" ");
    program.WaitFor("Press a key to begin", 3);
    program.Drain(1.5);  // the greeting's pause drops keys
    program.ForgetOutput();
    program.Type(" ");
    program.WaitFor("Configure", 3);
    program.Drain(1);
    Measure(program, "main screen (key wait)", seconds);

    program.ForgetOutput();
    program.Type("\x1b");
    program.WaitFor("QUIT?", 3);
    program.Type("y");
    program.WaitFor("your own planet", 3);
    program.Drain(0.5);
    Measure(program, "closing screen (animation)", seconds);

    program.Type(" ");
    status = program.WaitForExit(5);
    std::printf("a key on the closing screen: exit status %d\n", status);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "screens_bench: %s\n", error.what());
  }
  std::filesystem::remove_all(directory);
  return status == 0 ? 0 : 1;
}
