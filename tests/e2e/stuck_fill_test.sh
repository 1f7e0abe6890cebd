# A fill that cannot end (every consonant out of use) still takes F4 and F7
# behind a key it never reads: x then F4 opens the configure screen, and
# after it x then F7 asks whether to quit, which y answers.
source "$(dirname "$0")/lib/tmux_lib.sh" "$1"

printf ' 1 \r\n\r\n\r\n%s\r\n%s\r\n' "$(printf ' 0 %.0s' {1..40})" \
  "$(printf -- '-1 %.0s' {1..6})$(printf ' 0 %.0s' {1..34})" >"$WORK/quorblix.cnf"
start_program
to_main_screen
tm send-keys Enter
tm send-keys x
tm send-keys F4
wait_until 10 screen_has "consonants:" || fail "x then F4 in a fill that cannot end did not open the configure screen"
press_until 10 Escape not screen_has "consonants:" || fail "Esc did not leave the configure screen"
tm send-keys x
tm send-keys F7
wait_until 10 screen_has "QUIT?" || fail "x then F7 in a fill that cannot end did not ask whether to quit"
tm send-keys y
past_closing_screen || fail "y did not quit"
expect_status 0
echo "stuck_fill_test: passed"
