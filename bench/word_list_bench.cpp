// What opening and closing a word list (F9, F10) writes to the terminal,
// against what ncurses itself writes for the same change of cells.
//
//   word_list_bench <path-to-quorblix> [repetitions, default 20]
//
// The program runs on a pseudo-terminal of 80x25 (TERM=xterm-256color), its
// sound to SDL's disk driver into /dev/null unless SDL_AUDIODRIVER is set. For
// each list it presses the key right after a clock tick and Esc once the
// list is up, and counts the bytes of each answer and the bursts they come
// in (output separated by 5 ms of quiet). The reference is a tiny ncurses
// program on a pseudo-terminal of its own, set up as the terminal host sets
// up ncurses, that draws the same cells before and after: the main screen as
// a scripted run of the game shows it, and the list's picture.
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/scripted/scripted_host.h"
#include "platform/cp437.h"
#include "pty_program.h"
#include "screen/console.h"
#include "screen/screen_image.h"
#include "screen/stored_images.h"
#include "shell/start_up.h"
#include "to_main_screen.h"

namespace quorblix {

namespace {

using pty_bench::Clock;
using Screen = std::array<Cell, ScreenRows * ScreenColumns>;

double MillisSince(Clock::time_point start) { return pty_bench::SecondsSince(start) * 1000; }

struct Answer {
  std::size_t bytes = 0;
  int bursts = 0;
};

// A child process on a pseudo-terminal, and what it writes there.
class OnTerminal {
 public:
  template <typename Body>
  explicit OnTerminal(Body body) {
    pid_ = pty_bench::ForkOnTerminal(master_, [&] {
      body();
      return 127;
    });
  }
  ~OnTerminal() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    close(master_);
  }

  void Type(std::string_view bytes) { pty_bench::TypeOn(master_, bytes); }

  // Output read within the time; 0 when none came.
  std::size_t ReadFor(double millis) {
    pollfd output{master_, POLLIN, 0};
    if (poll(&output, 1, static_cast<int>(millis) + 1) <= 0) return 0;
    char buffer[65536];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return 0;
    seen_.append(buffer, static_cast<std::size_t>(n));
    if (seen_.size() > 1 << 20) seen_.erase(0, seen_.size() - (1 << 16));
    return static_cast<std::size_t>(n);
  }

  // Reads for the given time, whatever comes.
  void Drain(double seconds) {
    const auto start = Clock::now();
    while (pty_bench::SecondsSince(start) < seconds) ReadFor(5);
  }

  // Reads until the terminal has been quiet for the time.
  void DrainUntilQuiet(double quietMillis) {
    while (ReadFor(quietMillis) != 0) {
    }
  }

  bool WaitFor(std::string_view text, double seconds) {
    const auto start = Clock::now();
    while (seen_.find(text) == std::string::npos) {
      if (MillisSince(start) > seconds * 1000) return false;
      ReadFor(50);
    }
    return true;
  }

  // Types the key and reads the answer until 150 ms of quiet.
  Answer Press(std::string_view key) {
    Type(key);
    Answer answer;
    const auto start = Clock::now();
    while (answer.bytes == 0 && MillisSince(start) < 2000) answer.bytes += ReadFor(100);
    if (answer.bytes == 0) return answer;
    answer.bursts = 1;
    for (;;) {
      const auto quietSince = Clock::now();
      const std::size_t more = ReadFor(150);
      if (more == 0) break;
      if (MillisSince(quietSince) >= 5) ++answer.bursts;
      answer.bytes += more;
    }
    return answer;
  }

 private:
  pid_t pid_ = -1;
  int master_ = -1;
  std::string seen_;
};

// ncurses set up as the terminal host sets it up.
constexpr short CursesColours[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

short PairNumber(int foreground, int background) {
  const int lightGreyOnBlack = COLOR_WHITE;
  const int pair = foreground + background * 16;
  if (pair == lightGreyOnBlack) return 0;
  if (pair == 0) return static_cast<short>(lightGreyOnBlack);
  return static_cast<short>(pair);
}

void DrawCells(const Screen& cells) {
  for (int i = 0; i < ScreenRows * ScreenColumns; ++i) {
    const Cell& cell = cells[static_cast<std::size_t>(i)];
    const int foreground = cell.attribute & 15;
    const int background = (cell.attribute >> 4) & 7;
    wchar_t glyph[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.character)), L'\0'};
    cchar_t character;
    setcchar(&character, glyph, (cell.attribute & 128) ? A_BLINK : A_NORMAL,
             PairNumber(CursesColours[foreground & 7] + (foreground & 8), CursesColours[background]), nullptr);
    mvwadd_wch(stdscr, i / ScreenColumns, i % ScreenColumns, &character);
  }
  wnoutrefresh(stdscr);
  doupdate();
}

