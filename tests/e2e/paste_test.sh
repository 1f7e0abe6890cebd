# A bracketed paste is typed as its characters, its line ends and tabs left
# out: pasted into the Custom pattern it neither fills names nor leaves the
# glyphs of CR, LF or TAB. A pasted glyph of a control character (← ♪) is
# no key either; the end marker split by a pause still ends the paste; a
# paste whose end never comes ends after a second and the keys act again.
source "$(dirname "$0")/lib/tmux_lib.sh" "$1"

start_program
to_main_screen
tm send-keys Left
wait_until 5 row_starts_with 7 "│ " || fail "no Custom pattern row"

tm set-buffer -- $'ab\r\ncd\tef\n'
tm paste-buffer -p
wait_until 5 row_has 7 ABCDEF || fail "the paste was not typed into the pattern: $(screen_row 7)"
row=$(screen_row 7)
[[ $row != *[◙○♪]* ]] || fail "the paste left control glyphs: $row"
row_starts_with 9 "│                                  " || fail "the paste filled names: $(screen_row 9)"

# Outside a paste Enter still fills names.
tm send-keys Enter
wait_until 5 row_has 9 Abcdef || fail "Enter did not fill names"
names=$(screen_row 9)
tm send-keys BSpace BSpace BSpace BSpace BSpace BSpace
wait_until 5 not row_has 7 ABCDEF || fail "Backspace did not clear the pattern"

# ← is Esc's glyph and ♪ Enter's: pasted, they are dropped.
tm set-buffer -- 'g←♪←h'
tm paste-buffer -p
wait_until 5 row_has 7 GH || fail "the paste g←♪←h did not type GH: $(screen_row 7)"
holds_for 0.3 not screen_has "QUIT?" || fail "a pasted ← asked whether to quit"
[[ $(screen_row 9) == "$names" ]] || fail "a pasted ♪ filled names"

# The end marker in two parts, a pause between them.
tm send-keys -H 1b 5b 32 30 30 7e 69 1b 5b 32 30 31
sleep 0.3
tm send-keys -H 7e
wait_until 5 row_has 7 GHI || fail "the split paste did not type I: $(screen_row 7)"
[[ $(screen_row 7) != *'~'* ]] || fail "the end marker's last byte was typed"
tm send-keys Enter
wait_until 5 row_has 9 Ghi || fail "Enter after a split paste end did not fill names"

# A paste whose end never comes: a second later the keys act again.
tm send-keys -H 1b 5b 32 30 30 7e 6a
wait_until 5 row_has 7 GHIJ || fail "the paste with no end did not type J"
sleep 1.5
tm send-keys Escape
wait_until 5 screen_has "QUIT?" || fail "Esc after a paste with no end did not ask whether to quit"
tm send-keys n
tm send-keys C-c
wait_until 5 file_exists "$WORK/after" || fail "the program did not end"
echo "paste_test: passed"
