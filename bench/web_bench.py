#!/usr/bin/python3
"""The web page in headless Chromium, against reference pages in the same
run: what it transfers, how soon its first frame shows, and what it costs
while it waits on the main screen.

    web_bench.py [--short] [--runs N] [--window SECONDS] SITE_FOLDER [BASELINE_SITE]

1. Transfer: every file the page fetched up to the title screen (resource
   timing), uncompressed as served and as gzip -9 would send it.
2. From navigation to the title screen's first frame (the first
   putImageData on the canvas), with the browser's cache off, against a
   blank page's load event (and a baseline site's first frame, if given, in
   the same runs), and the floor: a page that only fetches and compiles the
   site's quorblix.wasm, as the game's page does from its head, then draws
   one frame.
3. Waiting on the main screen: the page's script time and its whole main
   thread's task time (Chrome's Performance.getMetrics), and the processor
   time and wake-ups of all the browser's processes and threads
   (/proc/PID/task/*), against a page that draws a clock in a canvas once a
   second; each page settles for 3 s before its window. With a baseline
   site (another build of the page, for instance the one before a change),
   its main screen is measured in the same runs, side by side, and the
   ratios of the medians are given.
4. The whole site (every file of the folder) as gzip -9 would send it, and
   as brotli -q 11 would where the brotli program is installed.
--short: 3 runs and 3 s windows instead of 5 runs and 30 s, so the
benchmark keeps working where it is run often; --runs and --window set them."""

import gzip
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'host', 'web'))
import page_driver  # noqa: E402
from page_driver import wait_until  # noqa: E402
from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402

FIRST_FRAME_PROBE = '''
  (() => {
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (...args) {
      if (window.firstFrameAt === undefined) window.firstFrameAt = performance.now();
      return put.apply(this, args);
    };
  })();'''

BLANK_PAGE = '<!DOCTYPE html><html><head><meta charset="utf-8"><title>blank</title>' \
             '<link rel="icon" href="data:,"></head><body></body></html>'

# No page that runs the program can show its first frame sooner than this
# one: the program's wasm fetched and compiled, then one frame drawn.
FLOOR_PAGE = '''<!DOCTYPE html><html><head><meta charset="utf-8"><title>floor</title>
<link rel="icon" href="data:,">
<script>window.compiling = WebAssembly.compileStreaming(fetch('quorblix.wasm'));</script></head>
<body><canvas id="screen" width="720" height="400"></canvas>
<script>
  const context = document.getElementById('screen').getContext('2d', { alpha: false });
  window.compiling.then(() => context.putImageData(new ImageData(720, 400), 0, 0));
</script></body></html>'''

CLOCK_PAGE = '''<!DOCTYPE html><html><head><meta charset="utf-8"><title>clock</title>
<link rel="icon" href="data:,"></head><body style="margin:0;background:#000">
<canvas id="screen" width="720" height="400"></canvas>
<script>
  const context = document.getElementById('screen').getContext('2d', { alpha: false });
  function tick() {
    context.fillStyle = '#0000aa';
    context.fillRect(0, 0, 720, 400);
    context.fillStyle = '#ffff55';
    context.font = '16px monospace';
    context.fillText(new Date().toLocaleTimeString(), 640, 24);
    setTimeout(tick, 1000 - (Date.now() % 1000));
  }
  tick();
</script></body></html>'''


def spread(values, unit, digits=1):
    values = sorted(values)
    form = '%.' + str(digits) + 'f'
    return '%s / %s / %s %s' % (form % values[0], form % statistics.median(values), form % values[-1], unit)


# ---- the browser's processes ------------------------------------------------

def descendants(root):
    children = {}
    for entry in os.listdir('/proc'):
        if entry.isdigit():
            try:
                with open('/proc/%s/stat' % entry) as stat:
                    parent = int(stat.read().rsplit(')', 1)[1].split()[1])
                children.setdefault(parent, []).append(int(entry))
            except OSError:
                pass
    found, todo = [], [root]
    while todo:
        pid = todo.pop()
        found.append(pid)
        todo.extend(children.get(pid, []))
    return found


