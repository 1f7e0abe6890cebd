"""Every signal the program takes over, sent to the real program on a
pseudo-terminal once its title screen is up: the exit status or the death,
the terminal's modes as they were, every screen mode it set given back, and
the settings written or not, as the table says. Then a second signal while
the run ends, which leaves the first one's status, and a hang-up ignored
when the program started (nohup), which it keeps ignoring.

    pty_signals.py <path-to-quorblix>
"""
import os
import resource
import signal
import sys
import tempfile
import termios
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from pty_run import Terminal, modes_left_set  # noqa: E402

QUORBLIX = os.path.abspath(sys.argv[1])

ORDERLY, IGNORED, CRASH = "orderly", "ignored", "crash"
TABLE = [(name, ORDERLY) for name in (
    "SIGINT", "SIGTERM", "SIGHUP", "SIGQUIT", "SIGUSR1", "SIGUSR2", "SIGALRM", "SIGVTALRM",
    "SIGPROF", "SIGIO", "SIGPWR", "SIGXCPU", "SIGSTKFLT")]
TABLE += [("SIGRTMIN", ORDERLY), ("SIGRTMAX", ORDERLY)]
TABLE += [("SIGPIPE", IGNORED), ("SIGXFSZ", IGNORED)]
TABLE += [(name, CRASH) for name in ("SIGSEGV", "SIGBUS", "SIGFPE", "SIGILL", "SIGABRT", "SIGTRAP", "SIGSYS")]


class Run(Terminal):
    """The program on a pty of 80x25 in a directory of its own, with its own
    home and configuration folder. limit_file_size starts it with a file
    size limit of 0 bytes, ignore_hangup with SIGHUP ignored (nohup)."""

    def __init__(self, limit_file_size=False, ignore_hangup=False):
        super().__init__(25, 80)
        self.home = tempfile.TemporaryDirectory()
        self.master, self.slave = os.openpty()
        termios.tcsetwinsize(self.slave, (25, 80))
        self.modes_before = termios.tcgetattr(self.slave)
        self.pid = os.fork()
        if self.pid == 0:
            os.setsid()
            os.login_tty(self.slave)
            os.chdir(self.home.name)
            # Python ignores these two; the program must meet them as a shell leaves them.
            for number in (signal.SIGPIPE, signal.SIGXFSZ):
                signal.signal(number, signal.SIG_DFL)
            if limit_file_size:
                resource.setrlimit(resource.RLIMIT_FSIZE, (0, 0))
            if ignore_hangup:
                signal.signal(signal.SIGHUP, signal.SIG_IGN)
            environment = {"PATH": "/usr/bin:/bin", "TERM": "xterm-256color", "LANG": "C.UTF-8",
                           "HOME": self.home.name, "XDG_CONFIG_HOME": self.home.name + "/config",
                           "SDL_AUDIODRIVER": "dummy"}
            os.execve(QUORBLIX, [QUORBLIX], environment)
        self.status = None

    def poll(self):
        if self.status is None:
            done, status = os.waitpid(self.pid, os.WNOHANG)
            if done:
                self.status = status
        return self.status

    def settings_written(self):
        return any(os.path.exists(os.path.join(self.home.name, place))
                   for place in ("quorblix.cnf", "config/quorblix/quorblix.cnf"))

    def modes_now(self):
        return termios.tcgetattr(self.slave)

    def close(self):
        if self.poll() is None:
            os.kill(self.pid, signal.SIGKILL)
            os.waitpid(self.pid, 0)
        if self.master is not None:
            os.close(self.master)
        os.close(self.slave)
        self.home.cleanup()


def wait(runs, seconds, done):
    deadline = time.monotonic() + seconds
    waiting = list(runs)
    while waiting and time.monotonic() < deadline:
        for run in waiting:
            run.read()
        waiting = [run for run in waiting if not done(run)]
        time.sleep(0.02)
    return waiting


def title_up(run):
    return "PRESS SPACE BAR TO BEGIN-" in run.text()


def pending(pid, number):
    """Whether the signal waits to be delivered to the process or one of its threads."""
    bit = 1 << (number - 1)
    try:
        tasks = os.listdir(f"/proc/{pid}/task")
    except FileNotFoundError:
        return False
    for task in tasks:
        try:
            with open(f"/proc/{pid}/task/{task}/status") as status:
                for line in status:
                    if line.startswith(("SigPnd:", "ShdPnd:")) and int(line.split()[1], 16) & bit:
                        return True
        except FileNotFoundError:
            pass
    return False


