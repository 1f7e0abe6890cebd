# A terminal that stays at 80x24 (tmux ignores the request to grow) plays a
# whole run in a 24-row view: title, greeting, a fill, F4, F5, F9, F10 and
# the quit, with nothing cut that matters: the main screen loses its bottom
# border, the word lists their heading and none of their entries.
source "$(dirname "$0")/lib/tmux_lib.sh" "$1"

tm resize-window -x 80 -y 24
start_program
wait_until 5 screen_has "PRESS SPACE BAR TO BEGIN-" || fail "no title screen at 80x24"
[[ $(pane_format '#{pane_height}') == 24 ]] || fail "the pane is not 24 rows high"
! screen_has "quorblix needs a terminal" || fail "the size notice at 80x24"
to_main_screen

row_starts_with 1 "┌────" || fail "the main screen's top border is cut: $(screen_row 1)"
row_starts_with 2 "│" && screen_has "QUORBLIX - the name maker" || fail "no title line on row 2"
tm send-keys Enter
wait_until 5 row_matches 24 "$names_row" || fail "the fill did not reach row 24: $(screen_row 24)"
# The screen but row 2, which holds the clock.
clockless_screen_is() { [[ $(screen_text | sed 2d) == "$1" ]]; }
main=$(screen_text | sed 2d)

tm send-keys F4
wait_until 5 row_starts_with 5 "consonants:" || fail "F4 did not open the configure screen"
wait_until 2 row_starts_with 24 "Use arrow keys and ◄─┘, then hit ESC when finished." || fail "no help line on row 24"
tm send-keys Escape
wait_until 5 clockless_screen_is "$main" || fail "Esc did not bring the main screen back"

press_until 5 F5 screen_has "HIT SPACE BAR TO SCROLL, ESC TO EXIT" || fail "F5 showed no instructions"
wait_until 5 screen_has "THE NAME MAKER FOR ALIENS" || fail "the instructions' first page is not shown"
tm send-keys Escape
wait_until 5 screen_has "Pick a pattern with arrow keys" || fail "Esc did not close the instructions"

press_until 5 F9 screen_has "Archipelago" || fail "F9 did not show the place names"
screen_has "Zoo" || fail "the last row of place names is cut"
tm send-keys Escape
wait_until 5 screen_has "Pick a pattern with arrow keys" || fail "Esc did not close the place names"
press_until 5 F10 screen_has "Zaddick/Zombie" || fail "F10 did not show the titles, or cut their last row"
tm send-keys Escape
wait_until 5 screen_has "Pick a pattern with arrow keys" || fail "Esc did not close the titles"

quit_program
echo "short_terminal_test: passed"
