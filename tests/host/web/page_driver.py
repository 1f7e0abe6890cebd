"""The web page in headless Chromium: a static server on a free port of
127.0.0.1, a browser with an empty profile, and a reader of the canvas that
turns its pixels back into cells by the Unifont glyphs."""

import contextlib
import functools
import http.server
import os
import shutil
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service

CHROMIUM = '/usr/bin/chromium'
CHROMEDRIVER = '/usr/bin/chromedriver'
UNIFONT_HEX = '/usr/share/unifont/unifont.hex'
CELL_WIDTH, CELL_HEIGHT = 9, 16
PALETTE = [0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
           0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF]


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


@contextlib.contextmanager
def serve(folder, port=0):
    """Serves folder on 127.0.0.1 at the port (a free one by default);
    yields the base address."""
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(('127.0.0.1', port), handler)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield 'http://127.0.0.1:%d/' % server.server_address[1]
    finally:
        server.shutdown()
        server.server_close()


@contextlib.contextmanager
def browser(width=1000, height=700):
    """Headless Chromium with a new empty profile, its console kept."""
    profile = tempfile.mkdtemp(prefix='quorblix-chromium-')
    options = Options()
    options.binary_location = CHROMIUM
    for flag in ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                 '--disable-background-networking', '--disable-component-update', '--disable-sync',
                 '--user-data-dir=' + profile, '--window-size=%d,%d' % (width, height)]:
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument('--no-sandbox')
    options.set_capability('goog:loggingPrefs', {'browser': 'ALL'})
    driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
    try:
        yield driver
    finally:
        driver.quit()
        shutil.rmtree(profile, ignore_errors=True)


# A wait for what must happen allows WAIT_SCALE times its seconds, as the
# terminal tests do, since a loaded machine can be that much slower.
WAIT_SCALE = float(os.environ.get('QUORBLIX_WAIT_SCALE', '6'))


def wait_until(what, condition, timeout=10.0, step=0.05):
    """Polls condition until it gives something true; fails with what."""
    deadline = time.monotonic() + timeout * WAIT_SCALE
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError('timed out waiting for ' + what)
        time.sleep(step)


def load_glyphs(code_points, path=UNIFONT_HEX):
    """The Unifont bitmaps of the code points: 16 rows of 8 bits each."""
    wanted = {cp for cp in code_points}
    glyphs = {}
    with open(path) as font:
        for line in font:
            code, _, bits = line.strip().partition(':')
            cp = int(code, 16)
            if cp in wanted and len(bits) == 32:
                glyphs[cp] = [int(bits[i:i + 2], 16) for i in range(0, 32, 2)]
    missing = wanted - set(glyphs)
    assert not missing, 'no 8-wide glyph for %s' % sorted(missing)
    return glyphs


def cell_mask(cp, rows):
    """The glyph as 144 pixels of a 9 by 16 cell: the line-drawing
    characters (U+2500 block, code page bytes 0xC0 to 0xDF) carry their
    eighth column into the ninth."""
    repeats = cp in LINE_DRAWING_REPEATING
    mask = []
    for bits in rows:
        for x in range(8):
            mask.append(bool(bits & (0x80 >> x)))
        mask.append(repeats and bool(bits & 1))
    return tuple(mask)


# The code points of code page 437's bytes 0xC0 to 0xDF.
LINE_DRAWING_REPEATING = set(map(ord, '└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀'))

# The characters the reader knows: printable ASCII, the Latin-1 letters,
# and a few pictures the screens use.
KNOWN = [chr(c) for c in range(0x21, 0x7F)] + [chr(c) for c in range(0xC0, 0x100) if chr(c).isalpha()] + \
    list('┌┐└┘─│├┤░▒▓▄▀◄►↑↓·')


class Screen:
    """Cells read back from the canvas's pixels."""

    def __init__(self, cells):
        self.cells = cells  # (row, column) from 1 -> (char or None, fg, bg)

    def char(self, row, column):
        return self.cells[row, column][0]

    def colours(self, row, column):
        return self.cells[row, column][1:]

    def text(self, row):
        return ''.join(self.cells[row, c][0] or '?' for c in range(1, 81))

    def find(self, text):
        return any(text in self.text(row) for row in range(1, 26))


