# A terminal whose terminfo entry has no alternate screen (xterm-256color
# without smcup and rmcup, compiled into a terminfo folder of the test's
# own): the program draws on the one screen, and after a quit, after Ctrl+C
# and while suspended the shell goes on from the start of the last row, on a
# line cleared in the terminal's own colours.
source "$(dirname "$0")/lib/tmux_lib.sh" "$1"

infocmp -1 -x xterm-256color | grep -v -E '^\s(smcup|rmcup)=' |
  sed 's/^xterm-256color|/quorblix-no-alternate|/' >"$WORK/no-alternate.src"
tic -x -o "$WORK/terminfo" "$WORK/no-alternate.src" 2>/dev/null
[[ -z $(TERMINFO=$WORK/terminfo tput -T quorblix-no-alternate smcup) ]] || fail "the terminfo entry still has smcup"
START_ENVIRONMENT="TERMINFO='$WORK/terminfo' TERM=quorblix-no-alternate"

# Everything written to the pane, to see the colours of erased cells by
# (capture-pane leaves them out).
tm pipe-pane -o "cat >>'$WORK/recording'"
# The cursor just after a prompt at the start of the last row, on a row that
# shows nothing else, all of it in the terminal's own colours.
last_row_plain() {
  /usr/bin/python3 - "$WORK/recording" "$(dirname "$0")/lib" <<'PY'
import sys
sys.path.insert(0, sys.argv[2])
from pane_cells import render
screen = render(open(sys.argv[1], "rb").read(), 25, 80)
row = screen.buffer[24]
cells = [row[column] for column in range(80)]
sys.exit(0 if all(c.bg == "default" and c.fg == "default" and not c.reverse for c in cells) else 1)
PY
}
prompt_on_last_row() {
  [[ $(pane_format '#{cursor_y},#{cursor_x}') == 24,2 ]] || return 1
  [[ $(tm capture-pane -p -e -S 24 -E 24) == '$' ]] || return 1
  last_row_plain
}

# A quit: the picture was on the one screen.
start_program
to_main_screen
alternate_screen_is 0 || fail "the terminal was switched to its alternate screen"
quit_program
wait_until 5 prompt_on_last_row || fail "after a quit the prompt is not alone at the start of the last row"

# Ctrl+C: status 130.
start_program
to_main_screen
tm send-keys C-c
wait_until 10 file_exists "$WORK/after" || fail "Ctrl+C did not end the run"
expect_status 130
wait_until 5 prompt_on_last_row || fail "after Ctrl+C the prompt is not alone at the start of the last row"

# Ctrl+Z: the shell's note of the stopped job follows the cleared last row,
# which a new line has moved up; fg brings the picture back, and a quit from
# there ends as the first. The program is the shell's job itself, not a
# script around it that a Ctrl+Z would stop before the program has written.
run_in_pane "clear; $START_ENVIRONMENT '$QUORBLIX'"
to_main_screen
tm send-keys C-z
stopped_after_cleared_row() {
  local row
  row=$(screen_text | grep -n '^\[1\]+ *Stopped' | tail -1 | cut -d: -f1)
  [[ -n $row ]] && ((row > 1)) && [[ -z $(screen_row $((row - 1)) | tr -d ' ') ]]
}
wait_until 5 stopped_after_cleared_row || fail "the stopped job's note does not follow a cleared last row"
run_in_pane "fg"
wait_until 5 screen_has "Pick a pattern with arrow keys" || fail "fg did not bring the picture back"
tm send-keys Escape
wait_until 5 screen_has "QUIT?" || fail "Esc did not ask whether to quit"
tm send-keys y
wait_until 5 screen_has "Press a key to go back to your own planet." || fail "no closing screen"
# The address box takes a new pattern every second: after its second change
# the first second, in which keys are dropped, is over, and one key ends the run.
for change in 1 2; do
  box=$(screen_row 10)
  wait_until 5 not row_is 10 "$box" || fail "the address box did not change"
done
tm send-keys F9
wait_until 10 prompt_on_last_row || fail "after a resumed run the prompt is not alone at the start of the last row"
echo "no_alternate_screen_test: passed"
