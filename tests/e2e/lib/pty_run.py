"""Runs quorblix on a pseudo-terminal whose output a terminal emulator (pyte)
reads, for the end-to-end checks that look at colours or at the bytes sent."""
import os
import pty
import re
import select
import tempfile
import termios
import time

import pyte

# The waits' seconds are what an idle machine needs, with room; a wait for
# something that must happen allows this many times as long, for a loaded
# machine (as tmux_lib.sh's waits do). A wait that succeeds ends at once.
WAIT_SCALE = float(os.environ.get("QUORBLIX_WAIT_SCALE", "6"))


def modes_left_set(raw):
    """The private screen modes (CSI ? n h/l, saved with s and put back with
    r) whose last state is not the one they had before the program: every
    mode is taken to start off but autowrap (7) and the cursor (25), which
    start on."""
    state, saved = {}, {}
    for number, action in re.findall(rb"\x1b\[\?([0-9;]+)([hlsr])", raw):
        for mode in number.split(b";"):
            mode = int(mode)
            if action == b"s":
                saved.setdefault(mode, []).append(state.get(mode, "before"))
            elif action == b"r":
                state[mode] = saved[mode].pop() if saved.get(mode) else "unknown"
            else:
                state[mode] = action.decode()
    initial = {7: "h", 25: "h"}
    return sorted(mode for mode, now in state.items() if now not in ("before", initial.get(mode, "l")))


class Screen(pyte.Screen):
    """pyte's screen, with REP (CSI n b), which pyte lacks, and without
    XTRESTORE (CSI ? n r), which pyte takes for the scrolling margins."""

    last_drawn = " "

    def draw(self, data):
        if data:
            self.last_drawn = data[-1]
        super().draw(data)

    def repeat_last(self, count=1, **kwargs):
        super().draw(self.last_drawn * max(count, 1))

    def set_margins(self, *args, **kwargs):
        if kwargs.pop("private", False):
            return
        super().set_margins(*args, **kwargs)


class ByteStream(pyte.ByteStream):
    csi = dict(pyte.ByteStream.csi, b="repeat_last")


class Terminal:
    """The terminal emulator on the master side of a pty (master, None once
    closed): every byte the program wrote (raw) and the screen they draw."""

    def __init__(self, rows, columns):
        self.screen = Screen(columns, rows)
        self.stream = ByteStream(self.screen)
        self.raw = b""
        self.master = None

    def read(self, seconds=0.0):
        """Takes in what the program writes within seconds, if anything."""
        if self.master is None:
            return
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

    def wait_until(self, condition, seconds, what):
        """Reads until condition holds, within WAIT_SCALE times seconds."""
        deadline = time.monotonic() + seconds * WAIT_SCALE
        while not condition():
            if time.monotonic() > deadline:
                raise AssertionError(f"never {what}:\n{self.text()}")
            self.read(0.05)


class Run(Terminal):
    def __init__(self, quorblix, term="xterm-256color", arguments=(), environment=None, rows=25, columns=80):
        super().__init__(rows, columns)
        self.directory = tempfile.TemporaryDirectory()
        self.pid, self.master = pty.fork()
        if self.pid == 0:
            os.chdir(self.directory.name)
            env = {"PATH": "/usr/bin:/bin", "TERM": term, "LANG": "C.UTF-8"}
            env.update(environment or {})
            os.execve(quorblix, [quorblix, *arguments], env)
        termios.tcsetwinsize(self.master, (rows, columns))

    def resize(self, rows, columns):
        self.screen.resize(rows, columns)
        termios.tcsetwinsize(self.master, (rows, columns))

    def wait_for(self, text, seconds=10, press=None):
        """Reads until the screen shows text, pressing a key every 0.3 s
        meanwhile, as a person would; keys sent faster reach the program
        together and act one after the other, each on the next screen."""
        deadline = time.monotonic() + seconds * WAIT_SCALE
        pressed = 0.0
        while text not in self.text():
            if time.monotonic() > deadline:
                raise AssertionError(f"never showed {text!r}:\n{self.text()}")
            if press is not None and time.monotonic() - pressed >= 0.3:
                os.write(self.master, press)
                pressed = time.monotonic()
            self.read(0.1)

    def looks(self):
        """How every cell is drawn: its colours and attributes."""
        return [self.screen.buffer[row][column][1:]
                for row in range(self.screen.lines) for column in range(self.screen.columns)]

    def press_once_when_ready(self, ready, key, then, seconds):
        """Waits without a key until the screen shows it reads keys (ready),
        presses the key once and waits for the next screen (then). A key
        dropped all the same is pressed again only after a second of no
        change, so no press can fall into the next screen."""
        self.wait_until(ready, seconds, "showed it was ready for a key")
        deadline = time.monotonic() + seconds * WAIT_SCALE
        while not then():
            if time.monotonic() > deadline:
                raise AssertionError(f"a key did not move on:\n{self.text()}")
            os.write(self.master, key)
            pressed = time.monotonic()
            while not then() and time.monotonic() < pressed + 1:
                self.read(0.05)

    def to_main_screen(self, seconds=10):
        """From the start of a run past the title screen and the greeting,
        one key each, pressed only once the screen takes keys: the title
        once its spinner turns, the greeting once its stars twinkle."""
        self.wait_for("PRESS SPACE BAR TO BEGIN-", seconds)
        spinner = set()

        def spinner_turns():
            spinner.add(self.screen.buffer[5][25].data)
            return len(spinner) >= 2

        self.press_once_when_ready(spinner_turns, b" ", lambda: "Press a key to begin" in self.text(), seconds)
        first = self.looks()
        self.press_once_when_ready(lambda: self.looks() != first, b" ",
                                   lambda: "Pick a pattern with arrow keys" in self.text(), seconds)

    def end(self):
        os.write(self.master, b"\x03")
        deadline = time.monotonic() + 5 * WAIT_SCALE
        while time.monotonic() < deadline:
            done, status = os.waitpid(self.pid, os.WNOHANG)
            if done:
                return os.waitstatus_to_exitcode(status)
            self.read(0.1)
        os.kill(self.pid, 9)
        raise AssertionError("Ctrl+C did not end the run")


