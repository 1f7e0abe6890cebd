# The terminal modes while the program runs: automatic margins off, Ctrl+S
# and Ctrl+Q as keys, a lone Esc within the escape delay (pty_modes.py).
set -euo pipefail
exec /usr/bin/python3 "$(dirname "$0")/pty_modes.py" "$1"
