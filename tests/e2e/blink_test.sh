# Blinking text is drawn by the program itself: see pty_blink.py.
set -euo pipefail
exec /usr/bin/python3 "$(dirname "$0")/pty_blink.py" "$1"
