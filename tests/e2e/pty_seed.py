"""The game seeded on a pty read by pyte: two runs of `quorblix --seed 7`,
their greetings twinkling for different times, fill the name area with the
same names, and those are the first names `quorblix --names --seed 7` writes.

    pty_seed.py <path-to-quorblix>
"""
import os
import re
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from pty_run import Run  # noqa: E402

QUORBLIX = os.path.abspath(sys.argv[1])
NAMES_ROW = re.compile(r"^│(\S{5} ){12}\S{5} │$")


def fill(greeting_seconds):
    """The name area's rows after Enter on pattern 1."""
    run = Run(QUORBLIX, arguments=["--seed", "7"])
    try:
        run.wait_for("PRESS SPACE BAR TO BEGIN-")
        run.to_main_screen()
        # The greeting twinkled for a while longer in this run: the names
        # must not depend on it.
        deadline = time.monotonic() + greeting_seconds
        while time.monotonic() < deadline:
            run.read(0.05)
        os.write(run.master, b"\r")
        run.wait_until(lambda: NAMES_ROW.match(run.screen.display[23]), 10, "filled the name area")
        rows = [run.screen.display[row][1:79].rstrip() for row in range(8, 24)]
    finally:
        status = run.end()
    if status not in (0, 130):
        raise AssertionError(f"status {status}")
    return rows


def main():
    first = fill(0)
    second = fill(1.5)
    if first != second:
        raise AssertionError("two runs with --seed 7 filled different names:\n" + "\n".join(first) + "\n--\n"
                             + "\n".join(second))
    with tempfile.TemporaryDirectory() as directory:
        names = subprocess.run([QUORBLIX, "--names", "--seed", "7"], cwd=directory, check=True, capture_output=True,
                               env={"PATH": "/usr/bin:/bin", "LANG": "C.UTF-8"}).stdout.decode().split("\n")
    expected = [" ".join(names[13 * row:13 * row + 13]) for row in range(16)]
    if first != expected:
        raise AssertionError("the fill is not --names --seed 7:\n" + "\n".join(first) + "\n--\n" + "\n".join(expected))
    print("pty_seed: passed")


main()
