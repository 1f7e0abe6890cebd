"""Checks the colours a main screen cell arrives in, per terminal type.

    pty_colours.py <path-to-quorblix>
"""
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from pty_run import Run  # noqa: E402

QUORBLIX = os.path.abspath(sys.argv[1])

# The menu line's green text on row 3, column 3: light green on magenta, in
# the PC's own colours where the terminal has them (the nearest of the
# 256-colour cube, or true colour), in its themed 16 with --terminal-colours.
CASES = [
    # name, TERM, arguments, environment, foreground, background, bold, how light green is sent
    ("256 colours", "xterm-256color", (), {}, "5fff5f", "af00af", False, b"38;5;83"),
    ("true colour from COLORTERM", "xterm-256color", (), {"COLORTERM": "truecolor"}, "55ff55", "aa00aa", False,
     b"38;2;85;255;85"),
    ("true colour from the description", "xterm-rgb-test", (), {"TERMINFO": "TERMINFO"}, "55ff55", "aa00aa", False,
     b"38;2;85;255;85"),
    # pyte shows SGR 92 as green in bold.
    ("the theme's 16", "xterm-256color", ("--terminal-colours",), {"COLORTERM": "truecolor"}, "green", "magenta",
     None, b"92"),
    ("8 colours", "xterm", (), {}, "green", "magenta", True, None),
    ("no colours", "vt220", (), {}, "default", "default", True, None),
    ("NO_COLOR", "xterm-256color", (), {"NO_COLOR": "1"}, "default", "default", True, None),
    ("NO_COLOR and the C letter", "xterm-256color", ("c",), {"NO_COLOR": "1"}, "5fff5f", "af00af", False, b"38;5;83"),
]

# A description that says it has true colour (the RGB flag), made for the test.
descriptions = tempfile.TemporaryDirectory()
with open(os.path.join(descriptions.name, "source"), "w") as source:
    source.write("xterm-rgb-test|xterm-256color with the RGB flag,\n\tRGB, use=xterm-256color,\n")
subprocess.run(["tic", "-x", "-o", descriptions.name, os.path.join(descriptions.name, "source")], check=True)

failures = 0
for name, term, arguments, environment, foreground, background, bold, bright in CASES:
    environment = {key: descriptions.name if value == "TERMINFO" else value for key, value in environment.items()}
    run = Run(QUORBLIX, term, arguments, environment)
    try:
        run.to_main_screen()
        for _ in range(5):
            run.read(0.1)
        cell = run.screen.buffer[2][2]
        seen = (cell.fg, cell.bg, cell.bold)
        if cell.fg != foreground or cell.bg != background or (bold is not None and cell.bold != bold):
            raise AssertionError(f"cell shows {seen}, expected {(foreground, background, bold)}")
        # Light green as a colour of its own only where the terminal has more than 8.
        light = re.search(rb"\x1b\[[0-9;]*" + re.escape(bright) + rb"[;m]", run.raw) if bright else None
        if bright and not light:
            raise AssertionError(f"light green not sent as {bright!r}")
        if not bright and re.search(rb"\x1b\[(?:[0-9;]*;)?9[0-7][;m]", run.raw):
            raise AssertionError("bright colours sent to a terminal without them")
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
