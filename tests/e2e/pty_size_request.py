"""A terminal smaller than 80x25 at start is asked once to grow; at the end it
is asked for its old size, unless the player has resized it by hand.

    pty_size_request.py <path-to-quorblix>
"""
import os
import re
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
from pty_run import Run  # noqa: E402

QUORBLIX = os.path.abspath(sys.argv[1])


def request(rows, columns):
    return f"\x1b[8;{rows};{columns}t".encode()


def requests(data):
    return re.findall(rb"\x1b\[8;\d+;\d+t", data)


def read_for(run, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        run.read(0.05)


failures = 0


def check(name, rows, columns, grow_to, then_by_hand, asks, asks_back):
    global failures
    run = Run(QUORBLIX, rows=rows, columns=columns)
    try:
        if asks:
            run.wait_until(lambda: asks in run.raw, 5, f"sent {asks!r}")
        else:
            run.wait_for("PRESS SPACE BAR TO BEGIN")
        if grow_to:
            run.resize(*grow_to)
            run.wait_for("PRESS SPACE BAR TO BEGIN")
        if then_by_hand:
            run.resize(*then_by_hand)
            run.wait_for("PRESS SPACE BAR TO BEGIN")
        if requests(run.raw) != ([asks] if asks else []):
            raise AssertionError(f"asked for sizes {requests(run.raw)}")
        asked_so_far = len(run.raw)
        status = run.end()
        read_for(run, 0.2)
        if status != 130:
            raise AssertionError(f"Ctrl+C gave status {status}")
        at_end = requests(run.raw[asked_so_far:])
        if at_end != ([asks_back] if asks_back else []):
            raise AssertionError(f"asked at the end for sizes {at_end}")
    except AssertionError as error:
        print(f"FAIL [{name}]: {error}", file=sys.stderr)
        failures += 1


check("large enough", 25, 80, None, None, None, None)
check("too short, grown", 24, 80, (25, 80), None, request(25, 80), request(24, 80))
check("too narrow and short, grown", 20, 70, (25, 80), None, request(25, 80), request(20, 70))
check("too short but wide, grown keeping the width", 20, 100, (25, 100), None, request(25, 100), request(20, 100))
check("grown, then resized by hand", 24, 80, (25, 80), (30, 90), request(25, 80), None)
check("not grown, resized by hand", 24, 80, None, (30, 90), request(25, 80), None)

if failures:
    sys.exit(1)
print("size_request_test: passed")
