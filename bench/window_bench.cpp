// Opening and closing the side screens (F4, F9, F10, F5, each then Esc) and
// filling the name area (Enter) on a terminal: how many updates each takes
// to reach the terminal and how many bytes, set against what ncurses itself
// writes for the same change of cells in the same colours.
//
// The program runs on a pseudo-terminal of 80x25 (TERM=xterm-256color,
// LANG=C.UTF-8), the terminal host under a thin host that also sends every
// presented screen to this process, so that the cells before and after each
// update are known exactly. The reference is a small ncurses program on a
// pseudo-terminal of its own that draws the screen before, then the screen
// after, cell by cell with mvadd_wch, in the same glyphs and colours (the
// 256-colour cube's, or with --terminal-colours the terminal's 16, a colour
// pair for each pair of them); its second refresh is what ncurses writes for
// that change. The sound device is SDL's disk driver into /dev/null unless
// SDL_AUDIODRIVER is set.
//
//   window_bench [visits, default 20] [--terminal-colours]
#include <curses.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/terminal/cell_look.h"
#include "host/terminal/terminal_host.h"
#include "platform/cp437.h"
#include "pty_program.h"
#include "shell/start_up.h"
#include "to_main_screen.h"

namespace quorblix {

namespace {

using pty_bench::Clock;
using pty_bench::SecondsSince;

constexpr std::size_t CellCount = ScreenRows * ScreenColumns;
using Frame = std::array<Cell, CellCount>;
constexpr std::size_t FrameBytes = sizeof(Frame);
static_assert(sizeof(Cell) == 2);

void WriteAll(int fd, const void* data, std::size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = write(fd, bytes, size);
    if (n <= 0) _exit(126);
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
}

// The terminal host, and every presented screen also sent down a pipe.
class RecordingHost final : public Host {
 public:
  RecordingHost(Host& inner, int frames) : inner_(inner), frames_(frames) {}
  std::int64_t Now() override { return inner_.Now(); }
  std::int64_t TimeOfDay() override { return inner_.TimeOfDay(); }
  std::optional<KeyPress> TakeKey() override { return inner_.TakeKey(); }
  void Present(ScreenView cells, int border) override {
    inner_.Present(cells, border);
    WriteAll(frames_, cells.data(), FrameBytes);
  }
  void Sleep(std::int64_t deadline) override { inner_.Sleep(deadline); }
  void SleepForKey(std::int64_t deadline) override { inner_.SleepForKey(deadline); }
  void Busy() override { inner_.Busy(); }
  void Tone(int frequency, std::int64_t durationMicros) override { inner_.Tone(frequency, durationMicros); }
  bool MonochromeDisplay() override { return inner_.MonochromeDisplay(); }
  void SelectTextMode(bool colourSwitch) override { inner_.SelectTextMode(colourSwitch); }
  std::optional<int> RunEnd() override { return inner_.RunEnd(); }

 private:
  Host& inner_;
  int frames_;
};

// A child on a pseudo-terminal of 80x25 that also writes to a pipe; the
// parent reads both.
class Child {
 public:
  template <typename Body>
  explicit Child(Body body) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) throw std::runtime_error("pipe failed");
    pid_ = pty_bench::ForkOnTerminal(master_, [&] {
      close(pipeEnds[0]);
      return body(pipeEnds[1]);
    });
    close(pipeEnds[1]);
    messages_ = pipeEnds[0];
  }
  ~Child() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(master_);
    close(messages_);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // Reads what is there, waiting up to the given time for the first of it.
  // A message is marked with the terminal output read by the time it is
  // taken: everything the child wrote before it, and possibly more.
  void Pump(int millis) {
    pollfd fds[2] = {{messages_, POLLIN, 0}, {master_, POLLIN, 0}};
    if (poll(fds, 2, millis) <= 0) return;
    char buffer[65536];
    if (fds[0].revents & POLLIN) {
      const ssize_t n = read(messages_, buffer, sizeof buffer);
      if (n > 0) received_.append(buffer, static_cast<std::size_t>(n));
      DrainTerminal();
      TakeMessages();
    } else if (fds[1].revents & (POLLIN | POLLHUP)) {
      DrainTerminal();
    }
  }

  // Reads the terminal until it has been quiet for the given time.
  void PumpUntilQuiet(int quietMillis) {
    auto lastChange = Clock::now();
    std::size_t seen = output_.size() + messagesTaken_;
    while (SecondsSince(lastChange) * 1000 < quietMillis) {
      Pump(5);
      if (output_.size() + messagesTaken_ != seen) {
        seen = output_.size() + messagesTaken_;
        lastChange = Clock::now();
      }
    }
  }

