#!/usr/bin/python3
"""The page's text layer in a real browser: after every step of a run it
holds exactly the game's text memory, its cells lie on the canvas's cells at
every scale, a mouse drag over a row of names selects that row's text and
Ctrl+C copies it; the live region says the names after a fill, the letter
under the configure screen's cursor, the quit question and the word lists'
headings.

    text_layer_test.py SITE_FOLDER [TEST...]"""

import os
import sys
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page_driver  # noqa: E402
from page_driver import wait_until  # noqa: E402

SITE = None


class TextLayerTest(page_driver.PageKeys, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        page_driver.start_page_test(cls, SITE)

    @classmethod
    def tearDownClass(cls):
        page_driver.stop_page_test(cls)

    # ---- helpers ------------------------------------------------------------

    def showing(self, row, text):
        return lambda: text in self.memory()[row - 1]

    def said(self):
        return self.driver.execute_script("return document.getElementById('said').textContent")

    def wait_said(self, what, text):
        wait_until('the live region to say ' + what, lambda: self.said() == text, 10.0)

    def layer_matches(self, step):
        page_driver.wait_for_text_layer(self.driver, 'after ' + step)

    def to_main_screen(self):
        self.driver.get(self.address)
        wait_until('the title prompt', self.showing(6, 'PRESS SPACE BAR TO BEGIN'), 20.0)
        self.layer_matches('the title screen')
        wait_until('the greeting', lambda: self.press(' ') or 'QUORBLIX - the name maker' in self.memory()[23],
                   10.0, 0.2)
        self.layer_matches('the greeting')
        wait_until('the main screen', lambda: self.press(' ') or 'F4 = Configure' in self.memory()[2], 10.0, 0.3)
        self.layer_matches('the main screen')

    def cell_boxes(self, cells):
        return self.driver.execute_script('''
          const rows = document.getElementById('text').children;
          return arguments[0].map(([row, column]) => {
            const box = rows[row - 1].children[column - 1].getBoundingClientRect();
            return [box.left, box.top, box.width, box.height];
          });''', cells)

    def canvas_box(self):
        return self.driver.execute_script(
            "const box = document.getElementById('screen').getBoundingClientRect();"
            "return [box.left, box.top, box.width, box.height];")

    # ---- the tests ----------------------------------------------------------

    def test_the_layer_follows_a_run_and_the_live_region_says_what_changed(self):
        self.to_main_screen()
        # Right, Enter: a fill, and the names are said row by row.
        self.press(Keys.ARROW_RIGHT, Keys.ENTER)
        wait_until('a full name area', lambda: self.memory()[23][1:79].strip() != '', 10.0)
        self.layer_matches('a fill')
        names = '\n'.join(row[1:79].strip() for row in self.memory()[8:24] if row[1:79].strip())
        self.wait_said('the names', names)

        # The Custom entry, typed.
        self.press(Keys.ARROW_LEFT, Keys.ARROW_LEFT)
        self.press('zork')
        self.layer_matches('typing')

        # F4: the letter under the cursor and whether it is in use.
        self.press_until(Keys.F4, 'configure screen', self.showing(5, 'consonants:'))
        self.layer_matches('F4')
        self.wait_said('b in use', 'b in use')
        self.press(' ')
        self.wait_said('b switched off', 'b not in use')
        self.press(Keys.ARROW_RIGHT)
        self.wait_said('c', 'c in use')
        self.press(Keys.ARROW_LEFT, ' ')
        self.wait_said('b back in use', 'b in use')
        self.press(Keys.ESCAPE)
        wait_until('the main screen after F4', self.showing(3, 'F4 = Configure'), 5.0)
        self.layer_matches('leaving F4')

        # F5: the instructions.
        self.press_until(Keys.F5, 'instructions', lambda: any('INSTRUCTIONS' in row for row in self.memory()))
        self.layer_matches('F5')
        self.press(Keys.ESCAPE)
        wait_until('the main screen after F5', self.showing(4, 'Pick a pattern'), 5.0)

        # F9 and F10: the headings.
        for key, heading in ((Keys.F9, 'PLACE NAMES'), (Keys.F10, 'TITLES')):
            self.press_until(key, heading, self.showing(1, heading))
            self.layer_matches(heading)
            self.wait_said(heading, heading)
            self.press(Keys.ESCAPE)
            wait_until('the main screen after ' + heading, self.showing(3, 'F4 = Configure'), 5.0)
            self.layer_matches('closing ' + heading)

        # F7: the question, said; no keeps the game.
        self.press_until(Keys.F7, 'quit question', lambda: any('QUIT?' in row for row in self.memory()))
        self.layer_matches('F7')
        self.wait_said('the question', 'QUIT?')
        self.press('n')
        wait_until('the question gone', lambda: not any('QUIT?' in row for row in self.memory()), 5.0)
        self.layer_matches('answering no')

        # Esc and y: the closing screen.
        self.press(Keys.ESCAPE)
        wait_until('the question again', lambda: any('QUIT?' in row for row in self.memory()), 5.0)
        self.press('y')
        wait_until('the closing screen', lambda: 'F4 = Configure' not in self.memory()[2], 10.0)
        self.layer_matches('the closing screen')
        self.assertEqual(page_driver.browser_errors(self.driver), [])

    def test_a_drag_over_a_row_of_names_selects_its_text_and_ctrl_c_copies_it(self):
        self.to_main_screen()
        self.press(Keys.ENTER)
        wait_until('a full name area', lambda: self.memory()[23][1:79].strip() != '', 10.0)
        self.layer_matches('a fill')
        self.driver.execute_script('''
          window.copied = [];
          document.addEventListener('copy', () => window.copied.push(String(getSelection())));''')
        # From the left edge of row 10's second cell to the right edge of its
        # 79th: the name area's part of the row.
        left, top, width, height = self.canvas_box()
        cell_width, cell_height = width / 80, height / 25
        y = top + 9.5 * cell_height
        actions = ActionBuilder(self.driver)
        actions.pointer_action.move_to_location(int(left + 1 * cell_width + 1), int(y))
        actions.pointer_action.pointer_down()
        actions.pointer_action.move_to_location(int(left + 79 * cell_width - 1), int(y))
        actions.pointer_action.pointer_up()
        actions.perform()
        row = self.memory()[9]
        selected = self.driver.execute_script('return String(getSelection())')
        self.assertEqual(selected, row[1:79])
        self.assertRegex(selected.strip(), r'^[A-Z][a-z]+( +[A-Z][a-z]+)+$')
        # The browser's own copy: the game does not take Ctrl+C then.
        ActionChains(self.driver).key_down(Keys.CONTROL).send_keys('c').key_up(Keys.CONTROL).perform()
        wait_until('the copy', lambda: self.driver.execute_script('return window.copied.length'), 5.0)
        self.assertEqual(self.driver.execute_script('return window.copied'), [row[1:79]])

        # A whole row's node gives the row, the frame's lines included.
        whole = self.driver.execute_script('''
          const range = document.createRange();
          range.selectNodeContents(document.getElementById('text').children[11]);
          getSelection().removeAllRanges();
          getSelection().addRange(range);
          return String(getSelection());''')
        self.assertEqual(whole, self.memory()[11])

    def test_the_cells_lie_on_the_canvas_cells_at_every_scale(self):
        self.driver.get(self.address)
        wait_until('the title screen', self.showing(1, 'QUORBLIX'), 20.0)
        corners = [(1, 1), (1, 80), (13, 40), (25, 1), (25, 80)]

        def placed():
            left, top, width, height = self.canvas_box()
            boxes = self.cell_boxes(corners)
            return all(abs(box[0] - (left + (column - 1) * width / 80)) < 0.3 and
                       abs(box[1] - (top + (row - 1) * height / 25)) < 0.3 and
                       abs(box[2] - width / 80) < 0.3 and abs(box[3] - height / 25) < 0.3
                       for (row, column), box in zip(corners, boxes))
        for size in ((1000, 700), (1600, 1000), (2400, 1400), (700, 500)):
            self.driver.set_window_size(*size)
            wait_until('the layer on the canvas at %d by %d' % size, placed, 5.0)
        # Whatever lays the canvas out, at any size that fits: cells of
        # fractional size.
        self.driver.set_window_size(1400, 900)
        for width, height in ((801.3, 445.1), (1234.5, 686.25)):
            self.driver.execute_script(
                "const canvas = document.getElementById('screen');"
                "canvas.style.width = arguments[0] + 'px'; canvas.style.height = arguments[1] + 'px';",
                width, height)
            wait_until('the layer on a canvas of %g by %g' % (width, height), placed, 5.0)
        self.driver.set_window_size(1001, 700)
        wait_until('the layer on the canvas after a resize', placed, 5.0)
        # The layer shows nothing of its own: its text is transparent.
        colour = self.driver.execute_script(
            "return getComputedStyle(document.querySelector('#text span')).color")
        self.assertEqual(colour, 'rgba(0, 0, 0, 0)')


if __name__ == '__main__':
    if len(sys.argv) < 2:
        sys.exit('usage: text_layer_test.py SITE_FOLDER [TEST...]')
    SITE = sys.argv.pop(1)
    unittest.main(verbosity=2)
