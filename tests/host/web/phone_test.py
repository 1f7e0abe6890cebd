#!/usr/bin/python3
"""The web page on a phone: headless Chromium emulating one (390 by 844 CSS
pixels upright and 844 by 390 sideways, 3 device pixels each, touch), played
by taps alone: the title, the greeting, a pattern tapped, fills by the
on-screen Enter, the Custom entry typed through the system keyboard's input,
F4, F5, F9, F10, F7 and y, the closing screen, a new run. The screen fits
the viewport by the density rules, its cells read back from the screenshot
as the Unifont glyphs at the chosen scale, and the page never scrolls or
zooms. Then prefers-reduced-motion: steady blink, a still ship.

    phone_test.py SITE_FOLDER"""

import base64
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page_driver  # noqa: E402
from page_driver import PALETTE, wait_until  # noqa: E402

SITE = None
BLUE, CYAN, MAGENTA, LIGHT_GREY, YELLOW, WHITE, BLACK = (PALETTE[1], PALETTE[3], PALETTE[5], PALETTE[7], PALETTE[14],
                                                         PALETTE[15], PALETTE[0])
RATIO = 3
UPRIGHT, SIDEWAYS = (390, 844), (844, 390)
KEY_LABELS = ['Esc', 'F4', 'F5', 'F7', 'F9', 'F10', 'Left arrow', 'Up arrow', 'Down arrow', 'Right arrow', 'Enter',
              'Space', 'Backspace', 'System keyboard']

# Reads the cells of a screenshot (a PNG as a data address) where the canvas
# shows them: for each font pixel, the device pixel at its centre at the
# scale the canvas is drawn at. Returns the same "colours|indexes" entries as
# the canvas reader's script.
SCREENSHOT_SCRIPT = '''
  const [address, ratio, done] = arguments;
  const image = new Image();
  image.onload = () => {
    const paper = document.createElement('canvas');
    paper.width = image.width;
    paper.height = image.height;
    const context = paper.getContext('2d');
    context.drawImage(image, 0, 0);
    const data = context.getImageData(0, 0, image.width, image.height).data;
    const box = document.getElementById('screen').getBoundingClientRect();
    const left = box.left * ratio, top = box.top * ratio;
    const across = box.width * ratio / 720, down = box.height * ratio / 400;
    const out = [];
    for (let row = 0; row < 25; ++row) {
      for (let column = 0; column < 80; ++column) {
        const colours = [];
        let indexes = '';
        for (let y = 0; y < 16; ++y) {
          for (let x = 0; x < 9; ++x) {
            const px = Math.floor(left + (column * 9 + x + 0.5) * across);
            const py = Math.floor(top + (row * 16 + y + 0.5) * down);
            const at = (py * image.width + px) * 4;
            const rgb = (data[at] << 16) | (data[at + 1] << 8) | data[at + 2];
            let index = colours.indexOf(rgb);
            if (index < 0) { index = colours.length; colours.push(rgb); }
            indexes += String.fromCharCode(48 + index);
          }
        }
        out.push(colours.join(',') + '|' + indexes);
      }
    }
    done(out);
  };
  image.onerror = () => done(null);
  image.src = address;'''


# The points, of those given, under which no element up to the page's root
# stops the browser's panning and zooming (touch-action is not inherited).
FREE_TO_PAN_SCRIPT = '''
  return arguments[0].filter(([x, y]) => {
    for (let e = document.elementFromPoint(x, y); e !== null; e = e.parentElement) {
      if (getComputedStyle(e).touchAction === 'none') return false;
    }
    return true;
  });'''


class PhoneTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        page_driver.start_page_test(cls, SITE)
        cls.driver.set_script_timeout(30)
        cls.reader = page_driver.CanvasReader(cls.driver)
        cls.driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': True, 'maxTouchPoints': 5})
        # Every value the page sets on an audio parameter, and the audio
        # contexts it makes, to see that sound starts with a tap.
        cls.driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {'source': '''
          window.audioValues = [];
          window.audioContexts = [];
          window.audioStates = [];
          const set = AudioParam.prototype.setValueAtTime;
          AudioParam.prototype.setValueAtTime = function (value, time) {
            window.audioValues.push(value);
            return set.call(this, value, time);
          };
          const Original = window.AudioContext;
          window.AudioContext = function (...args) {
            const made = new Original(...args);
            window.audioContexts.push(made);
            window.audioStates.push(made.state);
            made.addEventListener('statechange', () => window.audioStates.push(made.state));
            return made;
          };'''})

    @classmethod
    def tearDownClass(cls):
        page_driver.stop_page_test(cls)

    def setUp(self):
        self.driver.execute_cdp_cmd('Emulation.setEmulatedMedia', {'features': []})

    # ---- the phone ----------------------------------------------------------

    def hold(self, size):
        width, height = size
        self.driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
            'width': width, 'height': height, 'deviceScaleFactor': RATIO, 'mobile': True,
            'screenOrientation': {'type': 'portraitPrimary' if height > width else 'landscapePrimary',
                                  'angle': 0 if height > width else 90}})

    def finger(self, kind, *points):
        """A touch event: touchStart, touchMove or touchEnd at the points."""
        self.driver.execute_cdp_cmd('Input.dispatchTouchEvent', {
            'type': kind, 'touchPoints': [{'x': x, 'y': y} for x, y in points]})

    def touch(self, x, y):
        """A tap: a finger down and up at one point of the viewport."""
        self.finger('touchStart', (x, y))
        self.finger('touchEnd')

    def cell_point(self, row, column):
        box = self.canvas_box()
        return box['left'] + (column - 0.5) * box['width'] / 80, box['top'] + (row - 0.5) * box['height'] / 25

    def long_press_and_drag(self, row, column):
        """A finger held still for a second, then one that moves away: a
        selection's gestures, no taps."""
        x, y = self.cell_point(row, column)
        self.finger('touchStart', (x, y))
        time.sleep(1.0)
        self.finger('touchEnd')
        self.finger('touchStart', (x, y))
        self.finger('touchMove', (x + 40, y + 10))
        self.finger('touchEnd')

    def canvas_box(self):
        return self.driver.execute_script(
            "const b = document.getElementById('screen').getBoundingClientRect();"
            "return {left: b.left, top: b.top, width: b.width, height: b.height};")

    def tap_cell(self, row, column):
        self.touch(*self.cell_point(row, column))

    def key_box(self, label):
        return self.driver.execute_script(
            "const b = document.querySelector('#keys button[aria-label=\"' + arguments[0] + '\"]');"
            "if (!b) return null; const r = b.getBoundingClientRect();"
            "return {left: r.left, top: r.top, width: r.width, height: r.height};", label)

    def tap_key(self, label):
        box = self.key_box(label)
        self.assertIsNotNone(box, label)
        self.touch(box['left'] + box['width'] / 2, box['top'] + box['height'] / 2)

    def tap_key_until(self, label, what, condition, tries=10, patience=0.8):
        """Taps the key until condition holds within patience seconds of a
        tap: the game drops the F keys while a beep still sounds."""
        if not page_driver.act_until(lambda: self.tap_key(label), condition, tries, patience):
            raise AssertionError('no %s after %d taps of %s' % (what, tries, label))

    def type_on_system_keyboard(self, text):
        """Text as a phone's keyboard puts it into the focused input."""
        self.driver.execute_cdp_cmd('Input.insertText', {'text': text})

    def backspace_on_system_keyboard(self):
        """A phone keyboard's Backspace: a key event that names no key, and
        the input's own deletion."""
        for kind in ('rawKeyDown', 'keyUp'):
            self.driver.execute_cdp_cmd('Input.dispatchKeyEvent', {
                'type': kind, 'key': 'Unidentified', 'windowsVirtualKeyCode': 8, 'nativeVirtualKeyCode': 8})

    # ---- reading the screen -------------------------------------------------

    def screen(self, rows=range(1, 26)):
        return self.reader.read(rows)

    def text(self, row):
        return self.screen([row]).text(row)

    def showing(self, row, text):
        return lambda: text in self.text(row)

    def wait_for_text(self, what, row, text, timeout=10.0):
        try:
            return wait_until(what, self.showing(row, text), timeout)
        except AssertionError:
            screen = self.screen()
            raise AssertionError('timed out waiting for %s; the screen:\n%s' %
                                 (what, '\n'.join(screen.text(r) for r in range(1, 26)))) from None

    def screenshot_cells(self):
        shot = self.driver.execute_cdp_cmd('Page.captureScreenshot', {'format': 'png'})['data']
        raw = self.driver.execute_async_script(SCREENSHOT_SCRIPT, 'data:image/png;base64,' + shot, RATIO)
        self.assertIsNotNone(raw, 'the screenshot did not load')
        cells = {}
        for k, entry in enumerate(raw):
            colour_text, indexes = entry.split('|')
            cells[k // 80 + 1, k % 80 + 1] = self.reader.decode([int(c) for c in colour_text.split(',')], indexes)
        return page_driver.Screen(cells)

    def names_shown(self):
        """Letters in the name area, once all it holds are letters and
        blanks; 0 while it is being filled or empty."""
        screen = self.screen(range(9, 25))
        letters = 0
        for row in range(9, 25):
            for column in range(2, 80):
                char = screen.char(row, column)
                if char is None:
                    return 0
                letters += char.isalpha()
        return letters

    # ---- the checks ---------------------------------------------------------

    def assert_fits(self, size):
        width, height = size
        layout = self.driver.execute_script('''
          const box = document.getElementById('screen').getBoundingClientRect();
          const keys = [...document.querySelectorAll('#keys button')].map((b) => {
            const r = b.getBoundingClientRect();
            return {label: b.getAttribute('aria-label'), left: r.left, top: r.top, right: r.right, bottom: r.bottom};
          });
          const hint = document.getElementById('hint').getBoundingClientRect();
          const typing = document.getElementById('typing').getBoundingClientRect();
          return {box: {left: box.left, top: box.top, right: box.right, bottom: box.bottom, width: box.width,
                        height: box.height},
                  keys, hint: {top: hint.top, height: hint.height},
                  typingOff: typing.right <= 0 || typing.left >= innerWidth || typing.bottom <= 0 ||
                             typing.top >= innerHeight,
                  inner: [innerWidth, innerHeight], scroll: [document.documentElement.scrollWidth,
                  document.documentElement.scrollHeight, scrollX, scrollY], zoom: visualViewport.scale};''')
        box = layout['box']
        self.assertEqual(layout['inner'], [width, height])
        self.assertGreaterEqual(box['left'], 0)
        self.assertGreaterEqual(box['top'], 0)
        self.assertLessEqual(box['right'], width)
        self.assertLessEqual(box['bottom'], height)
        # Nearest neighbour at the scale: 720 by 400 font pixels, each of the
        # same number of device pixels or one more.
        scale = box['width'] * RATIO / 720
        self.assertAlmostEqual(box['height'] * RATIO / 400, scale, delta=0.01)
        # No whole scale fills 80% of the binding side here, so the screen
        # takes the largest that fits and fills nearly all of it.
        binding = min(width / box['width'], height / box['height'])
        self.assertGreater(1 / binding, 0.8)
        self.assertNotEqual(scale, int(scale))
        # Every key of the bar, outside the screen, big enough for a finger.
        self.assertEqual(sorted(k['label'] for k in layout['keys']), sorted(KEY_LABELS + ['Full screen']))
        for key in layout['keys']:
            self.assertGreaterEqual(key['right'] - key['left'], 44, key)
            self.assertGreaterEqual(key['bottom'] - key['top'], 44, key)
            self.assertLessEqual(key['right'], width, key)
            self.assertLessEqual(key['bottom'], height, key)
            apart = (key['right'] <= box['left'] or key['left'] >= box['right'] or key['bottom'] <= box['top'] or
                     key['top'] >= box['bottom'])
            self.assertTrue(apart, key)
        # Upright, the hint stands under the screen; sideways it is gone.
        if height > width:
            self.assertGreater(layout['hint']['height'], 0)
            self.assertAlmostEqual(layout['hint']['top'], box['bottom'], delta=1)
        else:
            self.assertEqual(layout['hint']['height'], 0)
        self.assertTrue(layout['typingOff'], 'the system keyboard\'s input is on the page')
        self.assertEqual(layout['scroll'], [width, height, 0, 0])
        self.assertEqual(layout['zoom'], 1)

    def assert_screenshot_matches(self):
        """The screen as the phone shows it, cell by cell, against the
        canvas's own pixels (the clock, which ticks, left out)."""
        shown = self.screenshot_cells()
        drawn = self.screen()
        for row in range(1, 26):
            for column in range(1, 81):
                if row == 2 and 70 <= column <= 79:
                    continue
                self.assertIsNotNone(shown.char(row, column), 'cell %d,%d unreadable' % (row, column))
                self.assertEqual(shown.cells[row, column], drawn.cells[row, column], 'cell %d,%d' % (row, column))
        self.assertIn('F4 = Configure', shown.text(3))

    def assert_gestures_move_nothing(self):
        """A swipe and a pinch on the screen neither scroll nor zoom, and
        the browser may pan or zoom nothing under the screen or a key (a
        phone's browser reads that from touch-action; headless Chromium
        zooms under no synthetic pinch)."""
        box = self.canvas_box()
        x, y = box['left'] + box['width'] / 2, box['top'] + box['height'] / 2
        self.driver.execute_cdp_cmd('Input.synthesizeScrollGesture', {
            'x': x, 'y': y, 'yDistance': -300, 'xDistance': -100, 'gestureSourceType': 'touch'})
        self.driver.execute_cdp_cmd('Input.synthesizePinchGesture', {
            'x': x, 'y': y, 'scaleFactor': 2.0, 'gestureSourceType': 'touch'})
        self.assertEqual(self.driver.execute_script('return [scrollX, scrollY, visualViewport.scale]'), [0, 0, 1])
        points = [(x, y)] + [(k['left'] + k['width'] / 2, k['top'] + k['height'] / 2)
                             for k in map(self.key_box, KEY_LABELS)]
        self.assertEqual(self.driver.execute_script(FREE_TO_PAN_SCRIPT, points), [],
                         'points where the browser may pan or zoom')

    # ---- the run ------------------------------------------------------------

    def open_fresh_page(self):
        """The page with no settings stored by an earlier visit."""
        self.driver.get(self.address)
        self.driver.execute_script('localStorage.clear()')
        self.driver.get(self.address)

    def play_a_whole_run_by_taps(self, size):
        self.hold(size)
        self.open_fresh_page()
        self.assertTrue(self.driver.execute_script("return matchMedia('(pointer: coarse)').matches"))
        self.wait_for_text('the title screen prompt', 6, 'PRESS SPACE BAR TO BEGIN')
        page_driver.wait_for_text_layer(self.driver, 'on the title screen')
        self.assertEqual(self.driver.execute_script('return audioContexts.length'), 0)
        # A tap anywhere is the key the title screen waits for (again and
        # again: taps in its beep are dropped as keys are).
        wait_until('the greeting', lambda: self.tap_cell(15, 40) or time.sleep(0.2) or
                   'QUORBLIX - the name maker' in self.text(24), 10.0, 0.05)
        # The first tap started the sound, as browsers allow after a gesture.
        self.assertEqual(self.driver.execute_script('return audioContexts.length'), 1)
        wait_until('the sound running', lambda: 'running' in self.driver.execute_script('return audioStates'), 5.0)
        greeting = self.screen(range(1, 23))
        wait_until('the twinkling', lambda: self.screen(range(1, 23)).cells != greeting.cells, 5.0)
        self.tap_cell(3, 70)
        self.wait_for_text('the main screen', 3, 'F4 = Configure')
        page_driver.wait_for_text_layer(self.driver, 'on the main screen')
        self.assert_fits(size)
        self.assert_screenshot_matches()
        self.assert_gestures_move_nothing()

        # A long press or a drag on the fourth pattern leaves the highlight on
        # the first; a tap moves it there; one in the name area does nothing.
        self.long_press_and_drag(5, 22)
        time.sleep(0.3)
        self.assertEqual(self.screen([5]).colours(5, 3), (BLUE, LIGHT_GREY))
        self.tap_cell(5, 22)
        wait_until('the highlight on the fourth pattern', lambda: self.screen([5]).colours(5, 20) == (BLUE, LIGHT_GREY))
        self.assertEqual(self.screen([5]).colours(5, 3), (YELLOW, MAGENTA))
        self.tap_cell(15, 40)
        time.sleep(0.3)
        self.assertEqual(self.screen([5]).colours(5, 20), (BLUE, LIGHT_GREY))
        self.assertEqual(self.text(15).strip('│ '), '')
        self.tap_key('Enter')
        self.assertGreater(wait_until('names in the name area', self.names_shown, 10.0), 40)
        page_driver.wait_for_text_layer(self.driver, 'after a fill')

        # Custom: the system keyboard types into it, its Backspace takes a
        # character back, the Up key adds a consonant slot.
        self.tap_cell(5, 62)
        wait_until('the highlight on Custom', lambda: self.screen([5]).colours(5, 60) == (BLUE, LIGHT_GREY))
        self.tap_key('System keyboard')
        wait_until('the input in focus', lambda: self.driver.execute_script(
            "return document.activeElement.id === 'typing'"))
        self.type_on_system_keyboard('zo')
        self.wait_for_text('typed letters', 7, 'ZO')
        self.backspace_on_system_keyboard()
        wait_until('a letter taken back', lambda: self.text(7)[1:4] == 'Z  ')
        self.type_on_system_keyboard('x')
        self.tap_key('Up arrow')
        self.wait_for_text('the typed pattern', 7, 'ZXc')
        # A keyboard that sends real key events (a tablet's, or a phone's
        # that names its keys) types each character once.
        for kind in ('keyDown', 'keyUp'):
            self.driver.execute_cdp_cmd('Input.dispatchKeyEvent', {
                'type': kind, 'key': 'k', 'code': 'KeyK', 'text': 'k', 'windowsVirtualKeyCode': 75})
        self.wait_for_text('a key typed', 7, 'ZXcK')
        self.tap_key('Backspace')
        self.tap_key('Down arrow')
        self.wait_for_text('a vowel slot', 7, 'ZXcv')
        self.tap_key('Backspace')
        wait_until('the slot taken back', lambda: self.text(7)[1:6] == 'ZXc  ')
        self.tap_key('Left arrow')
        wait_until('the highlight one to the left', lambda: self.screen([5]).colours(5, 49) == (BLUE, LIGHT_GREY))
        self.tap_key('Right arrow')
        wait_until('the highlight on Custom again', lambda: self.screen([5]).colours(5, 60) == (BLUE, LIGHT_GREY))
        self.wait_for_text('the typed pattern again', 7, 'ZXc')
        self.tap_key('System keyboard')
        wait_until('the input let go', lambda: self.driver.execute_script(
            "return document.activeElement.id !== 'typing'"))
        self.tap_key('Enter')
        wait_until('names of the typed pattern', lambda: self.text(12)[1:5] == 'Zx' + self.text(12)[3] + ' ' and
                   self.text(12)[3].isalpha() and self.names_shown(), 10.0)
        page_driver.wait_for_text_layer(self.driver, 'after a fill of the typed pattern')

        # F4: Space switches b off; once the cursor has moved on, b shows
        # cyan on black.
        self.tap_key_until('F4', 'configure screen', self.showing(5, 'consonants:'))
        self.tap_key('Space')
        self.tap_key('Right arrow')
        wait_until('b switched off', lambda: self.screen([6]).cells[6, 1] == ('b', CYAN, BLACK))
        page_driver.wait_for_text_layer(self.driver, 'on the configure screen')
        self.tap_key('Esc')
        self.wait_for_text('the main screen after F4', 3, 'F4 = Configure')

        # F5 and its beep: sound started with the first tap.
        self.tap_key_until('F5', 'instructions', lambda: self.screen().find('INSTRUCTIONS'))
        page_driver.wait_for_text_layer(self.driver, 'on the instructions')
        wait_until("the instructions' beep", lambda: 2000 in self.driver.execute_script('return audioValues'), 5.0)
        self.assertEqual(self.driver.execute_script('return audioContexts.length'), 1)
        self.tap_key('Esc')
        self.wait_for_text('the main screen after F5', 4, 'Pick a pattern')

        # F9 and F10: a list over the whole screen, gone again by Esc.
        for key in ('F9', 'F10'):
            self.tap_key_until(key, 'word list', lambda: 'Pick a pattern' not in self.text(4))
            self.assertNotIn('F4 = Configure', self.text(3))
            page_driver.wait_for_text_layer(self.driver, 'on the word list of ' + key)
            self.tap_key('Esc')
            self.wait_for_text('the main screen after ' + key, 4, 'Pick a pattern')

        # F7 and y typed on the system keyboard quit; taps end the closing
        # screen and start a new run.
        self.tap_key_until('F7', 'quit question', lambda: self.screen().find('QUIT?'))
        page_driver.wait_for_text_layer(self.driver, 'on the quit question')
        self.tap_key('System keyboard')
        self.type_on_system_keyboard('y')
        self.wait_for_text('the closing screen', 23, 'Press a key to go back')
        page_driver.wait_for_text_layer(self.driver, 'on the closing screen')
        self.tap_key('System keyboard')
        notice = self.driver.find_element('id', 'notice')
        wait_until('the end of the run', lambda: self.tap_cell(12, 40) or time.sleep(0.3) or notice.is_displayed(),
                   20.0, 0.05)
        self.tap_cell(12, 40)
        self.wait_for_text('a new run', 1, 'QUORBLIX - the name maker')
        page_driver.wait_for_text_layer(self.driver, 'in a new run')
        self.assertFalse(notice.is_displayed())
        self.assertEqual(self.driver.execute_script('return [scrollX, scrollY]'), [0, 0])
        self.assertEqual(page_driver.browser_errors(self.driver), [])

    def test_the_screen_takes_the_scale_the_density_asks_for(self):
        # (viewport, device pixels to the CSS pixel, touch, the canvas's CSS
        # size): a dense phone at the largest scale that fits; a tablet at
        # the whole scale 2, which fills more than 80% of its side; a plain
        # display at a whole scale, and scaled down where 1 does not fit.
        cases = [((390, 844), 3, True, (382, 212)),
                 ((1024, 768), 2, True, (720, 400)),
                 ((1600, 1000), 1, False, (1440, 800)),
                 ((600, 400), 1, False, (600, 333))]
        for (width, height), ratio, touch, expected in cases:
            self.driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': touch, 'maxTouchPoints': 5})
            self.driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
                'width': width, 'height': height, 'deviceScaleFactor': ratio, 'mobile': touch})
            self.driver.get(self.address)
            box = self.canvas_box()
            self.assertEqual((box['width'], box['height']), expected, (width, height, ratio))
            scrolled = self.driver.execute_script('return [scrollX, scrollY, document.documentElement.scrollHeight]')
            self.assertEqual(scrolled, [0, 0, height])
        self.driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': True, 'maxTouchPoints': 5})

    def test_taps_alone_play_a_whole_run_upright(self):
        self.play_a_whole_run_by_taps(UPRIGHT)

    def test_taps_alone_play_a_whole_run_sideways(self):
        self.play_a_whole_run_by_taps(SIDEWAYS)

    def test_less_motion_holds_blink_and_the_ship_still(self):
        self.hold(SIDEWAYS)
        self.driver.execute_cdp_cmd('Emulation.setEmulatedMedia', {
            'features': [{'name': 'prefers-reduced-motion', 'value': 'reduce'}]})
        self.open_fresh_page()
        self.wait_for_text('the title screen prompt', 6, 'PRESS SPACE BAR TO BEGIN')
        wait_until('the greeting', lambda: self.tap_cell(15, 40) or time.sleep(0.2) or
                   'QUORBLIX - the name maker' in self.text(24), 10.0, 0.05)
        wait_until('the main screen', lambda: self.tap_cell(15, 40) or time.sleep(0.3) or
                   'F4 = Configure' in self.text(3), 10.0, 0.05)
        # The cursor's letter on F4 blinks elsewhere; here it stays shown.
        self.tap_key_until('F4', 'configure screen', self.showing(5, 'consonants:'))
        looks = set()
        for _ in range(40):
            looks.add(self.screen([6]).cells[6, 1])
            time.sleep(0.05)
        self.assertEqual(looks, {('b', WHITE, BLUE)})
        self.tap_key('Esc')
        self.wait_for_text('the main screen after F4', 3, 'F4 = Configure')
        # The ship on the closing screen: the same five cells and antenna
        # throughout, while the address box still changes.
        self.tap_key_until('F7', 'quit question', lambda: self.screen().find('QUIT?'))
        self.tap_key('System keyboard')
        self.type_on_system_keyboard('y')
        self.wait_for_text('the closing screen', 23, 'Press a key to go back')
        ships, boxes = set(), set()
        deadline = time.monotonic() + 3
        while time.monotonic() < deadline:
            screen = self.screen(range(10, 15))
            ships.add(tuple(screen.cells[row, column] for row in (11, 12, 13) for column in range(4, 10)))
            boxes.add(screen.cells[10, 26])
            time.sleep(0.05)
        self.assertEqual(len(ships), 1)
        self.assertGreater(len(boxes), 1)
        self.assertEqual(page_driver.browser_errors(self.driver), [])


if __name__ == '__main__':
    if len(sys.argv) != 2:
        sys.exit('usage: phone_test.py SITE_FOLDER')
    SITE = sys.argv.pop(1)
    unittest.main(verbosity=2)
