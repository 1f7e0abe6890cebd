#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/terminal/size_notice.h"
#include "host/terminal/terminal_host.h"

// The terminal's colours are switched on only once the program wants them,
// so that a run under NO_COLOR sends none at all.
void TerminalHost::SetUpColours() {
  const char* noColour = std::getenv("NO_COLOR");
  colourWanted_ = noColour == nullptr || *noColour == '\0';
  terminalHasColours_ = has_colors() && tigetnum("colors") >= 8 && tigetnum("pairs") >= 64;
  if (terminalHasColours_) pairColours_ = tigetnum("colors") >= 16 && tigetnum("pairs") >= 16 * 16 ? 16 : 8;
  ChooseColours();
}

void TerminalHost::ChooseColours() {
  const TerminalColours wanted = !terminalHasColours_ || !colourWanted_ ? TerminalColours::None
                                 : pairColours_ == 16                   ? TerminalColours::Sixteen
                                                                        : TerminalColours::Eight;
  if (wanted == colours_) return;
  colours_ = wanted;
  cellsShown_ = false;
  if (colours_ == TerminalColours::None || coloursStarted_) return;
  coloursStarted_ = true;
  start_color();
  // Pair 0 is light grey on black, so that 64 pairs are enough on an 8-colour terminal.
  assume_default_colors(COLOR_WHITE, COLOR_BLACK);
  for (int background = 0; background < pairColours_; ++background) {
    for (int foreground = 0; foreground < pairColours_; ++foreground) {
      short pair = PairNumber(foreground, background);
      if (pair != 0) init_pair(pair, static_cast<short>(foreground), static_cast<short>(background));
    }
  }
}

short TerminalHost::PairNumber(int foreground, int background) const {
  const int lightGreyOnBlack = COLOR_WHITE + COLOR_BLACK * pairColours_;
  int pair = foreground + background * pairColours_;
  if (pair == lightGreyOnBlack) return 0;
  if (pair == 0) return static_cast<short>(lightGreyOnBlack);
  return static_cast<short>(pair);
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
    if (askedToGrow_ && !grew_ && !resizedByHand_ && size.ws_row == std::max(startRows_, ScreenRows) &&
        size.ws_col == std::max(startColumns_, ScreenColumns)) {
      grew_ = true;
    } else if (askedToGrow_) {
      resizedByHand_ = true;
    }
    resize_term(size.ws_row, size.ws_col);
  }
  top_ = std::max(0, (LINES - ScreenRows) / 2);
  left_ = std::max(0, (COLS - ScreenColumns) / 2);
  cellsShown_ = false;
  noticeShown_ = false;
}

bool TerminalHost::TooSmall() const { return LINES < ScreenRows || COLS < ScreenColumns; }

void TerminalHost::ShowSizeNotice() {
  werase(stdscr);
  const std::vector<std::string> lines = SizeNoticeLines(COLS, LINES);
  for (int row = 0; row < LINES && row < static_cast<int>(lines.size()); ++row) {
    mvwaddnstr(stdscr, row, 0, lines[static_cast<std::size_t>(row)].c_str(), COLS);
  }
  wnoutrefresh(stdscr);
  doupdate();
  cellsShown_ = false;
  noticeShown_ = true;
}

void TerminalHost::DrawEverything() {
  // Cells of colour pair 0 take the window's background pair, so the window
  // keeps its plain background and the margin is painted cell by cell.
  werase(stdscr);
  cchar_t margin;
  if (colours_ == TerminalColours::None) {
    setcchar(&margin, L" ", A_NORMAL, 0, nullptr);
  } else {
    const short border = CursesColour(pairColours_ == 16 ? border_ & 15 : border_ & 7);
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
  for (int i = 0; i < ScreenCells; ++i) DrawCell(i);
  wnoutrefresh(stdscr);
  doupdate();
  cellsShown_ = true;
  noticeShown_ = false;
}

void TerminalHost::DrawCell(int index) {
  const CellLook look = LookOfCell(cells_[static_cast<std::size_t>(index)], colours_);
  attr_t attributes = A_NORMAL;
  if (look.bold) attributes |= A_BOLD;
  if (look.blink) attributes |= A_BLINK;
  if (look.reverse) attributes |= A_REVERSE;
  const short pair = colours_ == TerminalColours::None ? 0 : PairNumber(look.foreground, look.background);
  const wchar_t glyph[2] = {static_cast<wchar_t>(look.glyph), L'\0'};
  cchar_t character;
  setcchar(&character, glyph, attributes, pair, nullptr);
  mvwadd_wch(stdscr, top_ + index / ScreenColumns, left_ + index % ScreenColumns, &character);
}

void TerminalHost::Present(ScreenView cells, int border) {
  ServiceSignals();
  if (TooSmall()) {
    std::copy(cells.begin(), cells.end(), cells_.begin());
    border_ = border;
    if (!noticeShown_) ShowSizeNotice();
    return;
  }
  if (!cellsShown_ || border != border_) {
    std::copy(cells.begin(), cells.end(), cells_.begin());
    border_ = border;
    DrawEverything();
    return;
  }
  // A change that shows nothing stays off the terminal, unless a neighbour in
  // its row changes visibly: then drawing it keeps the neighbours' run of
  // colours unbroken, which costs fewer bytes than leaving it out.
  std::array<bool, ScreenCells> visible{};
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    visible[i] = cells[i] != cells_[i] && !ShowsTheSame(cells[i], cells_[i], colours_);
  }
  bool changed = false;
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    if (cells[i] == cells_[i]) continue;
    const std::size_t column = i % ScreenColumns;
    const bool neighbourShows = (column > 0 && visible[i - 1]) || (column + 1 < ScreenColumns && visible[i + 1]);
    if (visible[i] || neighbourShows) {
      cells_[i] = cells[i];
      DrawCell(static_cast<int>(i));
      changed = true;
    }
  }
  if (changed) {
    wnoutrefresh(stdscr);
    doupdate();
  }
}
