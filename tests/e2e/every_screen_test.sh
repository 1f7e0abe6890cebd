# Every screen of a run, in tmux as xterm-256color (REP, ECH, bce) and as
# screen-256color (none of them): each cell of the pane shows what the bytes
# the program wrote draw on a terminal that does all they ask (lib/pane_cells.py):
# the title, the greeting, the main screen, a fill, F4, F5, F9, F10, the quit
# question and the closing screen. No screen asks for mouse reports, so the
# terminal's own selection keeps working.
source "$(dirname "$0")/lib/tmux_lib.sh" "$1"
HERE=$(dirname "$0")

cells_agree() { /usr/bin/python3 "$HERE/lib/pane_cells.py" "$SOCKET" "$WORK/recording" "$@"; }
# check_cells <screen>: the cells agree once the pane has taken in what was
# written (the recording may lag the pane, never lead it).
check_cells() {
  wait_until 30 cells_agree || {
    cells_agree --report || true
    fail "$term, $1: the pane's cells differ from what the program drew"
  }
  [[ $(pane_format '#{mouse_any_flag}') == 0 ]] || fail "$term, $1: mouse reports asked for"
}

# side_screen <key> <text> <failure>: the key shows a screen with the text
# (else the test fails, the key then the failure said), its cells are
# checked, and Esc goes back to the main screen.
# A side screen's key may come before the main screen takes function keys
# again: it is pressed until the screen shows.
side_screen() {
  press_until 5 "$1" screen_has "$2" || fail "$term: $1 $3"
  check_cells "$1"
  tm send-keys Escape
  wait_until 5 screen_has "Pick a pattern with arrow keys" || fail "$term: Esc did not close $1"
}

for term in xterm-256color screen-256color; do
  tm pipe-pane
  rm -f "$WORK/recording"
  tm pipe-pane -o "cat >>'$WORK/recording'"
  START_ENVIRONMENT="TERM=$term" start_program
  wait_until 10 screen_has "PRESS SPACE BAR TO BEGIN-" || fail "$term: no title screen"
  check_cells "the title screen"
  to_greeting || fail "$term: no greeting"
  check_cells "the greeting"
  press_until 10 Space screen_has "Pick a pattern with arrow keys" || fail "$term: no main screen"
  check_cells "the main screen"
  tm send-keys Enter
  wait_until 5 row_matches 24 "$names_row" || fail "$term: the name area was not filled"
  check_cells "a fill"
  tm send-keys F4
  wait_until 5 row_starts_with 5 "consonants:" || fail "$term: F4 did not open the configure screen"
  check_cells "F4"
  tm send-keys Escape
  wait_until 5 not screen_has "consonants:" || fail "$term: Esc did not close F4"
  side_screen F5 "HIT SPACE BAR TO SCROLL, ESC TO EXIT" "showed no instructions"
  side_screen F9 "Archipelago" "did not show the place names"
  side_screen F10 "Zaddick/Zombie" "did not show the titles"
  tm send-keys Escape
  wait_until 5 screen_has "QUIT?" || fail "$term: Esc did not ask whether to quit"
  check_cells "the quit question"
  tm send-keys y
  wait_until 5 screen_has "Press a key to go back to your own planet." || fail "$term: no closing screen"
  check_cells "the closing screen"
  past_closing_screen || fail "$term: the program did not end"
  expect_status 0 "$term"
  # Nor was any mouse-reporting mode asked for between the checks.
  ! LC_ALL=C grep -aqP '\e\[\?([0-9;]*;)?(9|100[0-6]|101[56])(;[0-9;]*)?h' "$WORK/recording" ||
    fail "$term: a mouse-reporting mode was asked for"
done
echo "every_screen_test: passed"