// The reference: draws the screens in turn, the next one at every byte typed.
[[noreturn]] void RunReference(const std::vector<Screen>& screens) {
  std::setlocale(LC_ALL, "");
  newterm(nullptr, stdout, stdin);
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  curs_set(0);
  start_color();
  assume_default_colors(COLOR_WHITE, COLOR_BLACK);
  for (int background = 0; background < 8; ++background) {
    for (int foreground = 0; foreground < 16; ++foreground) {
      const short pair = PairNumber(foreground, background);
      if (pair != 0) init_pair(pair, static_cast<short>(foreground), static_cast<short>(background));
    }
  }
  for (std::size_t i = 0;; ++i) {
    DrawCells(screens[i % screens.size()]);
    if (getch() == 'q') break;
  }
  endwin();
  _exit(0);
}

// The main screen as the game shows it once past the greeting.
Screen MainScreenCells() {
  Screen cells{};
  ScriptedHost host;
  // Past the title screen, then past the greeting's first second.
  host.After(1.5).Press(CharKey(' ')).After(1.5).Press(CharKey(' ')).Then([&] {
    for (int i = 0; i < ScreenRows * ScreenColumns; ++i)
      cells[static_cast<std::size_t>(i)] = host.presented(i / 80 + 1, i % 80 + 1);
  });
  try {
    RunQuorblix(host, "");
  } catch (const ScriptEnded&) {
  }
  return cells;
}

Screen ImageCells(const ScreenImage& image) {
  const DecodedScreenImage decoded = DecodeScreenImage(image);
  Screen cells{};
  std::copy(decoded.cells.begin(), decoded.cells.end(), cells.begin());
  return cells;
}

std::size_t Median(std::vector<std::size_t> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

struct Figures {
  std::vector<std::size_t> openBytes, closeBytes;
  int mostOpenBursts = 0, mostCloseBursts = 0;
  void Add(const Answer& open, const Answer& close) {
    openBytes.push_back(open.bytes);
    closeBytes.push_back(close.bytes);
    mostOpenBursts = std::max(mostOpenBursts, open.bursts);
    mostCloseBursts = std::max(mostCloseBursts, close.bursts);
  }
};

void Report(const char* list, const Figures& program, const Figures& reference) {
  const double openRatio = double(Median(program.openBytes)) / double(Median(reference.openBytes));
  const double closeRatio = double(Median(program.closeBytes)) / double(Median(reference.closeBytes));
  std::printf("%-12s open:  program %5zu bytes in at most %d burst(s), ncurses %5zu bytes, ratio %.3f\n", list,
              Median(program.openBytes), program.mostOpenBursts, Median(reference.openBytes), openRatio);
  std::printf("%-12s close: program %5zu bytes in at most %d burst(s), ncurses %5zu bytes, ratio %.3f\n", list,
              Median(program.closeBytes), program.mostCloseBursts, Median(reference.closeBytes), closeRatio);
}

}  // namespace

}  // namespace quorblix

using namespace quorblix;

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: word_list_bench <path-to-quorblix> [repetitions]\n");
    return 2;
  }
  const std::string quorblix = std::filesystem::absolute(argv[1]).string();
  const int repetitions = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
  const std::string directory = pty_bench::PrepareBenchRun();
  if (directory.empty()) return 1;

  // The scripted run reads the settings file of the current directory.
  const std::filesystem::path original = std::filesystem::current_path();
  std::filesystem::current_path(directory);
  const Screen main = MainScreenCells();
  std::filesystem::current_path(original);
  struct List {
    const char* name;
    const char* key;
    Screen cells;
  } lists[] = {{"F9 places", "\x1b[20~", ImageCells(PlaceNamesImage)},
               {"F10 titles", "\x1b[21~", ImageCells(TitlesImage)}};

  int status = 1;
  try {
    OnTerminal program([&] {
      if (chdir(directory.c_str()) != 0) _exit(127);
      execl(quorblix.c_str(), quorblix.c_str(), static_cast<char*>(nullptr));
    });
    pty_bench::ReachMainScreen(program);

    for (const List& list : lists) {
      OnTerminal reference([&] { RunReference({main, list.cells}); });
      reference.DrainUntilQuiet(300);
      Figures programFigures, referenceFigures;
      for (int i = 0; i < repetitions; ++i) {
        // Right after a tick of the clock, so that its next tick comes a second later.
        program.DrainUntilQuiet(30);
        if (program.ReadFor(1500) == 0) throw std::runtime_error("the clock stopped ticking");
        program.DrainUntilQuiet(10);
        const Answer open = program.Press(list.key);
        const Answer close = program.Press("\x1b");
        programFigures.Add(open, close);
        const Answer referenceOpen = reference.Press(" ");
        const Answer referenceClose = reference.Press(" ");
        referenceFigures.Add(referenceOpen, referenceClose);
      }
      reference.Type("q");
      Report(list.name, programFigures, referenceFigures);
    }
    status = 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "word_list_bench: %s\n", error.what());
  }
  std::filesystem::remove_all(directory);
  return status;
}
