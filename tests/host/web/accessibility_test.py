#!/usr/bin/python3
"""The page as assistive technology meets it, checked by axe-core (from the
npm registry, installed under the build folder on first use) injected into
headless Chromium: no violation of impact serious or critical on the title
screen, the main screen, the configure screen (F4) and the instructions
(F5).

    accessibility_test.py SITE_FOLDER NPM_FOLDER"""

import os
import subprocess
import sys
import unittest

from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page_driver  # noqa: E402
from page_driver import wait_until  # noqa: E402

SITE = None
NPM = None
AXE_VERSION = '4.14.1'


def axe_source():
    script = os.path.join(NPM, 'node_modules', 'axe-core', 'axe.min.js')
    if not os.path.exists(script):
        os.makedirs(NPM, exist_ok=True)
        subprocess.run(['npm', 'install', '--no-audit', '--no-fund', '--prefix', NPM, 'axe-core@' + AXE_VERSION],
                       check=True, stdout=subprocess.DEVNULL)
    with open(script) as source:
        return source.read()


class AccessibilityTest(page_driver.PageKeys, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.axe = axe_source()
        page_driver.start_page_test(cls, SITE)

    @classmethod
    def tearDownClass(cls):
        page_driver.stop_page_test(cls)

    def shows(self, text):
        return lambda: any(text in row for row in self.memory())

    def violations(self):
        """axe-core's violations of impact serious or critical, as
        (rule, impact, the elements' selectors)."""
        if not self.driver.execute_script('return typeof axe !== "undefined"'):
            self.driver.execute_script(self.axe)
        found = self.driver.execute_async_script('''
          const done = arguments[arguments.length - 1];
          axe.run(document, { resultTypes: ['violations'] })
            .then((results) => done(results.violations.map((v) => [v.id, v.impact, v.nodes.map((n) => n.target)])),
                  (error) => done(String(error)));''')
        self.assertIsInstance(found, list, found)
        return [v for v in found if v[1] in ('serious', 'critical')]

    def test_no_serious_or_critical_violation_on_the_screens(self):
        self.driver.get(self.address)
        wait_until('the title prompt', self.shows('PRESS SPACE BAR TO BEGIN'), 20.0)
        page_driver.wait_for_text_layer(self.driver, 'on the title screen')
        self.assertEqual(self.violations(), [], 'the title screen')

        wait_until('the greeting', lambda: self.press(' ') or self.shows('QUORBLIX - the name maker')(), 10.0, 0.2)
        wait_until('the main screen', lambda: self.press(' ') or self.shows('F4 = Configure')(), 10.0, 0.3)
        self.press(Keys.ENTER)
        wait_until('a fill', lambda: self.memory()[23][1:79].strip() != '', 10.0)
        page_driver.wait_for_text_layer(self.driver, 'on the main screen')
        self.assertEqual(self.violations(), [], 'the main screen')

        self.press_until(Keys.F4, 'configure screen', self.shows('consonants:'))
        page_driver.wait_for_text_layer(self.driver, 'on the configure screen')
        self.assertEqual(self.violations(), [], 'the configure screen')
        self.press(Keys.ESCAPE)
        wait_until('the main screen after F4', self.shows('F4 = Configure'), 5.0)

        self.press_until(Keys.F5, 'instructions', self.shows('INSTRUCTIONS'))
        page_driver.wait_for_text_layer(self.driver, 'on the instructions')
        self.assertEqual(self.violations(), [], 'the instructions')


if __name__ == '__main__':
    if len(sys.argv) < 3:
        sys.exit('usage: accessibility_test.py SITE_FOLDER NPM_FOLDER [TEST...]')
    SITE = sys.argv.pop(1)
    NPM = sys.argv.pop(1)
    unittest.main(verbosity=2)
