// The reference for waiting: a minimal ncurses program that shows the time
// of day where quorblix shows its clock and redraws it once a second,
// sleeping in getch until the next second or a key. q or Ctrl+C ends it.
#include <curses.h>

#include <chrono>
#include <ctime>

int main() {
  initscr();
  cbreak();
  noecho();
  curs_set(0);
  mvaddstr(0, 0, "ncurses clock");
  for (;;) {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local;
    localtime_r(&seconds, &local);
    char text[16];
    std::strftime(text, sizeof text, "%H:%M:%S", &local);
    mvaddstr(1, 70, text);
    refresh();
    const auto sinceSecond = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()) % 1000;
    timeout(static_cast<int>(1000 - sinceSecond.count()));
    const int key = getch();
    if (key == 'q' || key == 3) break;
  }
  endwin();
  return 0;
}
