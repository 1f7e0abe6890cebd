# The speaker on the real binary, recorded by SDL's disk driver: the quit
# question's 1,900 Hz tone appears at its pitch and length, then the closing
# screen's eight rising notes; the device is closed again while the main
# screen waits in silence. With the letter S the device never opens and SDL
# is never loaded.
# The sound library's complaints (ALSA without its configuration) never reach
# the terminal: not while the screen is up, and not after it.
source "$(dirname "$0")/lib/tmux_lib.sh" "$1"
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
    ! grep -q -E 'libSDL2|libasound' "/proc/$pid/maps" || fail "an audio library was loaded with the sound off"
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

# A loaded machine may come to a tone after its time: the program leaves out
# a note whose time is over (the tune keeps the clock's pace), and the
# speaker a tone that was over before the device asked for it. A recording
# that lacks tones, those it holds being right, is made again, up to three
# times; a tone at a wrong pitch or length, or out of order, fails at once.
complete=0
for attempt in 1 2 3; do
  quit_run ""
  [[ -s $RECORDING ]] || fail "nothing was recorded"
  report=$("$TONES" "$RECORDING")
  tones=$(grep '^tone ' <<<"$report" | awk '$2 >= 1000')
  if [[ -n $tones ]]; then
    [[ $(wc -l <<<"$tones") == 1 ]] || fail "expected one high tone, found: $report"
    read -r _ frequency _ length <<<"$tones"
    near "$frequency" 1900 19 || fail "the quit tone is at $frequency Hz, not 1900 Hz"
    # One clock tick: 65536 / 1193182 s.
    near "$length" 54.925 1 || fail "the quit tone lasts $length ms, not one clock tick"
    # Then the closing screen's tune: eight notes a semitone apart, rising
    # from middle C, in that order; each note it holds is one of them, higher
    # than the one before.
    tune=$(grep '^tone ' <<<"$report" | awk '$2 >= 1000 { seen = 1; next } seen')
    [[ -n $tune ]] || { echo "sound_test: no note of the closing tune recorded; again" >&2; continue; }
    awk '{ n = int(12 * log($2 / 261.626) / log(2) + 0.5); want = 261.626 * 2 ^ (n / 12)
           if (n < 0 || n > 7 || $2 < want * 0.99 || $2 > want * 1.01 || (NR > 1 && n <= last)) { print; exit 1 }
           last = n }' <<<"$tune" || fail "the closing tune is not C to G rising: $tune"
    notes=$(wc -l <<<"$tune")
    ((notes == 8)) && { complete=1; break; }
    echo "sound_test: $notes notes of the closing tune's 8 recorded; again" >&2
  else
    echo "sound_test: no quit tone recorded; again" >&2
  fi
done
((complete)) || fail "three recordings lacked tones; the last: $report"

quit_run S
[[ ! -e $RECORDING ]] || fail "S opened the device: $("$TONES" "$RECORDING")"

run_in_pane "clear; export SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH='$WORK/no-such-file'"
quit_run ""
holds_for 1 not screen_has "ALSA lib" || fail "the sound library's complaints were shown"
echo "sound_test: passed"
