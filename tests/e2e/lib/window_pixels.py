"""Screenshots of the game's window (8-bit RGB, as xvfb_lib.sh's shoot and
import -window root write them) checked against the canvas they show: 80 by
25 cells of 9 by 16 pixels, scaled by a whole number and placed somewhere.

    window_pixels.py same A.rgb WIDTH X Y SCALE B.rgb WIDTH X Y SCALE [ROW...]
        the canvas shown in A equals the canvas shown in B, pixel for pixel,
        wherever A's window shows it, but for the cells of the rows given
        (from 1); B's window shows the whole canvas
    window_pixels.py border SHOT WIDTH HEIGHT X Y W H RRGGBB
        every pixel outside the rectangle is the colour
    window_pixels.py text SHOT WIDTH ROW FIRST LAST
        prints the characters of the cells (canvas at 0,0, scale 1), read
        back against the Unifont glyphs, as UTF-8 (the blanks at the end
        left out)
    window_pixels.py swapped A.rgb B.rgb WIDTH ROW FIRST LAST
        in B those cells (from FIRST to LAST, none when LAST is before
        FIRST) show A's with their two colours swapped, and every other
        cell of the row as in A
"""
import sys

CELL_W, CELL_H, COLUMNS, ROWS = 9, 16, 80, 25


def load(path, width):
    data = open(path, "rb").read()
    return lambda x, y: data[(y * width + x) * 3:(y * width + x) * 3 + 3]


def height(path, width):
    return len(open(path, "rb").read()) // (3 * width)


def same(args):
    a = load(args[0], int(args[1]))
    a_width, a_height = int(args[1]), height(args[0], int(args[1]))
    ax, ay, asc = map(int, args[2:5])
    b = load(args[5], int(args[6]))
    bx, by, bsc = map(int, args[7:10])
    skipped = {int(row) for row in args[10:]}
    compared = 0
    for cy in range(ROWS * CELL_H):
        if cy // CELL_H + 1 in skipped:
            continue
        for cx in range(COLUMNS * CELL_W):
            want = b(bx + cx * bsc, by + cy * bsc)
            for dy in range(asc):
                for dx in range(asc):
                    x, y = ax + cx * asc + dx, ay + cy * asc + dy
                    if not (0 <= x < a_width and 0 <= y < a_height):
                        continue  # off A's window
                    compared += 1
                    got = a(x, y)
                    if got != want:
                        print(f"canvas pixel {cx},{cy}: {got.hex()} in {args[0]}, {want.hex()} in {args[5]}")
                        return 1
    if compared == 0:
        print("no pixel of the canvas in the shot")
        return 1
    return 0


def border(args):
    shot = load(args[0], int(args[1]))
    width, height, x0, y0, w, h = map(int, args[1:7])
    colour = bytes.fromhex(args[7])
    for y in range(height):
        for x in range(width):
            if x0 <= x < x0 + w and y0 <= y < y0 + h:
                continue
            if shot(x, y) != colour:
                print(f"pixel {x},{y}: {shot(x, y).hex()}, not the border {args[7]}")
                return 1
    return 0


def glyphs():
    font = {}
    for line in open("/usr/share/unifont/unifont.hex"):
        code, bits = line.strip().split(":")
        if len(bits) == 32:
            font[int(code, 16)] = [int(bits[i:i + 2], 16) for i in range(0, 32, 2)]
    # The printable characters of code page 437 (what a name can hold).
    table = {}
    for byte in range(0x20, 0x100):
        if byte != 0x7F:
            char = bytes([byte]).decode("cp437")
            table.setdefault(tuple(font[ord(char)]), char)
    return table


def cell_bits(shot, row, column):
    """The cell's glyph bits, lit where the pixel is not its ninth column's
    colour (the background, for the characters read here), or None when the
    cell has more than two colours."""
    x0, y0 = (column - 1) * CELL_W, (row - 1) * CELL_H
    background = shot(x0 + 8, y0)
    colours = set()
    bits = []
    for y in range(CELL_H):
        value = 0
        for x in range(8):
            pixel = shot(x0 + x, y0 + y)
            colours.add(pixel)
            if pixel != background:
                value |= 0x80 >> x
        bits.append(value)
    return tuple(bits) if len(colours | {background}) <= 2 else None


def text(args):
    shot = load(args[0], int(args[1]))
    row, first, last = map(int, args[2:5])
    table = glyphs()
    out = ""
    for column in range(first, last + 1):
        bits = cell_bits(shot, row, column)
        if bits not in table:
            print(f"cell {row},{column} shows no character of the code page", file=sys.stderr)
            return 1
        out += table[bits]
    sys.stdout.write(out.rstrip(" "))
    return 0


def swapped(args):
    a = load(args[0], int(args[2]))
    b = load(args[1], int(args[2]))
    row, first, last = map(int, args[3:6])
    colours = {a((column - 1) * CELL_W + x, (row - 1) * CELL_H + y)
               for column in range(first, last + 1) for y in range(CELL_H) for x in range(CELL_W)}
    if first <= last and len(colours) != 2:
        print(f"cells {first} to {last} of row {row} are not in two colours: {sorted(c.hex() for c in colours)}")
        return 1
    one, two = sorted(colours) if colours else (None, None)
    for column in range(1, COLUMNS + 1):
        selected = first <= column <= last
        x0, y0 = (column - 1) * CELL_W, (row - 1) * CELL_H
        for y in range(CELL_H):
            for x in range(CELL_W):
                before, after = a(x0 + x, y0 + y), b(x0 + x, y0 + y)
                want = before if not selected else {one: two, two: one}.get(before)
                if after != want:
                    state = "selected" if selected else "not selected"
                    print(f"cell {row},{column} ({state}) pixel {x},{y}: {after.hex()}, was {before.hex()}")
                    return 1
    return 0


if __name__ == "__main__":
    command, rest = sys.argv[1], sys.argv[2:]
    sys.exit({"same": same, "border": border, "text": text, "swapped": swapped}[command](rest))
