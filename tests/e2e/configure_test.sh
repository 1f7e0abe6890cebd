# F4 on the real program: a letter switched off in the configure screen is
# kept in quorblix.cnf in the user's configuration directory (none in the
# current one), and the next run never draws it.
source "$(dirname "$0")/lib/tmux_lib.sh" "$1"

name_area() { screen_text | sed -n '9,24p' | cut -c2-79; }
filled_anew() { # filled_anew <previous name area>
  row_matches 24 "$names_row" && [[ $(name_area) != "$1" ]]
}

start_program
to_main_screen
tm send-keys F4
wait_until 5 row_starts_with 5 "consonants:" || fail "F4 did not open the configure screen"
# The cursor on b blinks: b shows in one phase of two.
wait_until 2 row_starts_with 6 "b c d f g h j k l m n p q r s t v w x z ç Θ δ φ ñ" || fail "row 6 is not the consonants"
row_starts_with 9 "a e i o u y â ä à å á é ê ë è ï î ì í ô ö ò ó ü û ù ú" || fail "row 9 is not the vowels"
row_starts_with 24 "Use arrow keys and ◄─┘, then hit ESC when finished." || fail "no help line"
# Consonant 1 (b) is under the cursor; switch it off and leave.
settings=$WORK/config/quorblix/quorblix.cnf
[[ ! -e $settings ]] || fail "settings written before the configure screen closed"
tm send-keys Space Escape
wait_until 5 screen_has "Pick a pattern with arrow keys" || fail "Esc did not bring the main screen back"
file_exists "$settings" || fail "no settings file in \$XDG_CONFIG_HOME/quorblix after the configure screen"
[[ ! -e $WORK/quorblix.cnf ]] || fail "a settings file in the current directory"
quit_program

start_program
to_main_screen
previous=$(name_area)
for fill in 1 2 3 4 5; do
  tm send-keys Enter
  wait_until 5 filled_anew "$previous" || fail "fill $fill did not happen"
  previous=$(name_area)
  for row in $(seq 9 24); do
    row_matches "$row" "$names_row" || fail "fill $fill: row $row is not a row of names"
  done
  [[ $previous != *[bB]* ]] || fail "fill $fill drew the letter b, which was switched off"
done
quit_program
echo "configure_test: passed"
