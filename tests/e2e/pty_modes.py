"""The terminal's modes while the program runs, on a pty read by pyte:
automatic margins are off, so a terminal without deferred wrap (one that
wraps, and at the bottom scrolls, as soon as the last column is written)
keeps its picture when the bottom right cell is drawn; Ctrl+S and Ctrl+Q
reach the game as keys, not as flow control; a lone Esc acts within the
escape delay, long before the paste delay of a second.

    pty_modes.py <path-to-quorblix>
"""
import os
import sys
import time

import pyte

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from pty_run import ByteStream, Run, Screen  # noqa: E402

QUORBLIX = os.path.abspath(sys.argv[1])
PASTE_DELAY = 1.0


class NoDeferredWrapScreen(Screen):
    """Notes a character written to the bottom right cell while automatic
    margins are on: a terminal without deferred wrap scrolls there."""

    scrolled = False

    def draw(self, data):
        for character in data:
            if (pyte.modes.DECAWM in self.mode and self.cursor.y == self.lines - 1
                    and self.cursor.x == self.columns - 1):
                self.scrolled = True
            super().draw(character)

    def repeat_last(self, count=1, **kwargs):
        self.draw(self.last_drawn * max(count, 1))


def start():
    run = Run(QUORBLIX)
    # Nothing has been read yet: the whole run goes through this screen.
    run.screen = NoDeferredWrapScreen(run.screen.columns, run.screen.lines)
    run.stream = ByteStream(run.screen)
    run.to_main_screen()
    return run


def row(run, number):
    return run.screen.display[number - 1]


failures = []
run = start()
try:
    # The main screen's frame reaches the bottom right cell.
    run.wait_until(lambda: row(run, 25).endswith("┘"), 10, "drew the bottom right corner")
    if run.screen.scrolled:
        failures.append("the bottom right cell was drawn with automatic margins on")

    # On the Custom entry a typed character is added as it stands: Ctrl+S is
    # the glyph of 19, Ctrl+Q that of 17.
    os.write(run.master, b"\x1b[D")
    run.wait_until(lambda: row(run, 7).startswith("│ "), 10, "showed the Custom entry")
    for key, glyph, name in ((b"\x13", "‼", "Ctrl+S"), (b"\x11", "◄", "Ctrl+Q")):
        os.write(run.master, key)
        try:
            run.wait_until(lambda: glyph in row(run, 7), 10, f"took {name} as a key")
        except AssertionError as error:
            failures.append(str(error))
    os.write(run.master, b"\x7f\x7f")
    run.wait_until(lambda: "‼" not in row(run, 7), 10, "took Backspace")

    # A lone Esc asks whether to quit once the escape delay has passed; any
    # other key says no. The quickest of five, so that a busy machine cannot
    # make the delay look longer than it is.
    delays = []
    for _ in range(5):
        pressed = time.monotonic()
        os.write(run.master, b"\x1b")
        run.wait_until(lambda: "QUIT?" in run.text(), 10, "asked whether to quit")
        delays.append(time.monotonic() - pressed)
        os.write(run.master, b"n")
        run.wait_until(lambda: "QUIT?" not in run.text(), 10, "went back to the main screen")
    if min(delays) >= PASTE_DELAY / 2:
        failures.append(f"a lone Esc took {min(delays):.3f} s at best (of {', '.join(f'{d:.3f}' for d in delays)})")
    if run.screen.scrolled:
        failures.append("the bottom right cell was drawn with automatic margins on")
finally:
    status = run.end()

if status != 130:
    failures.append(f"Ctrl+C ended the run with status {status}, not 130")
for failure in failures:
    print(f"FAIL: {failure}", file=sys.stderr)
if failures:
    sys.exit(1)
print(f"terminal_modes_test: passed (a lone Esc acted in {min(delays):.3f} s at best)")
