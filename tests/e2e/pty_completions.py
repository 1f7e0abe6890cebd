"""The zsh and fish completions, each loaded the way its shell finds an
installed one (zsh's fpath, fish's completion path) in an interactive shell
on a pty read by pyte: Tab after "quorblix --na" gives --names, after
"quorblix --names --" lists exactly the options --names takes, and after
"quorblix " the game's letters. The program is on the PATH, as fish loads
completions only for a command it finds.

    pty_completions.py <folder-of-the-written-completions> <path-to-quorblix>
"""
import os
import pty
import re
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from pty_run import Terminal  # noqa: E402

COMPLETIONS = os.path.abspath(sys.argv[1])
QUORBLIX = os.path.abspath(sys.argv[2])
PROMPT = "ready> "
# What Tab lists after "quorblix --names --".
NAMES_OPTIONS = {"--all-letters", "--count", "--cp437", "--format", "--help", "--print-seed", "--seed", "--unique"}
# And after "quorblix ": the game's letters.
LETTERS = {"C", "M", "S"}


class Shell(Terminal):
    def __init__(self, argv, home):
        super().__init__(40, 100)
        self.pid, self.master = pty.fork()
        if self.pid == 0:
            os.chdir(home)
            env = {"PATH": os.path.join(home, "bin") + ":/usr/bin:/bin", "TERM": "xterm", "LANG": "C.UTF-8", "HOME": home,
                   "XDG_CONFIG_HOME": os.path.join(home, "config"), "XDG_DATA_HOME": os.path.join(home, "data")}
            os.execve(argv[0], argv, env)
        self.wait_until(lambda: PROMPT in self.text(), 10, "showed its prompt")

    def clear_line(self):
        # Ctrl+U empties the line, Ctrl+L clears the screen (Ctrl+C would
        # drop what follows it: the terminal flushes input on an interrupt).
        os.write(self.master, b"\x15\x0c")
        self.wait_until(lambda: PROMPT in self.text() and "quorblix" not in self.text(), 10, "cleared the line")

    def prompt_line(self):
        return next((line for line in self.screen.display if PROMPT in line), "")

    def listed(self, word):
        """The words of the form word (a regular expression) that the screen
        shows below the prompt, each standing alone."""
        rows = self.screen.display
        start = next((i for i, line in enumerate(rows) if PROMPT in line), 0)
        return set(re.findall(rf"(?<!\S){word}(?!\S)", "\n".join(rows[start + 1:])))

    def stop(self):
        try:
            os.kill(self.pid, 9)
            os.waitpid(self.pid, 0)
        except OSError:
            pass
        os.close(self.master)
        self.master = None


def check(shell, name, failures):
    try:
        os.write(shell.master, b"quorblix --na\t")
        shell.wait_until(lambda: "quorblix --names" in shell.prompt_line(), 10,
                         f"completed 'quorblix --na' to --names in {name}")
        shell.clear_line()
        # Typed, the words listed after it and what such a word looks like.
        for typed, expected, word in (("quorblix --names --", NAMES_OPTIONS, "--[a-z0-9][a-z0-9-]*"),
                                      ("quorblix ", LETTERS, "[A-Z]")):
            shell.clear_line()
            os.write(shell.master, typed.encode() + b"\t")
            shell.wait_until(lambda: expected <= shell.listed(word), 10,
                             f"listed {sorted(expected)} after {typed!r} in {name}")
            # Whatever else was to come has come with the list.
            shell.read(0.5)
            extra = shell.listed(word) - expected
            if extra:
                failures.append(f"{name} lists {sorted(extra)} after {typed!r} too:\n{shell.text()}")
    except AssertionError as error:
        failures.append(str(error))


failures = []
home = tempfile.mkdtemp()
try:
    os.mkdir(os.path.join(home, "bin"))
    os.symlink(QUORBLIX, os.path.join(home, "bin", "quorblix"))
    with open(os.path.join(home, ".zshrc"), "w") as rc:
        rc.write(f"fpath=({COMPLETIONS} $fpath)\n"
                 f"autoload -Uz compinit && compinit -u -d {home}/.zcompdump\n"
                 f"PROMPT='{PROMPT}'\n")
    zsh = Shell([shutil.which("zsh"), "-i"], home)
    try:
        check(zsh, "zsh", failures)
    finally:
        zsh.stop()

    fish_init = (f"set -g fish_complete_path {COMPLETIONS} $fish_complete_path; set -g fish_greeting; "
                 f"set -g fish_autosuggestion_enabled 0; function fish_prompt; printf '{PROMPT}'; end")
    fish = Shell([shutil.which("fish"), "--no-config", "-i", "-C", fish_init], home)
    try:
        check(fish, "fish", failures)
    finally:
        fish.stop()
finally:
    shutil.rmtree(home, ignore_errors=True)

for failure in failures:
    print("FAIL:", failure, file=sys.stderr)
sys.exit(1 if failures else 0)
