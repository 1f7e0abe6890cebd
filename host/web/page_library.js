// What the web host asks of the page (page.js provides Module.page): drawing,
// the border, waiting, the speaker, the notice at the end of a run, the end
// of a run, a refused command line, the text layer's rows and what the
// screen says for a screen reader.
mergeInto(LibraryManager.library, {
  page_draw: function (pixels, x, y, width, height) {
    Module.page.draw(HEAPU8, pixels, x, y, width, height);
  },
  page_border: function (rgb) {
    Module.page.border(rgb);
  },
  // Sleeps without holding the browser: the program's stack is put aside
  // (Asyncify) until the time is up or the page reports a key.
  page_wait: function (milliseconds) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.page.wait(milliseconds, wakeUp);
    });
  },
  page_tone: function (frequency, milliseconds) {
    Module.page.tone(frequency, milliseconds);
  },
  page_run_ended: function (ended) {
    Module.page.runEnded(ended !== 0);
  },
  // Ends the run for good: the program's stack is put aside (Asyncify) and
  // never taken up again; the page starts the next run in a fresh instance.
  page_end_run: function () {
    return Asyncify.handleSleep(function () {
      Module.page.endRun();
    });
  },
  page_refused: function (text, length) {
    Module.page.refused(UTF8ToString(text, length));
  },
  page_reduced_motion: function () {
    return Module.page.reducedMotion() ? 1 : 0;
  },
  // The program's files by name (page_files.js): read whole, replaced whole.
  page_file_size: function (name, length) {
    var bytes = Module.pageFiles[UTF8ToString(name, length)];
    return bytes ? bytes.length : -1;
  },
  page_file_read: function (name, length, into) {
    HEAPU8.set(Module.pageFiles[UTF8ToString(name, length)], into);
  },
  page_file_replace: function (name, length, bytes, size) {
    var fileName = UTF8ToString(name, length);
    var kept = HEAPU8.slice(bytes, bytes + size);
    Module.pageFiles[fileName] = kept;
    if (fileName === 'quorblix.cnf') Module.page.saveSettings(kept);
  },
  page_text_row: function (row, text, length) {
    Module.page.textRow(row, UTF8ToString(text, length));
  },
  page_announce: function (text, length) {
    Module.page.announce(UTF8ToString(text, length));
  },
});
