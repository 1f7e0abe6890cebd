"""A bracketed paste of any length, then F5 in the same burst: the paste's
end and the key after it are kept, so the instructions open every time. The
paste goes to the Custom entry, which takes its first 78 characters.

    pty_long_paste.py <path-to-quorblix>
"""
import os
import select
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from pty_run import Run  # noqa: E402

QUORBLIX = os.path.abspath(sys.argv[1])
LEFT, F5, ESC = b"\x1b[D", b"\x1b[15~", b"\x1b"
MEGABYTE = 1 << 20


def write_while_reading(run, data, seconds):
    """Writes data to the program as fast as it takes it, reading what it
    draws meanwhile, so that neither side waits for the other."""
    deadline = time.monotonic() + seconds
    view = memoryview(data)
    os.set_blocking(run.master, False)
    try:
        while view:
            if time.monotonic() > deadline:
                raise AssertionError(f"the program took only {len(data) - len(view)} of {len(data)} bytes")
            readable, writable, _ = select.select([run.master], [run.master], [], 0.1)
            if readable:
                run.read(0)
            if writable:
                try:
                    view = view[os.write(run.master, view[:65536]):]
                except BlockingIOError:
                    pass
    finally:
        os.set_blocking(run.master, True)


def pattern_row(run):
    return run.screen.display[6]


run = Run(QUORBLIX)
try:
    run.to_main_screen()
    run.press_once_when_ready(lambda: True, LEFT, lambda: pattern_row(run).startswith("│ "), 10)
    for number, size in enumerate([MEGABYTE] * 4 + [10 * MEGABYTE], 1):
        paste = b"\x1b[200~" + b"zq\r\n" * (size // 4) + b"\x1b[201~"
        write_while_reading(run, paste + F5, 120)
        run.wait_for("INSTRUCTIONS", 60)
        run.press_once_when_ready(lambda: True, ESC, lambda: "INSTRUCTIONS" not in run.text(), 10)
        if number == 1 and not pattern_row(run).startswith("│" + "ZQ" * 39):
            raise AssertionError(f"the paste did not fill the Custom entry: {pattern_row(run)!r}")
        print(f"paste {number} of {size} bytes, then F5: the instructions opened")
finally:
    status = run.end()
if status != 130:
    sys.exit(f"FAIL: Ctrl+C gave status {status}")
print("long_paste_test: passed")
