# The game's --seed on a pty: the same fill twice, the names --names gives
# from the same seed (pty_seed.py).
set -euo pipefail
exec /usr/bin/python3 "$(dirname "$0")/pty_seed.py" "$1"
