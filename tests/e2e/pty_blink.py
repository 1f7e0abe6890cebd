"""Blink drawn by the program on every terminal: the quit question, which
blinks, shows and hides at the PC's pace (about 267 ms a phase) on a
terminal emulator that knows no blink at all; the rest of the screen stays.

    pty_blink.py <path-to-quorblix>
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from pty_run import Run  # noqa: E402

QUORBLIX = os.path.abspath(sys.argv[1])

run = Run(QUORBLIX, environment={"SDL_AUDIODRIVER": "dummy"})
try:
    run.to_main_screen()
    os.write(run.master, b"\x1b")
    run.wait_for("QUIT?")
    turns, shown = [], True
    start = time.monotonic()
    while time.monotonic() - start < 2.0:
        run.read(0.01)
        now_shown = "QUIT?" in run.text()
        if now_shown != shown:
            turns.append(time.monotonic())
            shown = now_shown
        if "Pick a pattern with arrow keys" not in run.text():
            raise AssertionError("the rest of the screen went")
    if len(turns) < 5:
        raise AssertionError(f"the quit question turned {len(turns)} times in 2 s")
    phases = [b - a for a, b in zip(turns, turns[1:])]
    if not all(0.2 < phase < 0.34 for phase in phases):
        raise AssertionError(f"blink phases of {[round(p, 3) for p in phases]} s")
    if b"\x1b[5m" in run.raw or b";5m" in run.raw or b";5;" in run.raw.replace(b"38;5;", b"").replace(b"48;5;", b""):
        raise AssertionError("the terminal was asked to blink")
finally:
    status = run.end()
if status != 130:
    print(f"FAIL: Ctrl+C gave status {status}", file=sys.stderr)
    sys.exit(1)
print("blink_test: passed")
