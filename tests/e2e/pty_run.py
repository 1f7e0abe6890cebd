"""Runs quorblix on a pseudo-terminal whose output a terminal emulator (pyte)
reads, for the end-to-end checks that look at colours or at the bytes sent."""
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

class Run:
    def __init__(self, quorblix, term="xterm-256color", arguments=(), environment=None, rows=25, columns=80):
        self.screen = pyte.Screen(columns, rows)
        self.stream = pyte.ByteStream(self.screen)
        self.raw = b""
        self.directory = tempfile.TemporaryDirectory()
        self.pid, self.master = pty.fork()
        if self.pid == 0:
            os.chdir(self.directory.name)
            env = {"PATH": "/usr/bin:/bin", "TERM": term, "LANG": "C.UTF-8"}
            env.update(environment or {})
            os.execve(quorblix, [quorblix, *arguments], env)
        fcntl.ioctl(self.master, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))

    def read(self, seconds):
        ready, _, _ = select.select([self.master], [], [], seconds)
        if ready:
            try:
                data = os.read(self.master, 65536)
            except OSError:
                return
            self.raw += data
            self.stream.feed(data)

    def resize(self, rows, columns):
        self.screen.resize(rows, columns)
        fcntl.ioctl(self.master, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))

    def text(self):
        return "\n".join(self.screen.display)

    def wait_for(self, text, seconds=10, press=None):
        """Reads until the screen shows text, pressing a key every 0.3 s
        meanwhile, as a person would; keys sent faster reach the program
        together and act one after the other, each on the next screen."""
        deadline = time.monotonic() + seconds
        pressed = 0.0
        while text not in self.text():
            if time.monotonic() > deadline:
                raise AssertionError(f"never showed {text!r}:\n{self.text()}")
            if press is not None and time.monotonic() - pressed >= 0.3:
                os.write(self.master, press)
                pressed = time.monotonic()
            self.read(0.1)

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


