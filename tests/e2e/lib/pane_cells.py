"""What a tmux pane shows against what the bytes written to it draw on a
terminal that does all they ask (pyte with REP, which repeats any
character): every cell's character and the colours and attributes that show
(but the background of erased cells, which capture-pane does not give).

    pane_cells.py SOCKET RECORDING [--report]

RECORDING holds every byte written to the pane (tmux pipe-pane -o). Exit
status 0 when all cells agree, 1 otherwise; --report lists the cells that
differ on standard error.
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pty_run import ByteStream, Screen  # noqa: E402


def render(data, rows, columns):
    screen = Screen(columns, rows)
    ByteStream(screen).feed(data)
    return screen


def tmux(socket, *arguments):
    return subprocess.run(["tmux", "-L", socket, *arguments], check=True, capture_output=True).stdout


def shown(cell):
    """What shows of a cell: a blank only its background, anything else its
    glyph, colours and bold."""
    if cell.data == " ":
        return (" ", cell.fg if cell.reverse else cell.bg)
    if cell.reverse:
        return (cell.data, cell.bg, cell.fg, cell.bold)
    return (cell.data, cell.fg, cell.bg, cell.bold)


def agree(drawn, pane):
    """capture-pane leaves out the background of cells an erase filled: a
    blank it shows in the default background is taken for any blank."""
    if pane == (" ", "default") and drawn[0] == " ":
        return True
    return drawn == pane


def differences(socket, recording):
    columns, rows = (int(n) for n in tmux(socket, "display-message", "-p", "#{pane_width} #{pane_height}").split())
    # The pane's cells with their SGR (which carries from row to row), read
    # back by the same emulator.
    captured = tmux(socket, "capture-pane", "-p", "-e", "-N").rstrip(b"\n").split(b"\n")
    pane = render(b"\r\n".join(captured), rows, columns)
    with open(recording, "rb") as file:
        drawn = render(file.read(), rows, columns)
    found = []
    for row in range(rows):
        for column in range(columns):
            want, have = shown(drawn.buffer[row][column]), shown(pane.buffer[row][column])
            if not agree(want, have):
                found.append(f"row {row + 1} column {column + 1}: drawn {want}, tmux shows {have}")
    return found


def main():
    found = differences(sys.argv[1], sys.argv[2])
    if found and "--report" in sys.argv[3:]:
        print(f"{len(found)} cells differ:", *found[:20], sep="\n", file=sys.stderr)
    sys.exit(1 if found else 0)


if __name__ == "__main__":
    main()
