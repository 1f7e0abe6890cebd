# GNU screen has no alternate screen unless told to: the program's last
# screen stays after a run, and the shell must go on from the start of the
# last row, on a cleared line, after a quit and after Ctrl+C alike. The run
# is in a detached screen session of its own (80 by 24 as screen starts one
# without a display: the 24-row view), read back with hardcopy.
set -euo pipefail

QUORBLIX=$(realpath "$1")
WORK=$(mktemp -d)
export XDG_CONFIG_HOME=$WORK/config
export SCREENDIR=$WORK/sockets
mkdir -m 700 "$SCREENDIR"
SESSION="quorblix-e2e-$$"

sc() { screen -S "$SESSION" -X "$@"; }

cleanup() {
  sc quit 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

# screen_text: the window's rows as text, as hardcopy writes them.
screen_text() {
  rm -f "$WORK/copy"
  sc hardcopy "$WORK/copy" 2>/dev/null || return 1
  local deadline=$((SECONDS + 5))
  until [[ -e $WORK/copy ]]; do
    ((SECONDS < deadline)) || return 1
    sleep 0.05
  done
  cat "$WORK/copy"
}

fail() {
  echo "FAIL: $*" >&2
  echo "--- screen ---" >&2
  screen_text >&2 || true
  exit 1
}

# wait_until <seconds> <command...>: polls the command until it succeeds.
wait_until() {
  local limit=$1
  shift
  local deadline=$((SECONDS + limit))
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

# press_until <seconds> <bytes> <command...>: types the bytes until the
# command succeeds (a screen that drops keys for a while takes one when it is
# ready).
press_until() {
  local limit=$1 bytes=$2
  shift 2
  local deadline=$((SECONDS + limit))
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sc stuff "$bytes"
    wait_until 1 "$@" && return 0
  done
}

screen_has() { screen_text | grep -qF -- "$1"; }
file_exists() { [[ -s "$1" ]]; }
# The last row of the window (hardcopy writes every row) holds only the
# shell's prompt: it starts at the row's first column.
prompt_on_last_row() { [[ $(screen_text | tail -n 1 | sed 's/ *$//') == '$' ]]; }

cat >"$WORK/screenrc" <<'CONF'
startup_message off
altscreen off
CONF
cat >"$WORK/run.sh" <<'RUN'
rm -f status
"$@"
echo $? >status
RUN

cd "$WORK"
LANG=C.UTF-8 LC_ALL=C.UTF-8 PS1='$ ' screen -U -c "$WORK/screenrc" -S "$SESSION" -D -m \
  bash --norc --noprofile -i &
wait_until 10 screen_has '$' || fail "the shell did not start in GNU screen"

# start_program: the program in the session's shell, the screen cleared first.
start_program() {
  rm -f "$WORK/status"
  sc stuff "clear; bash run.sh '$QUORBLIX'"$'\r'
  wait_until 10 screen_has "PRESS SPACE BAR TO BEGIN-" || fail "no title screen"
  press_until 10 ' ' screen_has "Press a key to begin." || fail "no greeting"
  press_until 10 ' ' screen_has "Pick a pattern with arrow keys" || fail "no main screen"
}

expect_status() {
  wait_until 10 file_exists "$WORK/status" || fail "the program did not end"
  [[ $(cat "$WORK/status") == "$1" ]] || fail "status $(cat "$WORK/status"), expected $1"
}

# A quit: Esc, yes, and a key on the closing screen once it takes one.
start_program
sc stuff $'\033'
wait_until 5 screen_has "QUIT?" || fail "Esc did not ask whether to quit"
sc stuff y
wait_until 5 screen_has "Press a key to go back to your own planet." || fail "no closing screen"
press_until 15 ' ' file_exists "$WORK/status" || fail "the closing screen did not end the run"
expect_status 0
wait_until 5 prompt_on_last_row || fail "after a quit the prompt is not at the start of the last row"

# Ctrl+C: the run ends at once, status 130.
start_program
sc stuff $'\003'
expect_status 130
wait_until 5 prompt_on_last_row || fail "after Ctrl+C the prompt is not at the start of the last row"
echo "gnu_screen_exit_test: passed"
