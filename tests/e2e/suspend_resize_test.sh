# Ctrl+Z gives the terminal back while stopped, with every screen mode the
# program set given back (bracketed paste among them), and the picture
# returns on fg;
# a terminal too small gets a notice, a larger one the screen centred.
source "$(dirname "$0")/lib/tmux_lib.sh" "$1"

run_in_pane "bind 'set enable-bracketed-paste off'"
# Everything written to the pane, for the modes sent.
tm pipe-pane -o "cat >>'$WORK/output'"
start_program
to_greeting || fail "no greeting"
# The greeting's title line, to recognise the picture by.
row=$(screen_text | grep -nF "Press a key to begin." | cut -d: -f1)
line=$(screen_row "$row")

tm send-keys C-z
wait_until 5 alternate_screen_is 0 || fail "Ctrl+Z did not give the screen back"
wait_until 5 program_is_stopped || fail "the program did not stop"
# Everything the program wrote before it stopped reaches the pane's log soon
# after; the shell itself sends no screen modes (its bracketed paste is off).
modes_given_back() {
  /usr/bin/python3 - "$WORK/output" "$(dirname "$0")/lib" <<'PY'
import sys
sys.path.insert(0, sys.argv[2])
from pty_run import modes_left_set
output = open(sys.argv[1], "rb").read()
sys.exit(0 if b"\x1b[?2004h" in output and not modes_left_set(output) else 1)
PY
}
wait_until 5 modes_given_back || {
  cat -v "$WORK/output" | tail -c 600 >&2
  fail "screen modes left set while stopped (or bracketed paste never asked for)"
}
run_in_pane "stty -g >stopped; fg"
wait_until 5 file_exists "$WORK/stopped" || fail "the shell did not take the command while stopped"
cmp -s "$WORK/before" "$WORK/stopped" || fail "terminal settings while stopped differ from before"
wait_until 5 alternate_screen_is 1 || fail "fg did not take the screen again"
wait_until 5 row_is "$row" "$line" || fail "the picture was not repainted after fg"

tm resize-window -x 70 -y 20
wait_until 5 screen_has "quorblix needs a terminal of at least 80x24; this one is 70x20." ||
  fail "no notice in a 70x20 terminal"
tm resize-window -x 100 -y 31
wait_until 5 row_starts_with $((row + 3)) "          $line" ||
  fail "the screen is not centred in a 100x31 terminal"
tm resize-window -x 80 -y 25
wait_until 5 row_is "$row" "$line" || fail "the screen did not come back at 80x25"

tm send-keys C-c
wait_until 5 file_exists "$WORK/after" || fail "Ctrl+C did not end the program"
expect_status 130
cmp -s "$WORK/before" "$WORK/after" || fail "terminal settings changed"
echo "suspend_resize_test: passed"
