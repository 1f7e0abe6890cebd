# Keys that reach the real program in one write act as the same keys
# pressed one at a time: three Ups on the custom entry give three consonant
# slots, a letter, Up and a letter keep their order, twenty Lefts on the bar
# move twenty steps, and F7 with y quits.
source "$(dirname "$0")/lib/tmux_lib.sh" "$1"

start_program
to_main_screen
tm send-keys Left
wait_until 5 row_starts_with 7 "│ " || fail "Left did not select the custom entry"
tm send-keys Up Up Up
wait_until 5 row_starts_with 7 "│ccc " || fail "three Ups in one write did not give ccc"
tm send-keys a Up b
wait_until 5 row_starts_with 7 "│cccAcB " || fail "a, Up, b in one write did not give AcB"
# From the custom entry (the ninth), twenty steps left wrap round to the seventh.
tm send-keys Left Left Left Left Left Left Left Left Left Left Left Left Left Left Left Left Left Left Left Left
wait_until 5 row_starts_with 7 "│vcvvc " || fail "twenty Lefts in one write did not move twenty steps"
tm send-keys F7 y
past_closing_screen || fail "F7 and y in one write did not quit"
expect_status 0
echo "keys_together_test: passed"
