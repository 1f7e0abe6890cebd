# The real program in a terminal: it takes over the screen and draws, and a
# terminating signal ends it with 128 + the signal, the terminal as it was;
# a crash gives the terminal back too and dies of the same signal.
source "$(dirname "$0")/lib/tmux_lib.sh" "$1"

expect_run_ends_with() {
  local how=$1 expected=$2
  start_program
  wait_until 5 alternate_screen_is 1 || fail "$how: the program did not take over the screen"
  # Something is drawn, in glyphs: characters beyond ASCII appear.
  wait_until 5 screen_has_glyphs || fail "$how: no picture drawn"
  [[ $(pane_format '#{cursor_flag}') == 0 ]] || fail "$how: the cursor is not hidden"
  if [[ $how == Ctrl+C ]]; then
    tm send-keys C-c
  else
    kill "-$how" "$(cat "$WORK/pid")"
  fi
  wait_until 5 file_exists "$WORK/after" || fail "$how: the program did not end"
  expect_status "$expected" "$how"
  cmp -s "$WORK/before" "$WORK/after" || fail "$how: terminal settings changed"
  alternate_screen_is 0 || fail "$how: still on the alternate screen"
  [[ $(pane_format '#{cursor_flag}') == 1 ]] || fail "$how: the cursor was not shown again"
}

expect_run_ends_with Ctrl+C 130
expect_run_ends_with TERM 143
expect_run_ends_with HUP 129
expect_run_ends_with QUIT 131
expect_run_ends_with SEGV 139
expect_run_ends_with ABRT 134
echo "terminal_test: passed"
