#define NCURSES_WIDECHAR 1
#include "host/terminal/terminal_host.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "host/terminal/cp437.h"

namespace {

constexpr int CaughtSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT, SIGWINCH};

// Written by the signal handler, read by the program's thread.
int wakeRead = -1;
int wakeWrite = -1;
volatile sig_atomic_t terminationSignal = 0;
volatile sig_atomic_t suspendRequested = 0;
volatile sig_atomic_t continuedSinceSuspendRequest = 0;
volatile sig_atomic_t repaintRequested = 0;

extern "C" void CatchSignal(int number) {
  int savedErrno = errno;
  if (number == SIGTSTP) {
    suspendRequested = 1;
    continuedSinceSuspendRequest = 0;
  } else if (number == SIGCONT) {
    continuedSinceSuspendRequest = 1;
    repaintRequested = 1;
  } else if (number == SIGWINCH) {
    repaintRequested = 1;
  } else if (terminationSignal == 0) {
    terminationSignal = number;
  }
  char byte = 0;
  ssize_t written = write(wakeWrite, &byte, 1);
  (void)written;
  errno = savedErrno;
}

// PC colours 0-7 as curses colours; the bright ones add 8.
constexpr short CursesColours[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Backgrounds that a monochrome terminal shows in reverse video.
bool LightBackground(int background) {
  return background == 2 || background == 3 || background == 6 || background == 7;
}

std::optional<KeyPress> TranslateKeyCode(wint_t code) {
  if (code >= static_cast<wint_t>(KEY_F(1)) && code <= static_cast<wint_t>(KEY_F(10))) {
    return FunctionKey(static_cast<int>(code - KEY_F0));
  }
  switch (code) {
    case KEY_UP: return UpKey;
    case KEY_LEFT: return LeftKey;
    case KEY_RIGHT: return RightKey;
    case KEY_DOWN: return DownKey;
    case KEY_HOME:
    case KEY_A1: return HomeKey;
    case KEY_END:
    case KEY_C1: return EndKey;
    case KEY_PPAGE:
    case KEY_A3: return PageUpKey;
    case KEY_NPAGE:
    case KEY_C3: return PageDownKey;
    case KEY_IC: return InsertKey;
    case KEY_DC: return DeleteKey;
    case KEY_ENTER: return EnterKey;
    case KEY_BACKSPACE: return BackspaceKey;
    default: return std::nullopt;
  }
}

std::optional<KeyPress> TranslateCharacter(wint_t character) {
  // NUL would read as the start of an extended key.
  if (character == 0) return std::nullopt;
  if (character == 127) return BackspaceKey;
  if (character < 128) return CharKey(static_cast<unsigned char>(character));
  if (auto byte = Cp437FromUnicode(static_cast<char32_t>(character))) return CharKey(*byte);
  return std::nullopt;
}

}  // namespace

TerminalHost::TerminalHost() {
  std::setlocale(LC_ALL, "");
  // The glyphs need a UTF-8 character type; without one every non-ASCII
  // glyph would show blank.
  if (std::string_view(nl_langinfo(CODESET)) != "UTF-8") std::setlocale(LC_CTYPE, "C.UTF-8");
  if (tcgetattr(STDIN_FILENO, &original_) != 0) {
    throw std::runtime_error("standard input is not a terminal");
  }
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_NONBLOCK | O_CLOEXEC) != 0) {
    throw std::runtime_error("cannot create a pipe");
  }
  for (int i = 0; i < CaughtSignalCount; ++i) sigaction(CaughtSignals[i], nullptr, &previous_[i]);

  terminal_ = newterm(nullptr, stdout, stdin);
  // A screen program needs a terminal that can move its cursor.
  const char* move = terminal_ != nullptr ? tigetstr("cup") : nullptr;
  if (move == nullptr || move == reinterpret_cast<char*>(-1)) {
    if (terminal_ != nullptr) {
      endwin();
      delscreen(terminal_);
      terminal_ = nullptr;
      tcsetattr(STDIN_FILENO, TCSADRAIN, &original_);
    }
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    const char* type = std::getenv("TERM");
    throw std::runtime_error(std::string("cannot drive a terminal of type \"") + (type ? type : "") +
                             "\"");
  }
  wakeRead = pipeEnds[0];
  wakeWrite = pipeEnds[1];
  terminationSignal = 0;
  suspendRequested = 0;
  continuedSinceSuspendRequest = 0;
  repaintRequested = 0;
  active_ = true;

  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  set_escdelay(25);
  curs_set(0);
  // No flow control: Ctrl+S and Ctrl+Q are keys, not a way to freeze the screen.
  termios modes;
  if (tcgetattr(STDIN_FILENO, &modes) == 0) {
    modes.c_iflag &= ~(IXON | IXOFF);
    tcsetattr(STDIN_FILENO, TCSANOW, &modes);
    def_prog_mode();
  }
  SetUpColours();
  CatchSignals();
  FitToTerminal();
  stderrCapture_.Begin();
  speaker_.Start();
}