  // Reads the terminal for the given time, whatever comes.
  void Drain(double seconds) {
    const auto start = Clock::now();
    while (SecondsSince(start) < seconds) Pump(5);
  }

  bool WaitFor(std::string_view text, double seconds) {
    const auto start = Clock::now();
    while (output_.find(text) == std::string::npos) {
      if (SecondsSince(start) > seconds) return false;
      Pump(50);
    }
    return true;
  }

  void Type(std::string_view bytes) { pty_bench::TypeOn(master_, bytes); }

  std::size_t OutputSize() const { return output_.size(); }
  const std::vector<Frame>& frames() const { return frames_; }
  // Terminal output size at each message, in order.
  const std::vector<std::size_t>& marks() const { return marks_; }
  int messageFd() const { return messages_; }

  // With frameMessages, messages are whole frames; otherwise single bytes.
  bool frameMessages = true;

 private:
  void DrainTerminal() {
    char buffer[65536];
    for (;;) {
      pollfd fd{master_, POLLIN, 0};
      if (poll(&fd, 1, 0) <= 0 || !(fd.revents & POLLIN)) return;
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) return;
      output_.append(buffer, static_cast<std::size_t>(n));
    }
  }
  void TakeMessages() {
    const std::size_t size = frameMessages ? FrameBytes : 1;
    while (received_.size() >= size) {
      if (frameMessages) {
        Frame frame;
        std::memcpy(frame.data(), received_.data(), FrameBytes);
        frames_.push_back(frame);
      }
      marks_.push_back(output_.size());
      received_.erase(0, size);
      ++messagesTaken_;
    }
  }

  pid_t pid_ = -1;
  int master_ = -1;
  int messages_ = -1;
  std::string output_;
  std::string received_;
  std::vector<Frame> frames_;
  std::vector<std::size_t> marks_;
  std::size_t messagesTaken_ = 0;
};

// ---- The reference: ncurses drawing the same cells -----------------------

TerminalColours referenceColours = TerminalColours::Cube256;

// A colour pair for each pair of colours met, in the order met.
short ReferencePair(std::uint32_t foreground, std::uint32_t background) {
  static std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    if (pairs[i] == std::pair{foreground, background}) return static_cast<short>(i + 1);
  }
  pairs.emplace_back(foreground, background);
  init_pair(static_cast<short>(pairs.size()), static_cast<short>(foreground), static_cast<short>(background));
  return static_cast<short>(pairs.size());
}

void DrawFrame(const Frame& frame) {
  for (std::size_t i = 0; i < CellCount; ++i) {
    const CellLook look = LookOfCell(frame[i], referenceColours);
    const short pair = ReferencePair(look.foreground, look.background);
    wchar_t glyph[2] = {static_cast<wchar_t>(look.glyph), L'\0'};
    cchar_t character;
    setcchar(&character, glyph, look.bold ? A_BOLD : A_NORMAL, pair, nullptr);
    mvadd_wch(static_cast<int>(i / ScreenColumns), static_cast<int>(i % ScreenColumns), &character);
  }
  refresh();
}

// The bytes ncurses writes to go from the screen before to the screen after.
std::size_t ReferenceBytes(const Frame& before, const Frame& after) {
  int go[2];
  if (pipe(go) != 0) throw std::runtime_error("pipe failed");
  Child reference([&](int messages) {
    close(go[1]);
    std::setlocale(LC_ALL, "");
    newterm(nullptr, stdout, stdin);
    noecho();
    raw();
    curs_set(0);
    start_color();
    DrawFrame(before);
    char byte = 1;
    WriteAll(messages, &byte, 1);
    if (read(go[0], &byte, 1) != 1) return 1;
    DrawFrame(after);
    WriteAll(messages, &byte, 1);
    pause();
    return 0;
  });
  close(go[0]);
  reference.frameMessages = false;
  while (reference.marks().empty()) reference.Pump(100);
  const char byte = 1;
  if (write(go[1], &byte, 1) != 1) throw std::runtime_error("reference did not start");
  close(go[1]);
  while (reference.marks().size() < 2) reference.Pump(100);
  return reference.marks()[1] - reference.marks()[0];
}

// ---- The program ------------------------------------------------------------

struct Update {
  std::size_t bytes = 0;
  std::size_t presents = 0;
  Frame before{};
  Frame after{};
};

// Presses the key just after a clock tick has been shown (where the clock
// ticks: the side screens hide it), so that the tick does not fall into the
// answer, and takes everything until quiet.
Update Answer(Child& program, std::string_view key) {
  const std::size_t framesBefore = program.frames().size();
  for (const auto start = Clock::now(); program.frames().size() == framesBefore && SecondsSince(start) < 1.2;) {
    program.Pump(100);
  }
  program.PumpUntilQuiet(30);
  Update update;
  update.before = program.frames().back();
  const std::size_t framesAtKey = program.frames().size();
  const std::size_t bytesAtKey = program.OutputSize();
  program.Type(key);
  while (program.frames().size() == framesAtKey) program.Pump(100);
  program.PumpUntilQuiet(50);
  update.bytes = program.OutputSize() - bytesAtKey;
  update.presents = program.frames().size() - framesAtKey;
  update.after = program.frames().back();
  return update;
}

