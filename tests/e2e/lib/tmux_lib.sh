# Shared by the end-to-end tests: a private tmux server with one 80x25 pane
# running an interactive shell (its prompt waited for) in a temporary
# directory, with the user's configuration directory in it ($WORK/config),
# never the real ~/.config.
#   source tmux_lib.sh <path-to-quorblix>
set -euo pipefail

QUORBLIX=$(realpath "$1")
WORK=$(mktemp -d)
export XDG_CONFIG_HOME=$WORK/config
SOCKET="quorblix-e2e-$$"

tm() { tmux -L "$SOCKET" "$@"; }

cleanup() {
  tm kill-server 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  echo "--- screen ---" >&2
  tm capture-pane -p >&2 2>/dev/null || true
  exit 1
}

cat >"$WORK/tmux.conf" <<'CONF'
set -g default-terminal tmux-256color
set -g escape-time 0
set -g status off
CONF
tm -f "$WORK/tmux.conf" new-session -d -x 80 -y 25 -c "$WORK" \
  -e LANG=C.UTF-8 -e LC_ALL=C.UTF-8 -e XDG_CONFIG_HOME="$WORK/config" "PS1='$ ' bash --norc --noprofile -i"

screen_text() { tm capture-pane -p; }
pane_format() { tm display-message -p "$1"; }

# The waits' seconds are what an idle machine needs, with room; every wait
# for something that must happen allows WAIT_SCALE times as long, since a
# loaded machine (the suite beside others, a busy runner) may run tmux and
# the program many times slower. A wait that succeeds ends as soon as it
# sees what it waits for, so only a failing test takes the longer time.
WAIT_SCALE=${QUORBLIX_WAIT_SCALE:-6}

