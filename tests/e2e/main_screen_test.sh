# The real program from the title screen and the greeting to a filled main
# screen and out again: Esc then "y" shows the closing screen, whose first
# second drops keys; a key then ends the run with status 0 and the terminal
# as it was.
source "$(dirname "$0")/lib/tmux_lib.sh" "$1"

start_program
wait_until 5 screen_has "PRESS SPACE BAR TO BEGIN-" || fail "no title screen prompt"
row_starts_with 1 "QUORBLIX - the name maker for aliens, monsters and planets." || fail "no title on row 1"
# Keys typed before the spinner first moves on are discarded.
wait_until 5 not row_has 6 'BEGIN-/' || fail "the spinner does not turn"
tm send-keys Space
wait_until 5 screen_has "Press a key to begin." || fail "no greeting"
press_until 10 Space screen_has "Pick a pattern with arrow keys" || fail "no main screen after the greeting"
row_starts_with 7 "│cvccv " || fail "row 7 does not show the first pattern"

tm send-keys Enter
# Thirteen five-letter names, capitalised, one space apart, on every row.
wait_until 5 row_matches 24 "$names_row" || fail "the name area was not filled"
for row in $(seq 9 24); do
  row_matches "$row" "$names_row" || fail "row $row is not a row of names"
done

tm send-keys Escape
wait_until 5 screen_has "QUIT?" || fail "Esc did not ask whether to quit"
tm send-keys y
wait_until 5 screen_has "Press a key to go back to your own planet." || fail "no closing screen"
# The address box takes a new pattern every second: after its second change
# the first second, in which keys are dropped, is surely over.
for change in 1 2; do
  box=$(screen_row 10)
  wait_until 5 not row_is 10 "$box" || fail "the address box did not change"
done
[[ ! -e $WORK/after ]] || fail "the closing screen did not wait for a key"
tm send-keys F9  # an ordinary key here: every key event is off
wait_until 5 file_exists "$WORK/after" || fail "the program did not end"
expect_status 0
cmp -s "$WORK/before" "$WORK/after" || fail "terminal settings changed"
alternate_screen_is 0 || fail "still on the alternate screen"
[[ $(pane_format '#{cursor_flag}') == 1 ]] || fail "the cursor was not shown again"
echo "main_screen_test: passed"