TerminalHost::~TerminalHost() { Restore(); }

void TerminalHost::Restore() {
  if (!active_) return;
  active_ = false;
  speaker_.Stop();
  endwin();
  tcsetattr(STDIN_FILENO, TCSADRAIN, &original_);
  for (int i = 0; i < CaughtSignalCount; ++i) sigaction(CaughtSignals[i], &previous_[i], nullptr);
  delscreen(terminal_);
  terminal_ = nullptr;
  close(wakeRead);
  close(wakeWrite);
  wakeRead = wakeWrite = -1;
  stderrCapture_.End();
}

void TerminalHost::SetUpColours() {
  const char* noColour = std::getenv("NO_COLOR");
  monochrome_ = (noColour != nullptr && *noColour != '\0') || !has_colors();
  if (monochrome_) return;
  start_color();
  if (COLORS < 8 || COLOR_PAIRS < 64) {
    monochrome_ = true;
    return;
  }
  foregroundColours_ = COLORS >= 16 && COLOR_PAIRS >= 16 * 8 ? 16 : 8;
  backgroundColours_ = foregroundColours_ == 16 && COLOR_PAIRS >= 16 * 16 ? 16 : 8;
  // Pair 0 is light grey on black, so that 64 pairs are enough on an 8-colour terminal.
  assume_default_colors(COLOR_WHITE, COLOR_BLACK);
  for (int background = 0; background < backgroundColours_; ++background) {
    for (int foreground = 0; foreground < foregroundColours_; ++foreground) {
      short pair = PairNumber(foreground, background);
      if (pair != 0) init_pair(pair, static_cast<short>(foreground), static_cast<short>(background));
    }
  }
}

short TerminalHost::PairNumber(int foreground, int background) const {
  const int lightGreyOnBlack = COLOR_WHITE + COLOR_BLACK * foregroundColours_;
  int pair = foreground + background * foregroundColours_;
  if (pair == lightGreyOnBlack) return 0;
  if (pair == 0) return static_cast<short>(lightGreyOnBlack);
  return static_cast<short>(pair);
}

void TerminalHost::CatchSignals() {
  struct sigaction action {};
  action.sa_handler = CatchSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int i = 0; i < CaughtSignalCount; ++i) {
    // A signal ignored by whoever started the program (nohup) stays ignored.
    if (previous_[i].sa_handler != SIG_IGN) sigaction(CaughtSignals[i], &action, nullptr);
  }
}

void TerminalHost::HandleSignals() {
  char bytes[64];
  while (read(wakeRead, bytes, sizeof bytes) > 0) {
  }
  if (suspendRequested) {
    suspendRequested = 0;
    Suspend();
  }
  if (repaintRequested) {
    repaintRequested = 0;
    Repaint();
  }
}

void TerminalHost::Suspend() {
  endwin();
  tcsetattr(STDIN_FILENO, TCSADRAIN, &original_);
  struct sigaction stop {}, ours {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTSTP, &stop, &ours);
  // The rest of the job stopped at once; if it has been continued already,
  // stopping now would leave this process stopped alone.
  if (!continuedSinceSuspendRequest) raise(SIGTSTP);
  sigaction(SIGTSTP, &ours, nullptr);
  repaintRequested = 0;
  Repaint();
}

void TerminalHost::Repaint() {
  FitToTerminal();
  clearok(curscr, TRUE);
  if (TooSmall()) {
    ShowSizeNotice();
  } else {
    DrawEverything();
  }
}

void TerminalHost::FitToTerminal() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0 &&
      (size.ws_row != LINES || size.ws_col != COLS)) {
    resize_term(size.ws_row, size.ws_col);
  }
  top_ = std::max(0, (LINES - ScreenRows) / 2);
  left_ = std::max(0, (COLS - ScreenColumns) / 2);
  cellsShown_ = false;
}

bool TerminalHost::TooSmall() const { return LINES < ScreenRows || COLS < ScreenColumns; }

void TerminalHost::ShowSizeNotice() {
  std::string notice = "quorblix needs a terminal of at least " + std::to_string(ScreenColumns) + "x" +
                       std::to_string(ScreenRows) + "; this one is " + std::to_string(COLS) + "x" +
                       std::to_string(LINES);
  werase(stdscr);
  mvwaddnstr(stdscr, 0, 0, notice.c_str(), COLS);
  wnoutrefresh(stdscr);
  doupdate();
  cellsShown_ = false;
}

