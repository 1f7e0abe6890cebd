"""Runs quorblix from an empty directory on a pseudo-terminal and checks
that F5 shows its instructions: for an installed or packaged program, which
must find them from its own place.

    pty_instructions.py <path-to-quorblix> <a line of the instructions>
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from pty_run import Run  # noqa: E402

QUORBLIX, LINE = os.path.abspath(sys.argv[1]), sys.argv[2]
F5 = b"\x1b[15~"

run = Run(QUORBLIX)
try:
    run.to_main_screen()
    # The main screen takes F5 once its clock runs: one press, then a wait.
    run.press_once_when_ready(lambda: True, F5, lambda: "INSTRUCTIONS" in run.text(), 10)
    run.wait_for(LINE, 5)
    os.write(run.master, b"\x1b")
    run.wait_until(lambda: "INSTRUCTIONS" not in run.text(), 5, "closed the instructions")
finally:
    status = run.end()
if status != 130:
    sys.exit(f"FAIL: Ctrl+C gave status {status}")
print(f"{QUORBLIX}: F5 shows the instructions")