class CanvasReader:
    # Returns each cell of the given rows as its distinct colours and, per
    # pixel, the index of its colour: "colours|indexes".
    SCRIPT = '''
      const rows = arguments[0];
      const data = document.getElementById('screen').getContext('2d').getImageData(0, 0, 720, 400).data;
      const out = [];
      for (const row of rows) {
        for (let column = 0; column < 80; ++column) {
          const colours = [];
          let indexes = '';
          for (let y = 0; y < 16; ++y) {
            for (let x = 0; x < 9; ++x) {
              const at = (((row - 1) * 16 + y) * 720 + column * 9 + x) * 4;
              const rgb = (data[at] << 16) | (data[at + 1] << 8) | data[at + 2];
              let index = colours.indexOf(rgb);
              if (index < 0) { index = colours.length; colours.push(rgb); }
              indexes += String.fromCharCode(48 + index);
            }
          }
          out.push(colours.join(',') + '|' + indexes);
        }
      }
      return out;'''

    def __init__(self, driver):
        self.driver = driver
        glyphs = load_glyphs(ord(c) for c in KNOWN)
        self.by_mask = {cell_mask(cp, rows): chr(cp) for cp, rows in glyphs.items()}

    def read(self, rows=range(1, 26)):
        rows = list(rows)
        raw = self.driver.execute_script(self.SCRIPT, rows)
        cells = {}
        for k, entry in enumerate(raw):
            row, column = rows[k // 80], k % 80 + 1
            colour_text, indexes = entry.split('|')
            colours = [int(c) for c in colour_text.split(',')]
            cells[row, column] = self.decode(colours, indexes)
        return Screen(cells)

    def decode(self, colours, indexes):
        if len(colours) == 1:
            return (' ', None, colours[0])
        if len(colours) > 2:
            return (None, None, None)
        for fg in (0, 1):
            mask = tuple(int(i) == fg for i in indexes)
            char = self.by_mask.get(mask)
            if char is not None:
                return (char, colours[fg], colours[1 - fg])
        return (None, None, None)


def browser_errors(driver):
    """The console's errors since the last look."""
    return [entry for entry in driver.get_log('browser') if entry['level'] == 'SEVERE']


# ---- the text layer -----------------------------------------------------------

# Code page 437 as Unicode: the control range's pictures, then Python's own
# table of the code page for the rest, but for 0x7F (a house).
CP437_TEXT = ' ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼' + bytes(range(0x20, 0x7F)).decode('ascii') + '⌂' + \
    bytes(range(0x80, 0x100)).decode('cp437')
assert len(CP437_TEXT) == 256


def text_memory(driver):
    """The game's text memory as 25 rows of 80 characters, through the
    page's test hook, its bytes turned into text by the table above."""
    data = driver.execute_script(
        'if (!window.Module || !Module._quorblix_text_memory || !Module.HEAPU8) return null;'
        'const at = Module._quorblix_text_memory();'
        'return Array.from(Module.HEAPU8.subarray(at, at + 2000));')
    if data is None:
        return None
    return [''.join(CP437_TEXT[b] for b in data[row * 80:row * 80 + 80]) for row in range(25)]


def text_layer(driver):
    """The text layer's cells: 25 rows, each a list of the 80 cells' texts."""
    return driver.execute_script(
        "return Array.from(document.getElementById('text').children,"
        " (row) => Array.from(row.children, (cell) => cell.textContent));")


def text_layer_mismatches(driver):
    """Where the text layer differs from the game's text memory, cell by
    cell: a list of (row, column, in the layer, in the memory), from 1."""
    memory = text_memory(driver)
    layer = text_layer(driver)
    if memory is None:
        return [('the page', 'not started', None, None)]
    if len(layer) != 25 or any(len(row) != 80 for row in layer):
        return [('the layer', 'not 25 by 80', [len(row) for row in layer], None)]
    return [(row + 1, column + 1, layer[row][column], memory[row][column])
            for row in range(25) for column in range(80) if layer[row][column] != memory[row][column]]


def text_layer_matches(driver):
    """Whether the text layer shows exactly the game's text memory."""
    return not text_layer_mismatches(driver)


def wait_for_text_layer(driver, what, timeout=10.0):
    """Waits until the text layer equals the text memory; fails with the
    cells that differ."""
    try:
        wait_until(what, lambda: text_layer_matches(driver), timeout)
    except AssertionError:
        raise AssertionError('the text layer differs from the screen %s: %s' %
                             (what, text_layer_mismatches(driver)[:10])) from None


def start_page_test(cls, site):
    """For a test class: serves site and opens a browser on it, as
    cls.address and cls.driver; stop_page_test closes both."""
    cls.stack = []
    server = serve(site)
    cls.address = server.__enter__()
    cls.stack.append(server)
    opened = browser()
    cls.driver = opened.__enter__()
    cls.stack.append(opened)


def stop_page_test(cls):
    for context in reversed(cls.stack):
        context.__exit__(None, None, None)


def act_until(act, condition, tries, patience):
    """Acts (a key press, a tap) until condition holds within patience
    seconds of one, at most tries times; whether it came to hold."""
    for _ in range(tries):
        act()
        deadline = time.monotonic() + patience
        while time.monotonic() < deadline:
            if condition():
                return True
            time.sleep(0.05)
    return False


class PageKeys:
    """Keys pressed on the page and the game's text memory read back, for a
    test whose self.driver shows the page."""

    def memory(self):
        return text_memory(self.driver) or [''] * 25

    def press(self, *keys):
        chain = ActionChains(self.driver)
        for key in keys:
            chain.send_keys(key)
        chain.perform()

    def press_until(self, key, what, condition, tries=10, patience=0.8):
        """Presses key until condition holds within patience seconds of a
        press: the game drops the F keys while a beep still sounds."""
        if not act_until(lambda: self.press(key), condition, tries, patience):
            raise AssertionError('no ' + what + ' after %d presses' % tries)
