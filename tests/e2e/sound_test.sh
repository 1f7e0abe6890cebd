# The speaker on the real binary, recorded by SDL's disk driver: the quit
# question's 1,900 Hz tone appears at its pitch and length, then the closing
# screen's eight rising notes; the device is closed again while the main
# screen waits in silence. With the letter S the device never opens and SDL
# is never loaded.
# The sound library's complaints (ALSA without its configuration) never reach
# the terminal: not while the screen is up, and not after it.
source "$(dirname "$0")/tmux_lib.sh" "$1"
TONES=${TONE_SEGMENTS:?the path of tone_segments}
RECORDING=$WORK/sound.raw
REAL=$QUORBLIX

run_in_pane "export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='$RECORDING'"

# quit_run LETTERS: to the main screen, Esc, "y", the closing screen and its
# tune, a key; recorded afresh.
quit_run() {
  rm -f "$RECORDING"
  printf '#!/bin/sh\nexec "%s" %s\n' "$REAL" "$1" >"$WORK/with-letters"
  chmod +x "$WORK/with-letters"
  QUORBLIX=$WORK/with-letters
  start_program
  to_main_screen
  local pid
  pid=$(cat "$WORK/pid")
  if [[ $1 == S ]]; then
    ! grep -q libSDL2 "/proc/$pid/maps" || fail "SDL was loaded with the sound off"
    [[ $(thread_count "$pid") == 1 ]] || fail "$(thread_count "$pid") threads with the sound off"
  else
    # The title screen's click opened the device: the program's thread and
    # the speaker's, asleep, are left once it has closed.
    wait_until 5 threads_at_most "$pid" 2 || fail "$(thread_count "$pid") threads after seconds of silence"
  fi
  tm send-keys Escape
  wait_until 5 screen_has "QUIT?" || fail "Esc did not ask whether to quit"
  ! screen_has "ALSA" || fail "a library's message reached the screen"
  tm send-keys y
  past_closing_screen || fail "the program did not end"
  expect_status 0
}

thread_count() { ls "/proc/$1/task" | wc -l; }
threads_at_most() { (($(thread_count "$1") <= $2)); }

# near VALUE TARGET TOLERANCE
near() { awk -v v="$1" -v t="$2" -v d="$3" 'BEGIN { exit !(v >= t - d && v <= t + d) }'; }

quit_run ""
[[ -s $RECORDING ]] || fail "nothing was recorded"
report=$("$TONES" "$RECORDING")
tones=$(grep '^tone ' <<<"$report" | awk '$2 >= 1000')
[[ $(wc -l <<<"$tones") == 1 && -n $tones ]] || fail "expected one high tone, found: $report"
read -r _ frequency _ length <<<"$tones"
near "$frequency" 1900 19 || fail "the quit tone is at $frequency Hz, not 1900 Hz"
# One clock tick: 65536 / 1193182 s.
near "$length" 54.925 1 || fail "the quit tone lasts $length ms, not one clock tick"
# Then the closing screen's tune: eight notes a semitone apart, rising from
# middle C, in that order.
tune=$(grep '^tone ' <<<"$report" | awk '$2 >= 1000 { seen = 1; next } seen')
[[ $(wc -l <<<"$tune") == 8 ]] || fail "expected the eight notes of the closing tune after the quit tone, found: $report"
awk '{ want = 261.626 * 2 ^ ((NR - 1) / 12); if ($2 < want * 0.99 || $2 > want * 1.01) { print; exit 1 } }' <<<"$tune" ||
  fail "the closing tune is not C to G rising: $tune"

quit_run S
[[ ! -e $RECORDING ]] || fail "S opened the device: $("$TONES" "$RECORDING")"

run_in_pane "clear; export SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH='$WORK/no-such-file'"
quit_run ""
holds_for 1 not screen_has "ALSA lib" || fail "the sound library's complaints were shown"
echo "sound_test: passed"
