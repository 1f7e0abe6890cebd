# F4 on the real program: a letter switched off in the configure screen is
# kept in quorblix.cnf, and the next run never draws it.
source "$(dirname "$0")/tmux_lib.sh" "$1"

# From the start of a run to the main screen; screens before the greeting
# are passed with a key.
to_main_screen() {
  local tries=0
  until wait_until 2 screen_has "Press a key to begin."; do
    ((++tries < 5)) || fail "no greeting"
    tm send-keys Space
  done
  sleep 1.2  # the greeting's one-second pause swallows keys
  tm send-keys Space
  wait_until 5 screen_has "Pick a pattern with arrow keys" || fail "no main screen after the greeting"
}

# Esc and yes; a closing screen, if one shows, is passed with a key.
quit_program() {
  tm send-keys Escape
  wait_until 5 screen_has "QUIT?" || fail "Esc did not ask whether to quit"
  tm send-keys y
  wait_until 5 bash -c "[[ -s '$WORK/after' ]] || ! tmux -L '$SOCKET' capture-pane -p | grep -qF 'QUIT?'" ||
    fail "the question stayed after y"
  if [[ ! -s $WORK/after ]]; then
    sleep 1.5
    tm send-keys Space
  fi
  wait_until 15 file_exists "$WORK/after" || fail "the program did not end"
  [[ $(cat "$WORK/status") == 0 ]] || fail "status $(cat "$WORK/status"), expected 0"
}

name_area() { screen_text | sed -n '9,24p' | cut -c2-79; }
names_row='^│([A-Z][a-z]{4} ){12}[A-Z][a-z]{4} │$'
filled_anew() { # filled_anew <previous name area>
  [[ $(screen_row 24) =~ $names_row && $(name_area) != "$1" ]]
}

wait_until 5 screen_has '$' || fail "the shell did not start"
start_program
to_main_screen
tm send-keys F4
wait_until 5 row_starts_with 5 "consonants:" || fail "F4 did not open the configure screen"
row_starts_with 6 "b c d f g h j k l m n p q r s t v w x z ç Θ δ φ ñ" || fail "row 6 is not the consonants"
row_starts_with 9 "a e i o u y â ä à å á é ê ë è ï î ì í ô ö ò ó ü û ù ú" || fail "row 9 is not the vowels"
row_starts_with 24 "Use arrow keys and ◄─┘, then hit ESC when finished." || fail "no help line"
# Consonant 1 (b) is under the cursor; switch it off and leave.
rm -f "$WORK/quorblix.cnf"
tm send-keys Space Escape
wait_until 5 screen_has "Pick a pattern with arrow keys" || fail "Esc did not bring the main screen back"
file_exists "$WORK/quorblix.cnf" || fail "no settings file after the configure screen"
quit_program

start_program
to_main_screen
previous=$(name_area)
for fill in 1 2 3 4 5; do
  tm send-keys Enter
  wait_until 5 filled_anew "$previous" || fail "fill $fill did not happen"
  previous=$(name_area)
  for row in $(seq 9 24); do
    [[ $(screen_row "$row") =~ $names_row ]] || fail "fill $fill: row $row is not a row of names"
  done
  [[ $previous != *[bB]* ]] || fail "fill $fill drew the letter b, which was switched off"
done
quit_program
echo "configure_test: passed"
