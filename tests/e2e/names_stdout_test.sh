# quorblix --names on the real binary: names on standard output whether it is
# a terminal, a pipe or a file, the terminal's settings and screen left alone,
# bad input refused with status 2, quorblix.cnf read and never written.
source "$(dirname "$0")/lib/tmux_lib.sh" "$1"
cd "$WORK"
export LC_ALL=C.UTF-8  # the names are UTF-8; a character is a column

# Without a terminal: a file and a pipe, nothing on standard input.
"$QUORBLIX" --names --seed 5 </dev/null >names 2>err || fail "--names exited $?"
[[ $(wc -l <names) == 208 ]] || fail "expected a screenful of 208 names, got $(wc -l <names)"
LC_ALL=C grep -qvE '^[A-Z][a-z]{4}$' names && fail "not a five-letter name a line: $(head -3 names)"
[[ ! -s err ]] || fail "stderr: $(cat err)"
piped=$("$QUORBLIX" --names --seed 5 </dev/null | cat)
[[ $piped == "$(cat names)" ]] || fail "the same seed gave other names through a pipe"

# A pipe closed early ends the run rather than keeping it writing.
timeout 20 bash -c "'$QUORBLIX' --names --count 1000000 | head -1 >/dev/null" || fail "did not end after head"

# Bad input: one line on stderr, status 2, nothing on stdout.
set +e
"$QUORBLIX" --names --count 0 </dev/null >out 2>err
status=$?
set -e
[[ $status == 2 ]] || fail "--count 0 gave status $status"
[[ ! -s out && $(wc -l <err) == 1 ]] || fail "--count 0 wrote '$(cat out)' / '$(cat err)'"
grep -qF "(try 'quorblix --names --help')" err || fail "--count 0 does not point to the help: $(cat err)"

# Its help on standard output.
help=$("$QUORBLIX" --names --help </dev/null) || fail "--names --help exited $?"
grep -qF -- "--all-letters" <<<"$help" || fail "--names --help does not list --all-letters"
(($(wc -L <<<"$help") <= 80)) || fail "--names --help is wider than 80 columns"

# The settings file chooses the pattern and the letters, and stays as it was.
printf ' 3 \r\n\r\n\r\n%s\r\n%s\r\n' \
  "$(printf -- '-1 %.0s' {1..20})$(printf ' 0 %.0s' {1..20})" \
  "$(printf -- ' 0 %.0s' {1..6})$(printf -- '-1 %.0s' {1..21})$(printf ' 0 %.0s' {1..13})" >quorblix.cnf
cp quorblix.cnf before.cnf
"$QUORBLIX" --names --count 300 --seed 2 </dev/null >names || fail "--names with a settings file exited $?"
grep -qE '[aeiouy]' names && fail "a vowel switched off came out: $(grep -m1 -E '[aeiouy]' names)"
grep -qvxE '.{4}' names && fail "pattern 3 has four slots: $(head -1 names)"
cmp -s quorblix.cnf before.cnf || fail "quorblix.cnf was changed"

# In the terminal: the names are printed and the terminal is left as it was.
run_in_pane "clear; stty -g >before; '$QUORBLIX' --names 'xv' --all-letters --count 3 --seed 1; echo \$? >status; stty -g >after"
wait_until 5 file_exists "$WORK/after" || fail "--names in the terminal did not end"
[[ $(cat status) == 0 ]] || fail "status $(cat status) in the terminal"
cmp -s before after || fail "terminal settings changed"
alternate_screen_is 0 || fail "took over the screen"
for row in 1 2 3; do
  [[ $(screen_row "$row") =~ ^X.$ ]] || fail "row $row is not a name of two letters"
done
echo "names_stdout_test: passed"