# now_micros: the wall clock in microseconds.
now_micros() { local t=${EPOCHREALTIME//[.,]/}; echo $((10#$t)); }
# micros <seconds>: whole or decimal seconds in microseconds.
micros() {
  local whole=${1%%.*} fraction=000000
  [[ $1 == *.* ]] && fraction=${1#*.}000000
  echo $((10#${whole:-0} * 1000000 + 10#${fraction:0:6}))
}

# wait_until <seconds> <command...>: polls the command until it succeeds,
# for the seconds times WAIT_SCALE.
wait_until() {
  local deadline=$(($(now_micros) + $(micros "$1") * WAIT_SCALE))
  shift
  until "$@"; do
    (($(now_micros) < deadline)) || return 1
    sleep 0.1
  done
}

# holds_for <seconds> <command...>: the command succeeds at every look for
# that long (not scaled: a check that nothing happens).
holds_for() {
  local deadline=$(($(now_micros) + $(micros "$1")))
  shift
  while "$@"; do
    (($(now_micros) < deadline)) || return 0
    sleep 0.1
  done
  return 1
}

# press_until <seconds> <key> <command...>: presses the key until the command
# succeeds (a screen that drops keys for a while takes one when it is ready).
# Each press is given longer to show (1, 2, 4, then 8 seconds), so that a
# slow screen is not sent a second key that the next screen would take.
press_until() {
  local limit=$1 key=$2
  shift 2
  local deadline=$(($(now_micros) + $(micros "$limit") * WAIT_SCALE)) pause=1
  until "$@"; do
    (($(now_micros) < deadline)) || return 1
    tm send-keys "$key"
    WAIT_SCALE=1 wait_until "$pause" "$@" && return 0
    ((pause >= 8)) || pause=$((pause * 2))
  done
}

# A function key whose side screen has just closed is on again only after
# the main screen shows: sooner, it is an ordinary key, which the main
# screen ignores. The tests open the next side screen with press_until and a
# look that holds however many of the presses were taken.

# title_spinner: the character after the title screen's prompt.
title_spinner() { screen_text | sed -n 's/.*PRESS SPACE BAR TO BEGIN-\(.\).*/\1/p'; }
# title_reads_keys: the spinner shows its second character or a later one;
# the title screen drops the keys that come before it starts to turn.
title_reads_keys() {
  local spinner
  spinner=$(title_spinner)
  [[ -n $spinner && $spinner != / ]]
}

# to_greeting: from the start of a run past the title screen (which drops
# keys until its spinner turns) to the greeting.
to_greeting() {
  wait_until 5 screen_has "PRESS SPACE BAR TO BEGIN-" && wait_until 5 title_reads_keys &&
    press_until 10 Space screen_has "Press a key to begin."
}

# past_closing_screen: after a yes to the quit question, waits for the
# closing screen and ends it with a key (it drops keys for a second).
past_closing_screen() {
  wait_until 5 screen_has "Press a key to go back to your own planet." && press_until 15 Space file_exists "$WORK/after"
}

# to_main_screen: from the start of a run to the main screen.
to_main_screen() {
  to_greeting || fail "no greeting"
  press_until 10 Space screen_has "Pick a pattern with arrow keys" || fail "no main screen after the greeting"
}

# quit_program: Esc, yes and the closing screen; the run must end with
# status 0 and the terminal's settings as they were.
quit_program() {
  tm send-keys Escape
  wait_until 5 screen_has "QUIT?" || fail "Esc did not ask whether to quit"
  tm send-keys y
  past_closing_screen || fail "the program did not end"
  expect_status 0
  cmp -s "$WORK/before" "$WORK/after" || fail "terminal settings changed"
}

screen_row() { screen_text | sed -n "$1p"; }
row_is() { [[ $(screen_row "$1") == "$2" ]]; }
row_starts_with() { [[ $(screen_row "$1") == "$2"* ]]; }
row_has() { [[ $(screen_row "$1") == *"$2"* ]]; }
row_matches() { [[ $(screen_row "$1") =~ $2 ]]; }
# A row of the filled name area: thirteen capitalised five-letter names.
names_row='^│([A-Z][a-z]{4} ){12}[A-Z][a-z]{4} │$'
# not <command...>: succeeds when the command fails (for wait_until).
not() { ! "$@"; }
screen_has() { screen_text | grep -qF -- "$1"; }
screen_has_glyphs() { screen_text | LC_ALL=C grep -q '[^ -~]'; }
file_exists() { [[ -s "$1" ]]; }
alternate_screen_is() { [[ $(pane_format '#{alternate_on}') == "$1" ]]; }

# run_in_pane <command line>: types a command line into the pane's shell.
run_in_pane() { tm send-keys -l -- "$1"; tm send-keys Enter; }

# start_program [arguments...]: runs quorblix in the pane as one job that
# notes the terminal settings before and after (files before, after), the
# program's pid (pid) and its exit status (status). START_ENVIRONMENT, if set,
# is put before the command (NO_COLOR=1, say).
start_program() {
  rm -f "$WORK/before" "$WORK/after" "$WORK/pid" "$WORK/status"
  cat >"$WORK/run.sh" <<'RUN'
stty -g >before
bash -c 'echo $$ >pid; exec "$@"' run "$@"
echo $? >status
stty -g >after
RUN
  local arguments=""
  for argument in "$@"; do arguments+=" '$argument'"; done
  run_in_pane "clear; ${START_ENVIRONMENT:-} bash run.sh '$QUORBLIX'$arguments"
}

# expect_status <status> [what]: the run ended with that exit status, else
# the test fails, naming what was run.
expect_status() {
  [[ $(cat "$WORK/status") == "$1" ]] || fail "${2:+$2: }status $(cat "$WORK/status"), expected $1"
}

program_state() { awk '{print $3}' "/proc/$(cat "$WORK/pid")/stat"; }
program_is_stopped() { [[ $(program_state) == T ]]; }

# The shell takes what the tests type once its prompt is up.
wait_until 5 screen_has '$' || fail "the shell did not start"
