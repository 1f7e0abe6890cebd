# A terminal whose description says 8 colours is asked what it takes: on a
# model terminal that answers it gets direct or 256 colours as answered; one
# that answers nothing, only its device attributes, or too late gets none
# of them, and late answers are never typed as keys.
set -euo pipefail
exec /usr/bin/python3 "$(dirname "$0")/pty_colour_answers.py" "$1"
