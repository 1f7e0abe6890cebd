# Every signal that would end the process, on the real program: see pty_signals.py.
set -euo pipefail
exec /usr/bin/python3 "$(dirname "$0")/pty_signals.py" "$1"