def second_signal_while_ending(run, first, second):
    """Sends first; once the program has taken it, sends second over and over
    until the program has ended."""
    os.kill(run.pid, first)
    deadline = time.monotonic() + 20
    while pending(run.pid, first) and time.monotonic() < deadline:
        pass
    sent = 0
    while run.poll() is None and time.monotonic() < deadline:
        os.kill(run.pid, second)
        sent += 1
        if sent % 64 == 0:
            run.read()


failures = []
runs = {name: Run() for name, _ in TABLE}
runs["Ctrl+C with a file size limit of 0"] = Run(limit_file_size=True)
VANISHED = "the terminal gone, SIGHUP ignored"
runs[VANISHED] = Run(ignore_hangup=True)
SECOND = "SIGTERM, then SIGINT until the end"
runs[SECOND] = Run()
NOHUP = "SIGHUP ignored at the start (nohup), then Ctrl+C"
runs[NOHUP] = Run(ignore_hangup=True)
try:
    for run in wait(runs.values(), 20, title_up):
        failures.append(f"{next(n for n, r in runs.items() if r is run)}: no title screen")
    for name, role in TABLE:
        os.kill(runs[name].pid, getattr(signal, name))
    os.kill(runs[NOHUP].pid, signal.SIGHUP)
    second_signal_while_ending(runs[SECOND], signal.SIGTERM, signal.SIGINT)
    # An ignored signal leaves the run going: it then ends with Ctrl+C.
    time.sleep(0.5)
    for name, role in TABLE:
        if role == IGNORED:
            if runs[name].poll() is not None:
                failures.append(f"{name}: the program ended")
            os.write(runs[name].master, b"\x03")
    os.write(runs["Ctrl+C with a file size limit of 0"].master, b"\x03")
    os.write(runs[NOHUP].master, b"\x03")
    # The terminal emulator goes away: the program sees its terminal hang up.
    os.close(runs[VANISHED].master)
    runs[VANISHED].master = None
    wait(runs.values(), 10, lambda run: run.poll() is not None)

    expected = {name: role for name, role in TABLE}
    expected["Ctrl+C with a file size limit of 0"] = IGNORED
    expected[VANISHED] = ORDERLY
    expected[SECOND] = ORDERLY
    expected[NOHUP] = ORDERLY
    for name, run in runs.items():
        role = expected[name]
        status = run.poll()
        for _ in range(5):
            run.read(0.01)
        if status is None:
            failures.append(f"{name}: the program did not end")
            continue
        if role == CRASH:
            want = ("signal", getattr(signal, name))
        elif role == IGNORED:
            want = ("exit", 130)
        elif name == VANISHED:
            want = ("exit", 128 + signal.SIGHUP)
        elif name == SECOND:
            want = ("exit", 128 + signal.SIGTERM)
        elif name == NOHUP:
            want = ("exit", 128 + signal.SIGINT)
        else:
            want = ("exit", 128 + getattr(signal, name))
        got = ("signal", os.WTERMSIG(status)) if os.WIFSIGNALED(status) else ("exit", os.WEXITSTATUS(status))
        if got != want:
            failures.append(f"{name}: ended with {got}, expected {want}")
        if name == VANISHED:
            # Nothing more can be read of a terminal that has gone.
            if not run.settings_written():
                failures.append(f"{name}: settings not written")
            continue
        if run.modes_now() != run.modes_before:
            failures.append(f"{name}: the terminal's modes changed")
        if b"\x1b[?1049l" not in run.raw:
            failures.append(f"{name}: the screen was not given back")
        # Alt as Esc and bracketed paste were asked for, to be given back.
        for mode in (b"\x1b[?1036s\x1b[?1036h", b"\x1b[?2004h", b"\x1b[?1036r", b"\x1b[?2004l"):
            if mode not in run.raw:
                failures.append(f"{name}: {mode!r} never sent")
        if left := modes_left_set(run.raw):
            failures.append(f"{name}: screen modes left set: {left}")
        written = run.settings_written()
        # A file size limit of 0 lets no settings be written; the run still ends the orderly way.
        want_written = role != CRASH and not name.startswith("Ctrl+C with")
        if written != want_written:
            failures.append(f"{name}: settings {'written' if written else 'not written'}")
finally:
    for run in runs.values():
        run.close()

for failure in failures:
    print("FAIL", failure, file=sys.stderr)
if failures:
    sys.exit(1)
print(f"signals_test: {len(runs)} runs passed")
