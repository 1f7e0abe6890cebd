#!/usr/bin/python3
"""The installable, offline page in a real browser: the manifest and its
icons; after one visit the service worker keeps every file of the site, and
with the server stopped the page reloads and plays; after a new build the
new files are used, online at once and offline from the new cache.

    offline_test.py SITE_FOLDER SOURCE_FOLDER"""

import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import urllib.parse

from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page_driver  # noqa: E402
from page_driver import wait_until  # noqa: E402

SITE = None
SOURCE = None


def first_plain_line(doc):
    for line in doc.split(b'\r\n'):
        text = line.strip()
        if len(text) > 8 and all(0x20 <= b < 0x7F for b in text):
            return text
    raise AssertionError('quorblix.doc has no plain line')


class OfflineTest(page_driver.PageKeys, unittest.TestCase):
    def setUp(self):
        self.site = tempfile.mkdtemp(prefix='quorblix-site-')
        shutil.rmtree(self.site)
        shutil.copytree(SITE, self.site)
        browser = page_driver.browser()
        self.driver = browser.__enter__()
        self.addCleanup(browser.__exit__, None, None, None)
        self.addCleanup(shutil.rmtree, self.site, True)

    # ---- helpers ------------------------------------------------------------

    def shows(self, text):
        return lambda: any(text in row for row in self.memory())

    def caches(self):
        return self.driver.execute_async_script('''
          const done = arguments[arguments.length - 1];
          caches.keys().then((names) => Promise.all(names.map((name) => caches.open(name)
              .then((cache) => cache.keys()).then((requests) => [name, requests.map((r) => r.url)]))))
            .then(done, (error) => done(String(error)));''')

    def worker_version(self):
        with open(os.path.join(self.site, 'service_worker.js')) as worker:
            return re.search(r"const CacheName = '([^']+)'", worker.read()).group(1)

    def wait_for_the_cache_of_this_build(self, address):
        """Until the page is in the hands of this build's worker and its
        cache, the only one, holds every file of the site."""
        name = self.worker_version()
        wanted = {address + path for path in [''] + sorted(os.listdir(self.site)) if path != 'service_worker.js'}
        try:
            wait_until('the cache of ' + name, lambda: self.driver.execute_script(
                'return navigator.serviceWorker.controller !== null') and
                [(kept, set(urls)) for kept, urls in self.caches()] == [(name, wanted)], 30.0)
        except AssertionError:
            raise AssertionError('no cache of %s holding %s; the caches: %s' %
                                 (name, sorted(wanted), self.caches())) from None

    def play(self, instructions):
        """A run: the title, the greeting, a fill, the instructions (which
        show the given line), the quit question and the closing screen."""
        wait_until('the title prompt', self.shows('PRESS SPACE BAR TO BEGIN'), 20.0)
        wait_until('the greeting', lambda: self.press(' ') or self.shows('QUORBLIX - the name maker')(), 10.0, 0.2)
        wait_until('the main screen', lambda: self.press(' ') or self.shows('F4 = Configure')(), 10.0, 0.3)
        self.press(Keys.ENTER)
        wait_until('a fill', lambda: self.memory()[23][1:79].strip() != '', 10.0)
        self.press_until(Keys.F5, 'instructions', self.shows('INSTRUCTIONS'))
        # The page is drawn as it is read: its text follows the heading.
        wait_until('the instructions saying ' + instructions, self.shows(instructions), 5.0)
        self.press(Keys.ESCAPE)
        wait_until('the main screen again', self.shows('Pick a pattern'), 5.0)
        self.press_until(Keys.F7, 'quit question', self.shows('QUIT?'))
        self.press('y')
        wait_until('the closing screen', lambda: not self.shows('F4 = Configure')(), 10.0)

    def rebuild_with_instructions(self, line):
        """A new build of the site: other instructions, and the service
        worker written again by the build's own script."""
        path = os.path.join(self.site, 'quorblix.doc')
        with open(path, 'rb') as doc:
            text = doc.read()
        with open(path, 'wb') as doc:
            doc.write(text.replace(first_plain_line(text), line, 1))
        with open(os.path.join(self.site, 'service_worker.js')) as worker:
            files = re.findall(r"'([^']+)'", re.search(r'const Files = \[(.*)\];', worker.read()).group(1))
        subprocess.run(['cmake', '-DSITE=' + self.site,
                        '-DTEMPLATE=' + os.path.join(SOURCE, 'host/web/service_worker.js.in'),
                        '-DFILES=' + ';'.join(f for f in files if f != './'),
                        '-P', os.path.join(SOURCE, 'host/web/service_worker.cmake')], check=True)

    # ---- the tests ----------------------------------------------------------

    def test_the_manifest_names_the_page_its_icons_and_the_border_colour(self):
        with open(os.path.join(self.site, 'manifest.webmanifest')) as manifest_file:
            manifest = json.load(manifest_file)
        self.assertEqual(manifest['name'], 'quorblix')
        self.assertIn(manifest['display'], ('fullscreen', 'standalone'))
        self.assertEqual(manifest['theme_color'].lower(), '#0000aa')  # the title screen's border
        sizes = {}
        for icon in manifest['icons']:
            with open(os.path.join(self.site, icon['src']), 'rb') as png:
                head = png.read(24)
            self.assertEqual(head[:8], b'\x89PNG\r\n\x1a\n')
            width, height = struct.unpack('>II', head[16:24])
            self.assertEqual(icon['sizes'], '%dx%d' % (width, height))
            sizes[width] = icon['src']
        self.assertEqual(sorted(sizes), [192, 512])
        with page_driver.serve(self.site) as address:
            self.driver.get(address)
            link = self.driver.execute_script("return document.querySelector('link[rel=manifest]').href")
            self.assertEqual(link, address + 'manifest.webmanifest')
            # The browser reads the manifest as an installable page's.
            wait_until('the manifest read', lambda: self.driver.execute_cdp_cmd(
                'Page.getAppManifest', {}).get('errors') == [] and
                self.driver.execute_cdp_cmd('Page.getAppManifest', {}).get('url'), 10.0)
            self.assertEqual(page_driver.browser_errors(self.driver), [])

    def test_offline_after_one_visit_and_a_new_build_replaces_the_cache(self):
        with page_driver.serve(self.site) as address:
            port = urllib.parse.urlparse(address).port
            self.driver.get(address)
            wait_until('the title screen', self.shows('QUORBLIX'), 20.0)
            self.wait_for_the_cache_of_this_build(address)
            first_version = self.worker_version()
        with open(os.path.join(self.site, 'quorblix.doc'), 'rb') as doc:
            instructions = first_plain_line(doc.read()).decode('ascii')

        # The server is gone: the page comes back from the cache, and plays,
        # the page's options included.
        self.driver.get(address + '?s')
        self.play(instructions)

        self.rebuild_with_instructions(b'THESE ARE THE NEW BUILD\'S INSTRUCTIONS')
        self.assertNotEqual(self.worker_version(), first_version)
        with page_driver.serve(self.site, port):
            self.driver.get(address)
            self.play("THESE ARE THE NEW BUILD'S INSTRUCTIONS")
            self.wait_for_the_cache_of_this_build(address)
        # Offline again: the new build's files, from its cache.
        self.driver.get(address)
        self.play("THESE ARE THE NEW BUILD'S INSTRUCTIONS")
        self.assertEqual([line for line in page_driver.browser_errors(self.driver)
                          if 'net::ERR_CONNECTION_REFUSED' not in line['message']], [])


if __name__ == '__main__':
    if len(sys.argv) < 3:
        sys.exit('usage: offline_test.py SITE_FOLDER SOURCE_FOLDER [TEST...]')
    SITE = sys.argv.pop(1)
    SOURCE = sys.argv.pop(1)
    unittest.main(verbosity=2)