def processor_and_wakeups(root):
    """Processor seconds and context switches of every thread of every
    process under root."""
    ticks = os.sysconf('SC_CLK_TCK')
    cpu, switches = 0.0, 0
    for pid in descendants(root):
        try:
            tasks = os.listdir('/proc/%d/task' % pid)
        except OSError:
            continue
        for tid in tasks:
            try:
                with open('/proc/%d/task/%s/stat' % (pid, tid)) as stat:
                    fields = stat.read().rsplit(')', 1)[1].split()
                cpu += (int(fields[11]) + int(fields[12])) / ticks
                with open('/proc/%d/task/%s/status' % (pid, tid)) as status:
                    for line in status:
                        if line.startswith(('voluntary_ctxt_switches', 'nonvoluntary_ctxt_switches')):
                            switches += int(line.split()[1])
            except OSError:
                pass
    return cpu, switches


def main_thread_metrics(driver):
    metrics = driver.execute_cdp_cmd('Performance.getMetrics', {})['metrics']
    return {m['name']: m['value'] for m in metrics}


def waiting_cost(driver, seconds):
    """The cost of the page as it is, over the given time."""
    root = driver.service.process.pid
    before, (cpu0, wakes0) = main_thread_metrics(driver), processor_and_wakeups(root)
    time.sleep(seconds)
    after, (cpu1, wakes1) = main_thread_metrics(driver), processor_and_wakeups(root)
    return {
        'script ms/s': (after['ScriptDuration'] - before['ScriptDuration']) * 1000 / seconds,
        'task ms/s': (after['TaskDuration'] - before['TaskDuration']) * 1000 / seconds,
        'browser CPU %': (cpu1 - cpu0) * 100 / seconds,
        'wake-ups/s': (wakes1 - wakes0) / seconds,
    }


# ---- the measurements -------------------------------------------------------

def transfer(driver, address, site):
    driver.get(address)
    wait_until('the first frame', lambda: driver.execute_script('return window.firstFrameAt'), 20.0)
    entries = driver.execute_script(
        "return performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'))"
        ".map(e => [e.name, e.encodedBodySize])")
    rows = []
    for name, size in entries:
        path = urllib.parse.urlparse(name).path.lstrip('/') or 'index.html'
        with open(os.path.join(site, path), 'rb') as served:
            body = served.read()
        rows.append((path, size, len(gzip.compress(body, 9))))
    return rows


def to_main_screen(driver, reader):
    wait_until('the title prompt', lambda: 'PRESS SPACE BAR' in reader.read([6]).text(6), 20.0)
    wait_until('the greeting', lambda: ActionChains(driver).send_keys(' ').perform() or
               'QUORBLIX' in reader.read([24]).text(24), 10.0, 0.2)
    time.sleep(1.5)
    ActionChains(driver).send_keys(' ').perform()
    wait_until('the main screen', lambda: 'F4 = Configure' in reader.read([3]).text(3), 10.0)


def brotli_size(body):
    """The size brotli -q 11 packs body into, or None without the program."""
    if shutil.which('brotli') is None:
        return None
    return len(subprocess.run(['brotli', '-c', '-q', '11'], input=body, stdout=subprocess.PIPE, check=True).stdout)


def whole_site(site):
    rows = []
    for name in sorted(os.listdir(site)):
        with open(os.path.join(site, name), 'rb') as served:
            body = served.read()
        rows.append((name, len(body), len(gzip.compress(body, 9)), brotli_size(body)))
    return rows