std::string RowOf(const Frame& frame, int row) {
  std::string text;
  for (int column = 0; column < ScreenColumns; ++column) {
    text += static_cast<char>(frame[static_cast<std::size_t>((row - 1) * ScreenColumns + column)].character);
  }
  return text;
}

void Report(const char* what, std::vector<Update>& updates) {
  std::vector<double> ratios;
  std::vector<std::size_t> bytes, references;
  std::size_t maxPresents = 0;
  for (const Update& update : updates) {
    const std::size_t reference = ReferenceBytes(update.before, update.after);
    bytes.push_back(update.bytes);
    references.push_back(reference);
    ratios.push_back(static_cast<double>(update.bytes) / static_cast<double>(reference));
    maxPresents = std::max(maxPresents, update.presents);
  }
  std::sort(bytes.begin(), bytes.end());
  std::sort(references.begin(), references.end());
  std::sort(ratios.begin(), ratios.end());
  std::printf(
      "%-6s %zu times: presents per answer at most %zu; bytes median %zu (max %zu), "
      "ncurses median %zu (max %zu); ratio median %.3f, max %.3f\n",
      what, updates.size(), maxPresents, bytes[bytes.size() / 2], bytes.back(), references[references.size() / 2],
      references.back(), ratios[ratios.size() / 2], ratios.back());
}

}  // namespace

}  // namespace quorblix

using namespace quorblix;

int main(int argc, char** argv) {
  int visits = 20;
  bool themeColours = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--terminal-colours") {
      themeColours = true;
    } else {
      visits = std::max(1, std::atoi(argv[i]));
    }
  }
  referenceColours = themeColours ? TerminalColours::Sixteen : TerminalColours::Cube256;
  const std::string directory = pty_bench::PrepareBenchRun();
  if (directory.empty()) return 1;
  // The instructions for F5.
  std::filesystem::copy_file(std::filesystem::path(QUORBLIX_SOURCE_DIR) / "data" / "quorblix.doc",
                             std::filesystem::path(directory) / "quorblix.doc");
  int status = 1;
  try {
    Child program([&](int frames) {
      if (chdir(directory.c_str()) != 0) return 127;
      try {
        TerminalHost terminal({.themeColours = themeColours});
        RecordingHost host(terminal, frames);
        const int exitStatus = RunQuorblix(host, "");
        terminal.Restore();
        return exitStatus;
      } catch (...) {
        return 126;
      }
    });
    pty_bench::ReachMainScreen(program);
    program.PumpUntilQuiet(100);
    program.Type("\r");  // a filled name area, for a screen full of cells to put back
    program.PumpUntilQuiet(100);

    std::printf("colours: %s\n", themeColours ? "the terminal's 16" : "the 256-colour cube");
    // Each side screen opened and closed; Esc must bring back the screen as
    // it was, but for the clock.
    const struct {
      const char* name;
      const char* key;
      int row;
      const char* starts;
    } screens[] = {
        {"F4", "\x1bOS", 5, "consonants:"},
        {"F9", "\x1b[20~", 1, "                             PLACE NAMES"},
        {"F10", "\x1b[21~", 1, "                                 TITLES"},
        {"F5", "\x1b[15~", 4, ""},
    };
    for (const auto& screen : screens) {
      std::vector<Update> opens, closes;
      for (int visit = 0; visit < visits; ++visit) {
        opens.push_back(Answer(program, screen.key));
        if (RowOf(opens.back().after, screen.row).rfind(screen.starts, 0) != 0) {
          throw std::runtime_error(std::string(screen.name) + " did not open");
        }
        closes.push_back(Answer(program, "\x1b"));
        Frame expected = opens.back().before;
        for (int column = 71; column <= 78; ++column) {
          expected[static_cast<std::size_t>(ScreenColumns + column - 1)] =
              closes.back().after[static_cast<std::size_t>(ScreenColumns + column - 1)];
        }
        if (closes.back().after != expected) throw std::runtime_error("Esc did not bring the screen back");
      }
      Report(screen.name, opens);
      Report("Esc", closes);
    }
    std::vector<Update> fills;
    for (int fill = 0; fill < visits; ++fill) fills.push_back(Answer(program, "\r"));
    Report("fill", fills);
    status = 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "window_bench: %s\n", error.what());
  }
  std::filesystem::remove_all(directory);
  return status;
}
