// What asking the terminal for its colours costs at start: exec to the title
// screen's first frame (its screen clear) of the real program on a
// pseudo-terminal, for a description of 256 colours (nothing asked) and for
// TERM=xterm on a terminal that answers as xterm does (two questions), that
// answers only its device attributes (st, GNU screen), and that answers
// nothing (the whole deadline). The colours the program then chose are shown.
//
//   colour_question_bench <path-to-quorblix> [runs, default 10]
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "pty_program.h"
#include "spread.h"

namespace quorblix {

namespace {

using bench::Show;
using bench::SpreadOf;
using pty_bench::Clock;

enum class Answers { Xterm, AttributesOnly, Nothing };

struct Terminal {
  const char* name;
  const char* type;
  Answers answers;
};

constexpr std::string_view RenditionQuestion = "\x1bP$qm\x1b\\";
constexpr std::string_view AttributesQuestion = "\x1b[c";
constexpr std::string_view Frame = "\x1b[2J";

struct Start {
  double frameMs = 0;
  std::string colours;
};

// One wait of 50 ms for the program's output and one read of what came onto
// the end of output: false once the program has ended.
bool ReadSome(int master, std::string& output) {
  pollfd wait{master, POLLIN, 0};
  if (poll(&wait, 1, 50) <= 0) return true;
  char buffer[65536];
  const ssize_t n = read(master, buffer, sizeof buffer);
  if (n <= 0) return false;
  output.append(buffer, static_cast<std::size_t>(n));
  return true;
}

// The model terminal: answers the rendition question with the background set
// before it (a direct one kept, as xterm keeps it) and the device attributes.
Start Measure(const char* path, const std::string& directory, const Terminal& terminal) {
  const auto started = Clock::now();
  int master = -1;
  const pid_t pid = pty_bench::ForkOnTerminal(master, [&] {
    setenv("TERM", terminal.type, 1);
    if (chdir(directory.c_str()) != 0) return 127;
    execl(path, path, "s", static_cast<char*>(nullptr));
    return 127;
  });
  std::string output;
  std::size_t scanned = 0;
  Start start;
  while (start.frameMs == 0) {
    if (pty_bench::SecondsSince(started) > 10) throw std::runtime_error(std::string(terminal.name) + ": no frame");
    if (!ReadSome(master, output)) throw std::runtime_error(std::string(terminal.name) + ": the program ended");
    for (;;) {
      const std::size_t rendition = output.find(RenditionQuestion, scanned);
      const std::size_t attributes = output.find(AttributesQuestion, scanned);
      const std::size_t frame = output.find(Frame, scanned);
      const std::size_t next = std::min({rendition, attributes, frame});
      if (next == std::string::npos) break;
      if (next == frame) {
        start.frameMs = pty_bench::SecondsSince(started) * 1000;
        break;
      }
      std::string reply;
      if (next == rendition && terminal.answers == Answers::Xterm) {
        const bool direct = output.rfind("\x1b[48;2;1;2;3m", next) != std::string::npos;
        reply = direct ? "\x1bP1$r0;48:2::1:2:3m\x1b\\" : "\x1bP1$r0m\x1b\\";
      }
      if (next == attributes && terminal.answers != Answers::Nothing) reply = "\x1b[?64;1;2;6;22c";
      if (!reply.empty()) pty_bench::TypeOn(master, reply);
      scanned = next + 1;
    }
  }
  // The colours of the frame: how the title screen's blue background is sent.
  for (const auto deadline = Clock::now() + std::chrono::milliseconds(300); Clock::now() < deadline;) {
    if (!ReadSome(master, output)) break;
  }
  const std::string_view drawn = std::string_view(output).substr(output.find(Frame));
  start.colours = drawn.find("48;2;0;0;170") != std::string_view::npos ? "true colour"
                  : drawn.find("48;5;19") != std::string_view::npos    ? "256 colours"
                                                                       : "the description's 8";
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  close(master);
  return start;
}

}  // namespace

}  // namespace quorblix

using namespace quorblix;

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: colour_question_bench <path-to-quorblix> [runs]\n");
    return 2;
  }
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
  const std::string directory = pty_bench::PrepareBenchRun();
  if (directory.empty()) return 1;
  const Terminal terminals[] = {
      {"xterm-256color, nothing asked", "xterm-256color", Answers::Nothing},
      {"xterm, answered as xterm answers", "xterm", Answers::Xterm},
      {"xterm, device attributes only", "xterm", Answers::AttributesOnly},
      {"xterm, no answer", "xterm", Answers::Nothing},
  };
  int status = 0;
  try {
    std::printf("%d runs, exec to the title screen's first frame, ms, min / median / max\n", runs);
    for (const Terminal& terminal : terminals) {
      std::vector<double> times;
      std::string colours;
      for (int run = 0; run < runs; ++run) {
        const Start start = Measure(std::filesystem::absolute(argv[1]).c_str(), directory, terminal);
        times.push_back(start.frameMs);
        colours = start.colours;
      }
      std::printf("%-36s %s   (%s)\n", terminal.name, Show(SpreadOf(times), "%.1f").c_str(), colours.c_str());
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "colour_question_bench: %s\n", error.what());
    status = 1;
  }
  std::filesystem::remove_all(directory);
  return status;
}