def main():
    args = sys.argv[1:]
    short = '--short' in args
    args = [a for a in args if a != '--short']
    runs, window = (3, 3.0) if short else (5, 30.0)
    for option in ('--runs', '--window'):
        if option in args:
            at = args.index(option)
            if at + 1 >= len(args):
                sys.exit('web_bench.py: %s needs a value' % option)
            if option == '--runs':
                runs = int(args[at + 1])
            else:
                window = float(args[at + 1])
            del args[at:at + 2]
    if len(args) not in (1, 2):
        sys.exit('usage: web_bench.py [--short] [--runs N] [--window SECONDS] SITE_FOLDER [BASELINE_SITE]')
    site = args[0]
    baseline = args[1] if len(args) == 2 else None
    references = tempfile.mkdtemp(prefix='quorblix-bench-')
    for name, text in (('blank.html', BLANK_PAGE), ('clock.html', CLOCK_PAGE), ('floor.html', FLOOR_PAGE)):
        with open(os.path.join(references, name), 'w') as page:
            page.write(text)
    shutil.copy(os.path.join(site, 'quorblix.wasm'), references)

    with page_driver.serve(site) as address, page_driver.serve(references) as reference, \
            page_driver.serve(baseline or references) as baseline_address, page_driver.browser() as driver:
        driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {'source': FIRST_FRAME_PROBE})
        driver.execute_cdp_cmd('Network.enable', {})
        driver.execute_cdp_cmd('Network.setCacheDisabled', {'cacheDisabled': True})
        driver.execute_cdp_cmd('Performance.enable', {})
        reader = page_driver.CanvasReader(driver)

        rows = transfer(driver, address, site)
        print('Transfer up to the title screen (as served / gzip -9):')
        for path, size, packed in rows:
            print('  %-16s %8d B %8d B' % (path, size, packed))
        print('  %-16s %8.1f KB %6.1f KB' % ('total', sum(r[1] for r in rows) / 1000,
                                              sum(r[2] for r in rows) / 1000))

        def first_frame(at):
            driver.get(at)
            shown = wait_until('the first frame', lambda: driver.execute_script('return window.firstFrameAt'), 20.0)
            return shown, driver.execute_script("return performance.getEntriesByType('navigation')[0].loadEventEnd")

        first_frames, blank_loads, page_loads, baseline_frames, floor_frames = [], [], [], [], []
        for _ in range(runs):
            driver.get(reference + 'blank.html')
            blank_loads.append(driver.execute_script(
                "return performance.getEntriesByType('navigation')[0].loadEventEnd"))
            floor_frames.append(first_frame(reference + 'floor.html')[0])
            shown, loaded = first_frame(address)
            first_frames.append(shown)
            page_loads.append(loaded)
            if baseline:
                baseline_frames.append(first_frame(baseline_address)[0])
        print('\nFrom navigation, min / median / max of %d runs (cache off):' % runs)
        print('  blank page, load event        ', spread(blank_loads, 'ms'))
        print('  quorblix, load event          ', spread(page_loads, 'ms'))
        print('  quorblix, title screen shown  ', spread(first_frames, 'ms'))
        print('  the same, to the blank page   ', spread([f / b for f, b in zip(first_frames, blank_loads)], 'times', 2))
        print('  floor: the wasm, one frame    ', spread(floor_frames, 'ms'))
        print('  the same, to the blank page   ', spread([f / b for f, b in zip(floor_frames, blank_loads)], 'times', 2))
        if baseline:
            print('  baseline, title screen shown  ', spread(baseline_frames, 'ms'))
            print('  the same, to the blank page   ',
                  spread([f / b for f, b in zip(baseline_frames, blank_loads)], 'times', 2))

        # Each page settles first: the game's audio output is let go a second
        # after the last tone.
        settle = 3.0
        costs = {'quorblix main screen': [], 'clock page (reference)': []}
        if baseline:
            costs['baseline main screen'] = []
        for _ in range(runs):
            driver.get(reference + 'clock.html')
            time.sleep(settle)
            costs['clock page (reference)'].append(waiting_cost(driver, window))
            driver.get(address)
            to_main_screen(driver, reader)
            time.sleep(settle)
            costs['quorblix main screen'].append(waiting_cost(driver, window))
            if baseline:
                driver.get(baseline_address)
                to_main_screen(driver, reader)
                time.sleep(settle)
                costs['baseline main screen'].append(waiting_cost(driver, window))
        print('\nWaiting, %.0f s windows, min / median / max of %d runs:' % (window, runs))
        for page, measured in costs.items():
            print('  ' + page)
            for key in measured[0]:
                print('    %-14s %s' % (key, spread([m[key] for m in measured], '', 2)))
        if baseline:
            print('  quorblix against the baseline, ratio of the medians:')
            for key in costs['quorblix main screen'][0]:
                this = statistics.median(m[key] for m in costs['quorblix main screen'])
                before = statistics.median(m[key] for m in costs['baseline main screen'])
                print('    %-14s %.2f' % (key, this / before if before else float('nan')))

    rows = whole_site(site)
    brotli = all(r[3] is not None for r in rows)
    print('\nThe whole site (as served / gzip -9%s):' % (' / brotli -q 11' if brotli else ', no brotli program for its size'))
    for name, size, packed, squeezed in rows:
        print('  %-22s %8d B %8d B' % (name, size, packed) + (' %8d B' % squeezed if brotli else ''))
    print('  %-22s %8.1f KB %6.1f KB' % ('total', sum(r[1] for r in rows) / 1000, sum(r[2] for r in rows) / 1000) +
          (' %6.1f KB' % (sum(r[3] for r in rows) / 1000) if brotli else ''))


if __name__ == '__main__':
    main()
