// The reference for starting up: a minimal ncurses program that draws one
// 80x25 frame of text in one colour pair, as the title screen does, and then
// waits for a key. q or Ctrl+C ends it.
#include <curses.h>

#include <clocale>

int main() {
  std::setlocale(LC_ALL, "");
  initscr();
  cbreak();
  noecho();
  start_color();
  init_pair(1, COLOR_YELLOW, COLOR_BLUE);
  attron(COLOR_PAIR(1));
  for (int row = 0; row < 25; ++row) {
    for (int column = 0; column < 80; ++column) mvaddch(row, column, static_cast<chtype>('A' + (row + column) % 26));
  }
  mvaddstr(0, 0, "ncurses frame");
  refresh();
  for (;;) {
    const int key = getch();
    if (key == 'q' || key == 3) break;
  }
  endwin();
  return 0;
}
