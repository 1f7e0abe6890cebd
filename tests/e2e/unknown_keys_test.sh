# Escape sequences the main screen has no use for (reports that are no keys,
# and keys such as Shift+Tab, F11 or F20 whose PC codes it ignores) are taken
# whole: twenty in a row neither ask to quit nor end the run. Esc alone
# still asks.
source "$(dirname "$0")/lib/tmux_lib.sh" "$1"

start_program
to_main_screen
before=$(screen_row 7)

unknown=(
  "1b 5b 5a"                   # Shift+Tab
  "1b 5b 32 33 7e"             # F11
  "1b 5b 32 34 7e"             # F12
  "1b 5b 32 34 3b 35 7e"       # Ctrl+F12
  "1b 5b 45"                   # keypad 5
  "1b 4f 45"                   # keypad 5, application mode
  "1b 5b 31 3b 35 45"          # Ctrl+keypad 5
  "1b 5b 39 37 3b 33 75"       # a kitty key report
  "1b 5b 3f 31 3b 32 63"       # a device attributes report
  "1b 4f 7a"                   # an SS3 key nobody sends
  "1b 5b 32 39 7e"             # Menu
  "1b 5b 33 34 7e"             # F20
  "1b 5b 32 33 24"             # rxvt Shift+F11
  "1b 5b 32 33 5e"             # rxvt Ctrl+F11
  "1b 5b 31 20 71"             # a CSI with an intermediate
  "1b 5b 3e 30 3b 31 30 3b 31 63"  # secondary device attributes
  "1b 5b 49"                   # focus in
  "1b 5b 4f"                   # focus out
  "1b 5b 5b 5a"                # linux console, no such key
  "1b 2e"                      # Alt+.
)
((${#unknown[@]} == 20)) || fail "the table holds ${#unknown[@]} sequences"
for bytes in "${unknown[@]}"; do
  # shellcheck disable=SC2086
  tm send-keys -H $bytes
done
# Esc comes after them all, so its question shows they have all been read.
tm send-keys Escape
wait_until 5 screen_has "QUIT?" || fail "Esc after the sequences did not ask whether to quit"
[[ -d /proc/$(cat "$WORK/pid") ]] || fail "the program ended"
[[ ! -s "$WORK/status" ]] || fail "the run ended with status $(cat "$WORK/status")"
tm send-keys n
wait_until 5 not screen_has "QUIT?" || fail "n did not answer the question"
row_is 7 "$before" || fail "row 7 changed: $(screen_row 7)"

quit_program
echo "unknown_keys_test: passed"
