# The real program from the greeting to a filled main screen and out again:
# Esc then "y" ends the run with status 0 and the terminal as it was.
source "$(dirname "$0")/tmux_lib.sh" "$1"

wait_until 5 screen_has '$' || fail "the shell did not start"
start_program
wait_until 5 screen_has "Press a key to begin." || fail "no greeting"
press_until 10 Space screen_has "Pick a pattern with arrow keys" || fail "no main screen after the greeting"
row_starts_with 7 "│cvccv " || fail "row 7 does not show the first pattern"

tm send-keys Enter
# Thirteen five-letter names, capitalised, one space apart, on every row.
names_row='^│([A-Z][a-z]{4} ){12}[A-Z][a-z]{4} │$'
wait_until 5 bash -c "tmux -L '$SOCKET' capture-pane -p | sed -n 24p | grep -qE '$names_row'" ||
  fail "the name area was not filled"
for row in $(seq 9 24); do
  [[ $(screen_row "$row") =~ $names_row ]] || fail "row $row is not a row of names"
done

tm send-keys Escape
wait_until 5 screen_has "QUIT?" || fail "Esc did not ask whether to quit"
tm send-keys y
wait_until 5 file_exists "$WORK/after" || fail "the program did not end"
[[ $(cat "$WORK/status") == 0 ]] || fail "status $(cat "$WORK/status"), expected 0"
cmp -s "$WORK/before" "$WORK/after" || fail "terminal settings changed"
alternate_screen_is 0 || fail "still on the alternate screen"
echo "main_screen_test: passed"
