# A terminal too small at start is asked once to grow, and at the end for the
# size it had, unless resized by hand (through a pty and a terminal emulator).
set -euo pipefail
exec /usr/bin/python3 "$(dirname "$0")/pty_size_request.py" "$1"
