"""Checks the colours a main screen cell arrives in, per terminal type.

    pty_colours.py <path-to-quorblix>
"""
import os
import sys

from pty_run import Run

QUORBLIX = os.path.abspath(sys.argv[1])

# The menu line's green text on row 3, column 3: light green on magenta.
CASES = [
    # name, TERM, arguments, environment, foreground, background, bold, bright colours
    ("256 colours", "xterm-256color", (), {}, "green", "magenta", None, True),
    ("8 colours", "xterm", (), {}, "green", "magenta", True, False),
    ("no colours", "vt220", (), {}, "default", "default", True, False),
    ("NO_COLOR", "xterm-256color", (), {"NO_COLOR": "1"}, "default", "default", True, False),
    ("NO_COLOR and the C letter", "xterm-256color", ("c",), {"NO_COLOR": "1"}, "green", "magenta", None, True),
]

failures = 0
for name, term, arguments, environment, foreground, background, bold, bright in CASES:
    run = Run(QUORBLIX, term, arguments, environment)
    try:
        run.to_main_screen()
        for _ in range(5):
            run.read(0.1)
        cell = run.screen.buffer[2][2]
        seen = (cell.fg, cell.bg, cell.bold)
        if cell.fg != foreground or cell.bg != background or (bold is not None and cell.bold != bold):
            raise AssertionError(f"cell shows {seen}, expected {(foreground, background, bold)}")
        # Light green as a colour of its own (SGR 92 or 38;5;10) only where the terminal has 16.
        if (b"\x1b[92m" in run.raw or b"38;5;10m" in run.raw) != bright:
            raise AssertionError("bright colours " + ("missing" if bright else "sent to a terminal without them"))
    except AssertionError as error:
        print(f"FAIL [{name}]: {error}", file=sys.stderr)
        failures += 1
    finally:
        status = run.end()
        if status != 130:
            print(f"FAIL [{name}]: Ctrl+C gave status {status}", file=sys.stderr)
            failures += 1

if failures:
    sys.exit(1)
print("colours_test: passed")
