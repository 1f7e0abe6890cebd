#define NCURSES_WIDECHAR 1
#include "host/terminal/terminfo.h"

#include <curses.h>
#include <fcntl.h>
#include <term.h>
#include <unistd.h>

#include <cstring>

namespace quorblix {

bool LoadTerminalDescription(const char* type) {
  // The size comes from the terminal itself, not from the description.
  const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
  int error = 0;
  const bool loaded = setupterm(type, quiet, &error) == OK;
  if (quiet >= 0) close(quiet);
  return loaded;
}

void FreeTerminalDescription() {
  if (cur_term != nullptr) del_curterm(cur_term);
  cur_term = nullptr;
}

std::string TerminalString(const char* name) {
  const char* value = tigetstr(name);
  // (char*)-1 is terminfo's answer for a name that is no string capability.
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};  // NOLINT(performance-no-int-to-ptr)
  std::string text;
  for (const char* p = value; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end != nullptr) {
        p = end;
        continue;
      }
    }
    text += *p;
  }
  return text;
}

bool TerminalFlag(const char* name) { return tigetflag(name) > 0; }

int TerminalNumber(const char* name) { return tigetnum(name); }

}  // namespace quorblix
