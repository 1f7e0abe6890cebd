# A bracketed paste is typed as its characters, its line ends and tabs left
# out: pasted into the Custom pattern it neither fills names nor leaves the
# glyphs of CR, LF or TAB.
source "$(dirname "$0")/tmux_lib.sh" "$1"

wait_until 5 screen_has '$' || fail "the shell did not start"
start_program
to_greeting || fail "no greeting"
press_until 10 Space screen_has "Pick a pattern with arrow keys" || fail "no main screen after the greeting"
tm send-keys Left
wait_until 5 row_starts_with 7 "│ " || fail "no Custom pattern row"

tm set-buffer -- $'ab\r\ncd\tef\n'
tm paste-buffer -p
wait_until 5 bash -c "tmux -L '$SOCKET' capture-pane -p | sed -n 7p | grep -qF 'ABCDEF'" ||
  fail "the paste was not typed into the pattern: $(screen_row 7)"
row=$(screen_row 7)
[[ $row != *[◙○♪]* ]] || fail "the paste left control glyphs: $row"
row_starts_with 9 "│                                  " || fail "the paste filled names: $(screen_row 9)"

# Outside a paste Enter still fills names.
tm send-keys Enter
wait_until 5 bash -c "tmux -L '$SOCKET' capture-pane -p | sed -n 9p | grep -q 'Abcdef'" || fail "Enter did not fill names"
tm send-keys C-c
wait_until 5 file_exists "$WORK/after" || fail "the program did not end"
echo "paste_test: passed"
