# Where the real program keeps the settings, and what it says when it cannot:
# quorblix.cnf in $XDG_CONFIG_HOME/quorblix when the current directory has
# none, read by --names too; a place that cannot be written gets one line on
# standard error once the terminal is back, and the run ends as usual.
source "$(dirname "$0")/lib/tmux_lib.sh" "$1"
cd "$WORK"
export LC_ALL=C.UTF-8

# --names reads the file in the configuration directory: vowels off but y.
mkdir -p "$XDG_CONFIG_HOME/quorblix"
printf ' 1 \r\n\r\n\r\n%s\r\n%s\r\n' \
  "$(printf -- '-1 %.0s' {1..20})$(printf ' 0 %.0s' {1..20})" \
  "$(printf ' 0 %.0s' {1..5})$(printf -- '-1 %.0s' {1..1})$(printf ' 0 %.0s' {1..34})" \
  >"$XDG_CONFIG_HOME/quorblix/quorblix.cnf"
"$QUORBLIX" --names --count 50 --seed 3 </dev/null >names || fail "--names exited $?"
grep -q '[aeiou]' names && fail "--names did not read \$XDG_CONFIG_HOME/quorblix/quorblix.cnf: $(head -1 names)"
grep -q 'y' names || fail "no name with the one vowel in use: $(head -1 names)"
rm -r "$XDG_CONFIG_HOME"

# A file where the settings folder should be: the run goes on and ends as
# usual, then says once, on the shell's screen, why nothing was saved.
mkdir -p "$XDG_CONFIG_HOME"
echo "in the way" >"$XDG_CONFIG_HOME/quorblix"
start_program
to_main_screen
quit_program
joined_text() { tm capture-pane -p -J; }  # wrapped lines joined
joined_has() { joined_text | grep -qF -- "$1"; }
message="quorblix: could not save the settings to $XDG_CONFIG_HOME/quorblix/quorblix.cnf: Not a directory"
wait_until 5 joined_has "$message" || fail "no line on standard error after the run"
[[ $(joined_text | grep -cF "$message") == 1 ]] || fail "the failure was said more than once"
alternate_screen_is 0 || fail "still in the alternate screen"
[[ $(cat "$XDG_CONFIG_HOME/quorblix") == "in the way" ]] || fail "the file in the way was changed"
[[ ! -e $WORK/quorblix.cnf ]] || fail "the settings went to the current directory instead"

# Once the folder can be made, the same run saves and says nothing.
rm "$XDG_CONFIG_HOME/quorblix"
run_in_pane "clear"
start_program
to_main_screen
quit_program
[[ -s $XDG_CONFIG_HOME/quorblix/quorblix.cnf ]] || fail "no settings in \$XDG_CONFIG_HOME/quorblix"
! screen_has "could not save" || fail "a good save said it failed"
echo "settings_place_test: passed"
