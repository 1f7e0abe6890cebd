# However long a paste, its end and the keys after it are kept: 1 MB pastes
# and a 10 MB one, each with F5 right behind it, open the instructions every
# time. Read through a terminal emulator on a pty.
set -euo pipefail
exec /usr/bin/python3 "$(dirname "$0")/pty_long_paste.py" "$1"
