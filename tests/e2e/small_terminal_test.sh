# While the terminal is smaller than 80x24 the game is held: the notice says
# what is needed and that Ctrl+C quits (wrapped to the width), keys typed meanwhile are dropped,
# Ctrl+C still works, and the screen comes back whole once it is large enough.
source "$(dirname "$0")/lib/tmux_lib.sh" "$1"

tm resize-window -x 80 -y 23
start_program
wait_until 5 screen_has "quorblix needs a terminal of at least 80x24; this one is 80x23. Ctrl+C quits." ||
  fail "no notice in an 80x23 terminal"
tm resize-window -x 80 -y 25
to_main_screen
whole=$(screen_text)

# Keys that would ask to quit and say yes, and fill names; then a resize,
# which the program notices only after it has read them.
tm resize-window -x 80 -y 23
wait_until 5 screen_has "this one is 80x23" || fail "no notice after shrinking to 80x23"
tm send-keys Escape
tm send-keys y
tm send-keys Enter
tm resize-window -x 40 -y 23
# The screen's words with the line ends and runs of blanks between them as one blank.
words_have() { [[ $(screen_text | tr -s ' \n' ' ') == *"$1"* ]]; }
wait_until 5 words_have "quorblix needs a terminal of at least 80x24; this one is 40x23. Ctrl+C quits." ||
  fail "the notice does not say it all in 40 columns"
[[ -d /proc/$(cat "$WORK/pid") && ! -s "$WORK/status" ]] || fail "keys typed while too small ended the run"

tm resize-window -x 80 -y 25
# The clock goes on meanwhile; every other row must be as it was.
wait_until 5 screen_has "Pick a pattern with arrow keys" || fail "the main screen did not come back at 80x25"
[[ $(screen_text | sed 2d) == "$(sed 2d <<<"$whole")" ]] || fail "the main screen did not come back whole"

tm resize-window -x 80 -y 23
wait_until 5 screen_has "this one is 80x23" || fail "no notice after shrinking again"
tm send-keys C-c
wait_until 5 file_exists "$WORK/after" || fail "Ctrl+C did not end the program while too small"
expect_status 130
cmp -s "$WORK/before" "$WORK/after" || fail "terminal settings changed"
alternate_screen_is 0 || fail "still on the alternate screen"
echo "small_terminal_test: passed"
