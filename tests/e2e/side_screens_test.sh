# The real program's side screens: the word lists on F9 and F10, and the
# instructions on F5, from the copy beside the binary, from a 20-line file
# that pages and wraps, and from a file full of terminal control sequences
# that must show as glyphs and never act on the terminal.
source "$(dirname "$0")/lib/tmux_lib.sh" "$1"

# The screen with the clock blanked out.
steady_screen() { screen_text | sed -E 's/[0-9]{2}:[0-9]{2}:[0-9]{2}/hh:mm:ss/'; }
screen_is() { [[ $(steady_screen) == "$1" ]]; }

# 1. The word lists, and the instructions shipped beside the binary.
[[ -s "$(dirname "$QUORBLIX")/quorblix.doc" ]] || fail "no quorblix.doc beside the binary"
start_program
to_main_screen
main=$(steady_screen)
tm send-keys F9
wait_until 5 row_is 1 "                             PLACE NAMES" || fail "F9 did not show the place names"
screen_has "Archipelago" && screen_has "Zoo" || fail "the place names are incomplete"
tm send-keys Escape
wait_until 5 screen_is "$main" || fail "Esc did not bring the main screen back from the place names"
press_until 5 F10 row_is 1 "                                 TITLES" || fail "F10 did not show the titles"
screen_has "Zaddick/Zombie" || fail "the titles are incomplete"
# F9 is off while a list is up: had it closed the list or opened another,
# this Esc would ask whether to quit or leave a list on the screen.
tm send-keys F9 Escape
wait_until 5 screen_is "$main" || fail "Esc did not bring the main screen back from the titles"
press_until 5 F5 row_has 4 INSTRUCTIONS || fail "F5 showed no instructions"
wait_until 5 screen_has "THE NAME MAKER FOR ALIENS" || fail "the shipped instructions are not shown"
tm send-keys Escape
wait_until 5 screen_is "$main" || fail "Esc did not bring the main screen back from the instructions"
quit_program

# 2. A 20-line file of the player's own: a full page, one line, the first again.
for i in $(seq 1 20); do printf 'line %d\r\n' "$i"; done >"$WORK/quorblix.doc"
start_program
to_main_screen
tm send-keys F5
wait_until 5 row_is 5 "line 1" || fail "the first page does not start with line 1"
row_is 23 "line 19" || fail "the first page does not end with line 19"
tm send-keys Space
wait_until 5 row_is 5 "line 20" || fail "the second page does not show line 20"
for row in $(seq 6 23); do row_is "$row" "" || fail "row $row of the last page is not blank"; done
tm send-keys Space
wait_until 5 row_is 5 "line 1" || fail "the pages did not wrap to the first"
tm send-keys Escape
wait_until 5 screen_has "Pick a pattern with arrow keys" || fail "Esc did not close the instructions"
quit_program

# 3. Control sequences in the file show as glyphs and do nothing to the terminal.
{
  printf '\033]0;HIJACKED\007\033]2;HIJACKED\033\\\r\n'  # window titles
  printf '\033[2J\033[H\033[31;1;5mred\033[0m\r\n'        # clear, home, colours
  printf '\033[?1049l\033[?25h\033[10;10H\r\n'            # leave the screen, cursor on, move
  printf '\007\007\033c\033[6n\r\n'                       # bells, reset, report
  printf 'plain\r\n'
} >"$WORK/quorblix.doc"
start_program
to_main_screen
main=$(steady_screen)
title=$(pane_format '#{pane_title}')
cursor=$(pane_format '#{cursor_flag}')
tm send-keys F5
wait_until 5 row_starts_with 9 "plain" || fail "the control file was not shown"
row_starts_with 5 "←]0;HIJACKED•←]2;HIJACKED←\\" || fail "row 5 does not show the title sequences as glyphs"
row_starts_with 6 "←[2J←[H←[31;1;5mred←[0m" || fail "row 6 does not show the colour sequences as glyphs"
row_starts_with 7 "←[?1049l←[?25h←[10;10H" || fail "row 7 does not show the mode sequences as glyphs"
row_starts_with 8 "••←c←[6n" || fail "row 8 does not show the bells and the reset as glyphs"
[[ $(pane_format '#{pane_title}') == "$title" ]] || fail "the pane title changed"
[[ $(pane_format '#{cursor_flag}') == "$cursor" ]] || fail "the cursor was switched on"
alternate_screen_is 1 || fail "the program's screen was left"
row_starts_with 4 "██████" || fail "the title bar is gone"
[[ $(steady_screen | sed -n '1,3p;25p') == $(sed -n '1,3p;25p' <<<"$main") ]] ||
  fail "the main screen around the window was disturbed"
# Every text row's characters carry the same styles as the plain one's. (Only
# the styles of visible characters count: a blank whose foreground alone
# changed is not redrawn, since nothing shows.)
styles() {
  tm capture-pane -e -p -S "$1" -E "$1" | perl -ne '
    my $style = "";
    for my $part (split /(\e\[[0-9;]*m)/) {
      if ($part =~ /^\e\[/) { $style .= $part; next; }
      print "$style\n" if $part =~ /\S/;
      $style = "" if $part ne "";
    }' | sort -u
}
plain=$(styles 8)
[[ -n $plain ]] || fail "no styles captured from the text rows"
for row in 4 5 6 7; do [[ $(styles "$row") == "$plain" ]] || fail "row $((row + 1)) has colours of its own"; done
tm send-keys Escape
wait_until 5 screen_is "$main" || fail "Esc did not bring the main screen back from the control file"
[[ $(pane_format '#{pane_title}') == "$title" ]] || fail "the pane title changed after closing"
quit_program
echo "side_screens_test: passed"
