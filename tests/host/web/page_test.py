#!/usr/bin/python3
"""The web page in a real browser: the title screen's pixels, real key events
through the title and the greeting to the main screen, a fill, the
instructions (F5, no reload), a letter switched off in F4 that stays off
after a reload, the end of a run, the speaker's tones, the page's options,
the full screen and the scale, and a console without errors.

    page_test.py SITE_FOLDER"""

import base64
import os
import subprocess
import tempfile
import sys
import time
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page_driver  # noqa: E402
from page_driver import PALETTE, wait_until  # noqa: E402

SITE = None
BLUE, GREEN, CYAN, MAGENTA, YELLOW, WHITE, BLACK = (PALETTE[1], PALETTE[2], PALETTE[3], PALETTE[5], PALETTE[14],
                                                     PALETTE[15], PALETTE[0])


class PageTest(page_driver.PageKeys, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        page_driver.start_page_test(cls, SITE)
        cls.reader = page_driver.CanvasReader(cls.driver)
        # Every value the page sets on an audio parameter (frequencies and
        # levels), to see the speaker's tones.
        cls.driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {'source': '''
          window.audioValues = [];
          const set = AudioParam.prototype.setValueAtTime;
          AudioParam.prototype.setValueAtTime = function (value, time) {
            window.audioValues.push(value);
            return set.call(this, value, time);
          };'''})

    @classmethod
    def tearDownClass(cls):
        page_driver.stop_page_test(cls)

    # ---- helpers ------------------------------------------------------------

    def screen(self, rows=range(1, 26)):
        return self.reader.read(rows)

    def press_with(self, modifier, key):
        ActionChains(self.driver).key_down(modifier).send_keys(key).key_up(modifier).perform()

    def wait_for_text(self, what, row, text, timeout=10.0):
        try:
            return wait_until(what, lambda: text in self.screen([row]).text(row), timeout)
        except AssertionError:
            screen = self.screen()
            raise AssertionError('timed out waiting for %s; the screen:\n%s' %
                                 (what, '\n'.join(screen.text(r) for r in range(1, 26)))) from None

    def showing(self, row, text):
        return lambda: text in self.screen([row]).text(row)

    def assert_cell(self, screen, row, column, char, fg, bg):
        self.assertEqual(screen.cells[row, column], (char, fg, bg), 'cell %d,%d' % (row, column))

    def assert_no_console_errors(self):
        self.assertEqual(page_driver.browser_errors(self.driver), [])

    def audio_values(self):
        return self.driver.execute_script('return window.audioValues')

    def open_page(self, query=''):
        self.driver.get(self.address + query)
        # Every key-down as the page left it: whether the browser was kept
        # from acting on it.
        self.driver.execute_script('''
          window.keysSeen = [];
          window.pageMark = 'still the same page';
          document.addEventListener('keydown', (e) => window.keysSeen.push([e.key, e.defaultPrevented]));''')

    def pass_title_and_greeting(self):
        """From a fresh page to the main screen by Space, Space."""
        self.wait_for_text('the title screen prompt', 6, 'PRESS SPACE BAR TO BEGIN')
        # The prompt shows while its beep plays; the keys are flushed after
        # it, so Space goes again until the greeting is there.
        wait_until('the greeting',
                   lambda: self.press(' ') or 'QUORBLIX - the name maker' in self.screen([24]).text(24), 10.0, 0.2)
        greeting = self.screen(range(1, 23))
        # The greeting pauses a second before it twinkles and takes keys.
        wait_until('the twinkling', lambda: self.screen(range(1, 23)).cells != greeting.cells, 5.0)
        self.press(' ')
        self.wait_for_text('the main screen', 3, 'F4 = Configure')
        return greeting

    def blink_phases(self, row, column, timeout=20.0):
        """The cell's looks in both blink phases: those of the last three
        stretches of one look, once it has changed three times (a screen
        still being drawn may show another look first), as seen while
        polling; all it showed when the time is up."""
        stretches = []
        deadline = time.monotonic() + timeout
        while len(stretches) < 4 and time.monotonic() < deadline:
            look = self.screen([row]).cells[row, column]
            if not stretches or stretches[-1] != look:
                stretches.append(look)
            time.sleep(0.03)
        return set(stretches[-3:]) if len(stretches) >= 4 else set(stretches)

    # ---- the test -----------------------------------------------------------

    def test_a_whole_visit(self):
        self.open_page()
        self.wait_for_text('the title screen', 1, 'QUORBLIX - the name maker')
        title = self.screen()
        self.assert_cell(title, 1, 1, 'Q', YELLOW, BLUE)
        self.assertEqual(self.driver.execute_script('return document.body.style.background'), 'rgb(0, 0, 170)')
        # The title screen beeps before any key: too early for a page's sound.
        self.assertEqual(self.audio_values(), [])

        greeting = self.pass_title_and_greeting()
        # A light shade of the greeting's sky, blue on black (unless it
        # twinkled already: then another of the palette's colours).
        shade = greeting.cells[1, 30]
        self.assertEqual(shade[0], '░')
        self.assertEqual(shade[2], BLACK)
        self.assertIn(shade[1], PALETTE)

        main = self.screen()
        self.assert_cell(main, 1, 1, '┌', YELLOW, MAGENTA)  # the ninth column continues the line
        self.assert_cell(main, 1, 80, '┐', YELLOW, MAGENTA)
        self.assertEqual(main.text(10).strip('│ '), '', 'the name area starts empty')

        # Right picks the second pattern, Enter fills the name area.
        self.press(Keys.ARROW_RIGHT, Keys.ENTER)
        filled = wait_until('names in the name area', lambda: self.names_shown(), 10.0)
        self.assertGreater(filled, 40)

        # F5: the instructions, and the page stays where it is.
        self.press_until(Keys.F5, 'instructions', lambda: self.screen().find('INSTRUCTIONS'))
        wait_until("the instructions' beep of 2000 Hz", lambda: 2000 in self.audio_values(), 5.0)
        shown = self.screen()
        self.assertTrue(shown.find(self.first_plain_instructions_line()))
        self.assertEqual(self.driver.execute_script('return window.pageMark'), 'still the same page')
        self.assertIn(['F5', True], self.driver.execute_script('return window.keysSeen'))
        self.press(Keys.ESCAPE)
        wait_until('the main screen again', lambda: 'Pick a pattern' in self.screen([4]).text(4), 5.0)

        # F4: the consonant b blinks under the cursor, white on blue, hidden
        # in the other phase.
        self.press_until(Keys.F4, 'configure screen', self.showing(5, 'consonants:'))
        self.assertEqual(self.blink_phases(6, 1), {('b', WHITE, BLUE), (' ', None, BLUE)})
        # Space switches b off, Esc writes the settings.
        self.press(' ', Keys.ESCAPE)
        self.wait_for_text('the main screen after F4', 3, 'F4 = Configure')
        stored = wait_until('the settings in local storage',
                            lambda: self.driver.execute_script("return localStorage.getItem('quorblix.cnf')"))
        self.assertEqual(len(base64.b64decode(stored)), 258)
        keys_seen = self.driver.execute_script('return window.keysSeen')
        self.assertTrue(all(prevented for key, prevented in keys_seen), keys_seen)
        self.assert_no_console_errors()

        # After a reload b is still off: cyan on black once the cursor has
        # moved on, beside c and d in use (white on black).
        self.open_page()
        self.pass_title_and_greeting()
        self.press_until(Keys.F4, 'configure screen after the reload', self.showing(5, 'consonants:'))
        self.press(Keys.ARROW_RIGHT)
        wait_until('the cursor on c', lambda: self.screen([6]).cells[6, 1] == ('b', CYAN, BLACK))
        self.assert_cell(self.screen([6]), 6, 5, 'd', WHITE, BLACK)
        self.press(Keys.ESCAPE)
        self.wait_for_text('the main screen', 3, 'F4 = Configure')

        # Ctrl+letter stays with the page too.
        self.press_with(Keys.CONTROL, 'p')
        self.assertIn(['p', True], self.driver.execute_script('return window.keysSeen'))

        # F7 and Y quit: the closing screen, a key, then the page says the
        # run has ended; the next key starts a new one.
        # The question blinks: patience covers both phases.
        self.press_until(Keys.F7, 'quit question', lambda: self.screen().find('QUIT?'))
        self.press('y')
        notice = self.driver.find_element('id', 'notice')
        wait_until('the end of the run', lambda: self.press(' ') or time.sleep(0.3) or notice.is_displayed(), 20.0)
        self.assertIn('run has ended', notice.text)
        time.sleep(0.3)
        self.assertTrue(notice.is_displayed())
        self.press(' ')
        self.wait_for_text('a new run', 1, 'QUORBLIX - the name maker')
        self.assertFalse(notice.is_displayed())
        self.assert_no_console_errors()

    def test_page_options_are_the_command_line_letters(self):
        # ?m: monochrome, light grey on black; ?mc: colour wins, as C does.
        for query, colours in (('?m', (PALETTE[7], BLACK)), ('?mc', (YELLOW, BLUE)), ('?x=m', (YELLOW, BLUE))):
            self.driver.get(self.address + query)
            self.wait_for_text('the title screen of ' + query, 1, 'QUORBLIX - the name maker')
            self.assertEqual(self.screen([1]).cells[1, 1], ('Q',) + colours, query)
        # ?s: silent, so the instructions open without their beep.
        self.open_page('?s')
        self.pass_title_and_greeting()
        self.press_until(Keys.F5, 'instructions', lambda: self.screen().find('INSTRUCTIONS'))
        time.sleep(0.3)
        self.assertNotIn(2000, self.audio_values())
        self.press(Keys.ESCAPE)
        # ?sc: both letters in one word, silent too; the page the beep
        # comes before shows first.
        self.open_page('?sc')
        self.pass_title_and_greeting()
        self.press_until(Keys.F5, 'instructions', lambda: self.screen().find('INSTRUCTIONS'))
        wait_until('the first page', lambda: self.screen().find(self.first_plain_instructions_line()), 10.0)
        self.assertNotIn(2000, self.audio_values())
        self.press(Keys.ESCAPE)
        self.assert_no_console_errors()

    def test_a_tone_longer_than_the_idle_delay_sounds_to_its_end(self):
        # Silent (?s), so the title screen's own click, late on a busy
        # machine, cannot cut the test's tone short.
        self.driver.get(self.address + '?s')
        self.wait_for_text('the title screen', 1, 'QUORBLIX - the name maker')
        # Every time the page lets the audio output go.
        self.driver.execute_script('''
          window.suspends = [];
          const suspend = AudioContext.prototype.suspend;
          AudioContext.prototype.suspend = function () {
            window.suspends.push(performance.now());
            return suspend.call(this);
          };''')
        self.press(Keys.SHIFT)  # the gesture that lets the page make sound
        suspends = lambda: self.driver.execute_script('return window.suspends')  # noqa: E731
        wait_until('the audio let go after a second of silence', suspends, 20.0)
        # The speaker as the program calls it: 440 Hz for 2.5 seconds.
        start = self.driver.execute_script('Module.page.tone(440, 2500); return performance.now();')
        later = wait_until('the audio let go after the tone',
                           lambda: [at for at in suspends() if at > start], 30.0)
        self.assertGreaterEqual(later[0] - start, 2500, 'the tone was cut short')
        self.assertIn(440, self.audio_values())

    def test_the_canvas_scales_by_whole_numbers_and_centres(self):
        self.driver.get(self.address)
        self.wait_for_text('the title screen', 1, 'QUORBLIX - the name maker')
        scales = []
        for width, height in ((1000, 700), (1600, 1000), (2400, 1400)):
            self.driver.set_window_size(width, height)
            time.sleep(0.2)
            left, top, shown_width, shown_height, inner_width, inner_height, ratio = self.driver.execute_script(
                "const box = document.getElementById('screen').getBoundingClientRect();"
                "return [box.left, box.top, box.width, box.height, innerWidth, innerHeight, devicePixelRatio];")
            scale = max(1, int(min(inner_width * ratio / 720, inner_height * ratio / 400)))
            self.assertAlmostEqual(shown_width * ratio, 720 * scale, delta=0.01)
            self.assertAlmostEqual(shown_height * ratio, 400 * scale, delta=0.01)
            self.assertAlmostEqual(left, (inner_width - shown_width) / 2, delta=1)
            self.assertAlmostEqual(top, (inner_height - shown_height) / 2, delta=1)
            scales.append(scale)
        self.assertEqual(scales, [1, 2, 3])
        self.driver.set_window_size(1000, 700)

    def test_f11_and_the_button_switch_the_full_screen(self):
        self.driver.get(self.address)
        self.wait_for_text('the title screen', 1, 'QUORBLIX - the name maker')
        full = lambda: self.driver.execute_script('return document.fullscreenElement !== null')  # noqa: E731
        self.press(Keys.F11)
        wait_until('the full screen', full, 5.0)
        self.press(Keys.F11)
        wait_until('the window again', lambda: not full(), 5.0)
        self.driver.find_element('id', 'full').click()
        wait_until('the full screen by the button', full, 5.0)
        self.press(Keys.F11)
        wait_until('the window after the button', lambda: not full(), 5.0)
        self.assert_no_console_errors()

    def test_a_seed_fills_the_names_the_terminal_fills_with_it(self):
        # The terminal's fill with --seed 7 is the names --names writes
        # from seed 7 (tests/e2e/pty_seed.py): the page must show the same.
        native = os.environ.get('QUORBLIX_NATIVE')
        if not native:
            self.skipTest('QUORBLIX_NATIVE (the native quorblix) is not set')
        with tempfile.TemporaryDirectory() as directory:
            names = subprocess.run([native, '--names', '--seed', '7'], cwd=directory, check=True, capture_output=True,
                                   env={'PATH': '/usr/bin:/bin', 'LANG': 'C.UTF-8'}).stdout.decode().split('\n')
        expected = [' '.join(names[13 * row:13 * row + 13]) for row in range(16)]
        # The default letters, whatever another test left in the page's storage.
        self.driver.get(self.address)
        self.driver.execute_script('localStorage.clear()')
        # Twice: the same names again.
        for run in range(2):
            self.open_page('?seed=7&s')
            self.pass_title_and_greeting()
            self.press(Keys.ENTER)
            wait_until('the fill', lambda: self.names_shown() == 13 * 5 * 16, 10.0)
            rows = [row[1:79].rstrip() for row in self.memory()[8:24]]
            self.assertEqual(rows, expected, 'run %d' % (run + 1))

    def test_a_refused_seed_is_said_as_the_terminal_says_it(self):
        # The terminal refuses these with one line on standard error and
        # status 2, and does not start: the page says the same line, on the
        # console and in its notice, and shows no screen.
        native = os.environ.get('QUORBLIX_NATIVE')
        if not native:
            self.skipTest('QUORBLIX_NATIVE (the native quorblix) is not set')
        for value in ('abc', '9007199254740993', '-1', ''):
            refused = subprocess.run([native, '--seed', value], capture_output=True, stdin=subprocess.DEVNULL,
                                     env={'PATH': '/usr/bin:/bin', 'LANG': 'C.UTF-8'})
            self.assertEqual(refused.returncode, 2, value)
            message = refused.stderr.decode().rstrip('\n')
            self.open_page('?seed=' + value)
            notice = self.driver.find_element('id', 'notice')
            wait_until('the refusal of %r' % value, notice.is_displayed, 10.0)
            self.assertEqual(notice.text, message)
            errors = [entry['message'] for entry in page_driver.browser_errors(self.driver)]
            self.assertTrue(any(message in error for error in errors), (message, errors))
            self.assertNotIn('QUORBLIX', self.screen([1]).text(1))

    def end_the_run_and_start_another(self):
        """F7 and Y, the closing screen, a key: the notice; a key: a new run."""
        self.press_until(Keys.F7, 'quit question', lambda: self.screen().find('QUIT?'))
        self.press('y')
        notice = self.driver.find_element('id', 'notice')
        wait_until('the end of the run', lambda: self.press(' ') or time.sleep(0.3) or notice.is_displayed(), 20.0)
        self.assertIn('run has ended', notice.text)
        self.press(' ')
        self.wait_for_text('a new run', 1, 'QUORBLIX - the name maker')
        self.assertFalse(notice.is_displayed())

    def test_runs_in_a_row_keep_the_settings(self):
        self.driver.get(self.address)
        self.driver.execute_script('localStorage.clear()')
        self.open_page('?s')
        self.pass_title_and_greeting()
        # b switched off in F4, written when F4 closes.
        self.press_until(Keys.F4, 'configure screen', self.showing(5, 'consonants:'))
        self.press(' ', Keys.ESCAPE)
        self.wait_for_text('the main screen after F4', 3, 'F4 = Configure')
        for run in (2, 3):
            self.end_the_run_and_start_another()
            self.pass_title_and_greeting()
            # b still off: cyan on black once the cursor has moved on.
            self.press_until(Keys.F4, 'configure screen in run %d' % run, self.showing(5, 'consonants:'))
            self.press(Keys.ARROW_RIGHT)
            wait_until('the cursor on c in run %d' % run,
                       lambda: self.screen([6]).cells[6, 1] == ('b', CYAN, BLACK))
            self.press(Keys.ESCAPE)
            self.wait_for_text('the main screen in run %d' % run, 3, 'F4 = Configure')
            # A fill of the run's own.
            self.press(Keys.ENTER)
            wait_until('names in run %d' % run, lambda: self.names_shown(), 10.0)
        self.assert_no_console_errors()

    def names_shown(self):
        """How many cells of the name area hold letters, when all that it
        holds are letters; 0 while it is still being filled or empty."""
        screen = self.screen(range(9, 25))
        letters = 0
        for row in range(9, 25):
            for column in range(2, 80):
                char = screen.char(row, column)
                if char is None:
                    return 0
                if char.isalpha():
                    letters += 1
        return letters

    @staticmethod
    def first_plain_instructions_line():
        with open(os.path.join(SITE, 'quorblix.doc'), 'rb') as doc:
            for line in doc.read().split(b'\r\n'):
                text = line.strip()
                if text and all(0x20 <= b < 0x7F for b in text):
                    return text.decode('ascii')
        raise AssertionError('quorblix.doc has no plain line')


if __name__ == '__main__':
    if len(sys.argv) != 2:
        sys.exit('usage: page_test.py SITE_FOLDER')
    SITE = sys.argv.pop(1)
    unittest.main(verbosity=2)
