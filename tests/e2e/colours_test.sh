# The colours reach the terminal as its own colours: on a 256-colour, an
# 8-colour and a monochrome terminal description, and under NO_COLOR, which
# the C letter overrides. Read through a terminal emulator on a pty.
set -euo pipefail
exec /usr/bin/python3 "$(dirname "$0")/pty_colours.py" "$1"
