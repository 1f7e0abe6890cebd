# Without a terminal the program refuses with one line on standard error and
# status 1, leaving the terminal alone; --help and --version need none.
source "$(dirname "$0")/lib/tmux_lib.sh" "$1"

# --help and --version, with no terminal at all.
help=$("$QUORBLIX" --help </dev/null) || fail "--help exited $?"
for text in "Left" "Enter" "Esc" "F4" "F5" "F7" "F9" "F10" "quorblix.cnf" "quorblix.doc"; do
  grep -qF -- "$text" <<<"$help" || fail "--help does not mention $text"
done
(($(wc -L <<<"$help") <= 80)) || fail "--help is wider than 80 columns"
[[ $("$QUORBLIX" -h </dev/null) == "$help" ]] || fail "-h differs from --help"
for option in --version -V; do
  version=$("$QUORBLIX" "$option" </dev/null) || fail "$option exited $?"
  [[ $(head -1 <<<"$version") =~ ^quorblix\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "$option printed '$version'"
  grep -q "MIT" <<<"$version" || fail "$option does not give the licence"
done

# Help that cannot be written is a failure, not status 0.
for option in --help --version; do
  set +e
  "$QUORBLIX" "$option" </dev/null >/dev/full 2>"$WORK/err"
  status=$?
  set -e
  ((status == 1)) || fail "$option to a full device gave status $status"
  grep -q "cannot write" "$WORK/err" || fail "$option to a full device said: $(cat "$WORK/err")"
done

# Any other word that starts with -- is refused, before the terminal is looked at:
# status 2 and one line naming it. After "--" every word is read for letters.
refusals=("--bogus|--bogus" "m --colour|--colour" "--silent --help|--silent" "-- --help|")
for entry in "${refusals[@]}"; do
  arguments=${entry%|*} refused=${entry#*|}
  set +e
  # shellcheck disable=SC2086
  "$QUORBLIX" $arguments </dev/null >"$WORK/out" 2>"$WORK/err"
  status=$?
  set -e
  if [[ -z $refused ]]; then
    ((status == 1)) || fail "[$arguments] status $status, expected 1 (no terminal)"
    continue
  fi
  ((status == 2)) || fail "[$arguments] status $status, expected 2"
  [[ $(wc -l <"$WORK/err") == 1 ]] || fail "[$arguments] stderr is not one line: $(cat "$WORK/err")"
  grep -qF -- "'$refused'" "$WORK/err" || fail "[$arguments] stderr does not name $refused: $(cat "$WORK/err")"
  grep -qF -- "--help" "$WORK/err" || fail "[$arguments] stderr does not suggest --help"
  [[ ! -s "$WORK/out" ]] || fail "[$arguments] wrote to standard output"
done

# Each command line runs quorblix with stdin or stdout that is not the terminal.
cases=(
  "'$QUORBLIX' </dev/null >/dev/null 2>err; echo \$? >status"
  "'$QUORBLIX' 2>err | cat >out; echo \${PIPESTATUS[0]} >status"
  "'$QUORBLIX' </dev/null 2>err; echo \$? >status"
  # Standard input a terminal and a display set: still no window, only the refusal.
  "DISPLAY=:65000 WAYLAND_DISPLAY=quorblix-none '$QUORBLIX' 2>err >out; echo \$? >status"
)
# run_refused <label> <command line>: the command line in the pane, between
# notes of the terminal's settings; it must end with status 1 and one line on
# standard error (err), the settings as they were and the screen not taken
# over, else the test fails, naming the label.
run_refused() {
  rm -f "$WORK/before" "$WORK/after" "$WORK/status" "$WORK/err" "$WORK/out"
  run_in_pane "stty -g >before; $2; stty -g >after"
  wait_until 5 file_exists "$WORK/after" || fail "[$1] did not end"
  expect_status 1 "[$1]"
  [[ $(wc -l <"$WORK/err") == 1 ]] || fail "[$1] stderr is not one line: $(cat "$WORK/err")"
  cmp -s "$WORK/before" "$WORK/after" || fail "[$1] terminal settings changed"
  alternate_screen_is 0 || fail "[$1] took over the screen"
}
for command in "${cases[@]}"; do
  run_refused "$command" "$command"
  grep -q terminal "$WORK/err" || fail "[$command] stderr does not say why: $(cat "$WORK/err")"
  [[ ! -s "$WORK/out" ]] || fail "[$command] wrote to standard output"
done
# A terminal the game cannot drive (no cursor addressing, or no description
# at all): one line that says so and names the ways to play without it.
for type in dumb no-such-terminal; do
  run_refused "TERM=$type" "TERM=$type '$QUORBLIX' 2>err; echo \$? >status"
  for words in "\"$type\"" "quorblix --window" "quorblix --names"; do
    grep -qF -- "$words" "$WORK/err" || fail "[TERM=$type] stderr does not say $words: $(cat "$WORK/err")"
  done
done
echo "not_a_terminal_test: passed"
