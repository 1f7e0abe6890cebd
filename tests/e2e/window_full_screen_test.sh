#!/usr/bin/env bash
# F11 and Alt+Enter on a real X server (Xvfb), with no window manager and
# with openbox: the screen fills the display, the canvas centred on the
# border colour, and back again the window is where and as it was, showing
# the same picture. Each key both ways.
#   window_full_screen_test.sh <path-to-quorblix>
source "$(dirname "$0")/lib/xvfb_lib.sh" "$1"
PIXELS=$E2E_LIB/window_pixels.py
cd "$WORK"

geometry() {
  xwininfo -id "$WINDOW" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
    /Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h "+" x "+" y }'
}

# await_shot WHAT COMMAND...: until the command holds (20 s at most).
await_shot() {
  local what=$1
  shift
  for _ in $(seq 200); do
    "$@" >"$WORK/why" 2>&1 && return 0
    sleep 0.1
  done
  cat "$WORK/why" >&2
  fail "$what"
}

# The display's pixels: the canvas of the windowed shot at the middle of
# 1024 by 768 (but for the spinner's row), the border's blue around it.
full_screen_shown() {
  import -window root -depth 8 rgb:"$WORK/root.rgb" 2>/dev/null &&
    "$PY" "$PIXELS" same "$WORK/root.rgb" 1024 152 184 1 "$WORK/windowed.rgb" 720 0 0 1 6 &&
    "$PY" "$PIXELS" border "$WORK/root.rgb" 1024 768 152 184 720 400 0000AA
}

# The window as it opened, showing the same picture.
windowed_shown() {
  [[ $(geometry) == "$opened" ]] || { echo "the window is at $(geometry), not $opened"; return 1; }
  shoot && "$PY" "$PIXELS" same "$WORK/shot.rgb" 720 0 0 1 "$WORK/windowed.rgb" 720 0 0 1 6
}

for manager in none openbox; do
  start_display
  [[ $manager == openbox ]] && start_window_manager
  open_window
  await_text 1 1 8 QUORBLIX "$manager: no title screen"
  cp "$WORK/shot.rgb" "$WORK/windowed.rgb"
  opened=$(geometry)
  xdotool windowfocus --sync "$WINDOW" 2>/dev/null || true
  for keys in "F11 alt+Return" "alt+Return F11"; do
    read -r there back <<<"$keys"
    xdotool key "$there"
    await_shot "$manager: $there did not fill the display" full_screen_shown
    xdotool key "$back"
    await_shot "$manager: $back after $there did not bring the window back" windowed_shown
  done
  kill "$GAME_PID"
  await_game "$manager: the program did not end on SIGTERM"
  [ -n "$WM_PID" ] && { kill "$WM_PID"; wait "$WM_PID" 2>/dev/null || true; WM_PID=; }
  kill "$XVFB_PID"
  wait "$XVFB_PID" 2>/dev/null || true
  XVFB_PID=
done
echo "window full screen: F11 and Alt+Enter, there and back, without and with a window manager: ok"