void TerminalHost::DrawEverything() {
  // Cells of colour pair 0 take the window's background pair, so the window
  // keeps its plain background and the margin is painted cell by cell.
  werase(stdscr);
  cchar_t margin;
  if (monochrome_) {
    setcchar(&margin, L" ", A_NORMAL, 0, nullptr);
  } else {
    int border = backgroundColours_ == 16 ? CursesColours[border_ & 7] + (border_ & 8)
                                          : CursesColours[border_ & 7];
    setcchar(&margin, L" ", A_NORMAL, PairNumber(COLOR_WHITE, border), nullptr);
  }
  for (int row = 0; row < LINES; ++row) {
    if (row < top_ || row >= top_ + ScreenRows) {
      mvwhline_set(stdscr, row, 0, &margin, COLS);
    } else {
      mvwhline_set(stdscr, row, 0, &margin, left_);
      mvwhline_set(stdscr, row, left_ + ScreenColumns, &margin, COLS - left_ - ScreenColumns);
    }
  }
  for (int i = 0; i < ScreenRows * ScreenColumns; ++i) DrawCell(i);
  wnoutrefresh(stdscr);
  doupdate();
  cellsShown_ = true;
}

void TerminalHost::DrawCell(int index) {
  const Cell& cell = cells_[index];
  int foreground = cell.attribute & 15;
  int background = (cell.attribute >> 4) & 7;
  attr_t attributes = (cell.attribute & 128) ? A_BLINK : A_NORMAL;
  short pair = 0;
  wchar_t glyph[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.character)), L'\0'};
  if (monochrome_) {
    if (LightBackground(background)) attributes |= A_REVERSE;
    if (foreground >= 8) attributes |= A_BOLD;
    if (foreground == background) glyph[0] = L' ';
  } else if (foregroundColours_ == 16) {
    pair = PairNumber(CursesColours[foreground & 7] + (foreground & 8), CursesColours[background]);
  } else {
    pair = PairNumber(CursesColours[foreground & 7], CursesColours[background]);
    if (foreground >= 8) attributes |= A_BOLD;
  }
  cchar_t character;
  setcchar(&character, glyph, attributes, pair, nullptr);
  mvwadd_wch(stdscr, top_ + index / ScreenColumns, left_ + index % ScreenColumns, &character);
}

std::int64_t TerminalHost::Now() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

std::int64_t TerminalHost::TimeOfDay() {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  tm local;
  localtime_r(&now.tv_sec, &local);
  // A leap second counts as the last second of the day.
  int seconds = local.tm_hour * 3600 + local.tm_min * 60 + std::min(local.tm_sec, 59);
  return static_cast<std::int64_t>(seconds) * 1000000 + now.tv_nsec / 1000;
}

void TerminalHost::ReadKeys() {
  wint_t code;
  int kind;
  while ((kind = wget_wch(stdscr, &code)) != ERR) {
    if (kind == KEY_CODE_YES && code == KEY_RESIZE) {
      Repaint();
      continue;
    }
    std::optional<KeyPress> key = kind == KEY_CODE_YES ? TranslateKeyCode(code) : TranslateCharacter(code);
    if (key) keys_.push_back(*key);
  }
}

bool TerminalHost::TakeKey(KeyPress& key) {
  HandleSignals();
  if (keys_.empty()) ReadKeys();
  if (keys_.empty()) return false;
  key = keys_.front();
  keys_.pop_front();
  return true;
}

void TerminalHost::Present(const Cell* cells, int border) {
  HandleSignals();
  if (TooSmall()) {
    std::copy(cells, cells + cells_.size(), cells_.begin());
    border_ = border;
    ShowSizeNotice();
    return;
  }
  if (!cellsShown_ || border != border_) {
    std::copy(cells, cells + cells_.size(), cells_.begin());
    border_ = border;
    DrawEverything();
    return;
  }
  bool changed = false;
  for (int i = 0; i < ScreenRows * ScreenColumns; ++i) {
    if (cells[i] != cells_[i]) {
      cells_[i] = cells[i];
      DrawCell(i);
      changed = true;
    }
  }
  if (changed) {
    wnoutrefresh(stdscr);
    doupdate();
  }
}

void TerminalHost::Sleep(std::int64_t deadline) {
  HandleSignals();
  if (keys_.empty()) ReadKeys();
  if (!keys_.empty() || terminationSignal != 0) return;
  std::int64_t remaining = deadline - Now();
  if (remaining <= 0) return;
  timespec timeout{static_cast<time_t>(remaining / 1000000), static_cast<long>(remaining % 1000000) * 1000};
  pollfd waitFor[2] = {{STDIN_FILENO, POLLIN, 0}, {wakeRead, POLLIN, 0}};
  if (ppoll(waitFor, 2, &timeout, nullptr) > 0 && (waitFor[0].revents & (POLLHUP | POLLERR | POLLNVAL))) {
    // The terminal is gone: end as if it had hung up, rather than wake at once forever.
    terminationSignal = SIGHUP;
  }
  HandleSignals();
}

// Called often while the program is busy: a look at the flags costs nothing,
// a read of the wake pipe would cost a system call.
void TerminalHost::Busy() {
  if (suspendRequested || repaintRequested) HandleSignals();
}

void TerminalHost::Tone(int frequency, std::int64_t durationMicros) { speaker_.Tone(frequency, durationMicros); }

bool TerminalHost::MonochromeDisplay() { return monochrome_; }

int TerminalHost::TerminationSignal() { return terminationSignal; }
