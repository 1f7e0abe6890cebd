"""Runs quorblix on a pseudo-terminal read by a terminal emulator (pyte) and
checks the colours a main screen cell arrives in, per terminal type.

    pty_colours.py <path-to-quorblix>
"""
import fcntl
import os
import pty
import select
import struct
import sys
import tempfile
import termios
import time

import pyte

QUORBLIX = os.path.abspath(sys.argv[1])


class Run:
    def __init__(self, term, arguments=(), environment=None):
        self.screen = pyte.Screen(80, 25)
        self.stream = pyte.ByteStream(self.screen)
        self.raw = b""
        self.directory = tempfile.TemporaryDirectory()
        self.pid, self.master = pty.fork()
        if self.pid == 0:
            os.chdir(self.directory.name)
            env = {"PATH": "/usr/bin:/bin", "TERM": term, "LANG": "C.UTF-8"}
            env.update(environment or {})
            os.execve(QUORBLIX, [QUORBLIX, *arguments], env)
        fcntl.ioctl(self.master, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))

    def read(self, seconds):
        ready, _, _ = select.select([self.master], [], [], seconds)
        if ready:
            try:
                data = os.read(self.master, 65536)
            except OSError:
                return
            self.raw += data
            self.stream.feed(data)

    def text(self):
        return "\n".join(self.screen.display)

    def wait_for(self, text, seconds=10, press=None):
        deadline = time.monotonic() + seconds
        while text not in self.text():
            if time.monotonic() > deadline:
                raise AssertionError(f"never showed {text!r}:\n{self.text()}")
            if press is not None:
                os.write(self.master, press)
            self.read(0.3)

    def end(self):
        os.write(self.master, b"\x03")
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline:
            done, status = os.waitpid(self.pid, os.WNOHANG)
            if done:
                return os.waitstatus_to_exitcode(status)
            self.read(0.1)
        os.kill(self.pid, 9)
        raise AssertionError("Ctrl+C did not end the run")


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
    run = Run(term, arguments, environment)
    try:
        run.wait_for("Press a key to begin")
        run.wait_for("Pick a pattern with arrow keys", press=b" ")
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
