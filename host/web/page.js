// The page around the program: the canvas and its scale, the keyboard, the
// speaker, the settings in the browser's storage, the page's options.
'use strict';

(function () {
  const Width = 720;
  const Height = 400;
  const SettingsKey = 'quorblix.cnf';
  // The synthesiser's level: the window host's 8000 of 32768.
  const Volume = 8000 / 32768;
  // A tone is placed this far ahead of the audio clock; after this much
  // silence the next tone starts a new phrase.
  const ToneLead = 0.03;
  const FreshStart = 0.05;
  // After this much silence the audio output is let go, so that a quiet
  // page keeps no audio thread busy.
  const IdleAudio = 1000;

  const Columns = 80;
  const Rows = 25;

  const stage = document.getElementById('stage');
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const notice = document.getElementById('notice');
  const fullButton = document.getElementById('full');
  let image = null;
  let firstFrameShown = false;
  let wake = null;
  let keyText = 0;  // the program's place for a key event's texts
  const KeyTextSize = 64;
  const encoder = new TextEncoder();

  // ---- The screen --------------------------------------------------------

  // The screen's scale in device pixels to a font pixel, for room in CSS
  // pixels. On a dense display (a CSS pixel of 2 or more device pixels) a
  // whole number where that fills at least 80% of the room's binding side,
  // else the largest that fits, drawn nearest neighbour; elsewhere the
  // largest whole number that fits, and less than 1 only when 1 does not.
  function screenScale(roomWidth, roomHeight, ratio) {
    const fits = Math.max(0.01, Math.min((roomWidth * ratio) / Width, (roomHeight * ratio) / Height));
    const whole = Math.floor(fits);
    if (ratio >= 2) return whole >= 1 && whole >= 0.8 * fits ? whole : fits;
    return whole >= 1 ? whole : fits;
  }

  // Sizes the canvas to the stage (the room the page's layout leaves it,
  // less the hint under it), centred there, and tells whoever lays things
  // over it: a 'quorblix-layout' event with the canvas's rectangle and scale.
  // The browser lays out in fractions of a CSS pixel that thirds do not fit,
  // so the canvas stands at whole CSS pixels and, at a scale that is no
  // whole number, measures whole CSS pixels too: each font pixel then keeps
  // its own device pixels.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const style = getComputedStyle(stage);
    const hint = document.getElementById('hint');
    const hintHeight = hint !== null ? hint.offsetHeight : 0;
    const padLeft = parseFloat(style.paddingLeft);
    const padTop = parseFloat(style.paddingTop);
    const roomWidth = stage.clientWidth - padLeft - parseFloat(style.paddingRight);
    const roomHeight = stage.clientHeight - padTop - parseFloat(style.paddingBottom) - hintHeight;
    const scale = screenScale(roomWidth, roomHeight, ratio);
    const whole = scale === Math.floor(scale);
    const width = whole ? (Width * scale) / ratio : Math.floor((Width * scale) / ratio + 1e-6);
    const height = whole ? (Height * scale) / ratio : Math.floor((Height * scale) / ratio + 1e-6);
    const left = Math.round(padLeft + (roomWidth - width) / 2);
    const top = Math.round(padTop + (roomHeight - height) / 2);
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';
    canvas.style.left = left + 'px';
    canvas.style.top = top + 'px';
    if (hint !== null) hint.style.top = top + height + 'px';
    window.dispatchEvent(new CustomEvent('quorblix-layout', { detail: { rect: canvas.getBoundingClientRect(), scale } }));
  }

  function draw(heap, pixels, x, y, width, height) {
    if (image === null || image.data.buffer !== heap.buffer || image.data.byteOffset !== pixels) {
      image = new ImageData(new Uint8ClampedArray(heap.buffer, pixels, Width * Height * 4), Width, Height);
    }
    context.putImageData(image, 0, 0, x, y, width, height);
    firstShown();
  }

  // The first frame, or a notice that takes its place: for what waits until
  // the page has shown something (offline.js), a 'quorblix-first-frame'
  // event, once.
  function firstShown() {
    if (firstFrameShown) return;
    firstFrameShown = true;
    setTimeout(() => window.dispatchEvent(new Event('quorblix-first-frame')), 0);
  }

  function border(rgb) {
    document.body.style.background = '#' + rgb.toString(16).padStart(6, '0');
  }

  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(() => {});
    }
  }

  // ---- Waiting -----------------------------------------------------------

  function wait(milliseconds, wakeUp) {
    let timer = 0;
    const done = () => {
      clearTimeout(timer);
      wake = null;
      wakeUp();
    };
    wake = done;
    timer = setTimeout(done, Math.max(0, milliseconds));
  }

  // ---- The speaker -------------------------------------------------------

  let audio = null;
  let oscillator = null;
  let level = null;
  let offset = 0;     // audio clock minus page clock within a phrase, seconds
  let phraseEnd = -1; // audio clock where the last tone ends
  let idleTimer = 0;

  // Browsers let a page make sound only after a gesture: the first key.
  function startAudio() {
    if (audio !== null || typeof AudioContext === 'undefined') return;
    audio = new AudioContext();
    oscillator = audio.createOscillator();
    oscillator.type = 'square';
    level = audio.createGain();
    level.gain.value = 0;
    oscillator.connect(level).connect(audio.destination);
    oscillator.start();
    idleAfter(0);
  }

  function idleAfter(seconds) {
    clearTimeout(idleTimer);
    idleTimer = setTimeout(() => audio.suspend().catch(() => {}), seconds * 1000 + IdleAudio);
  }

  // A tone sounds for its time or until the next one starts. Tones keep the
  // distances they had on the page's clock.
  function tone(frequency, milliseconds) {
    if (audio === null) return;
    if (audio.state === 'suspended') audio.resume().catch(() => {});
    const now = performance.now() / 1000;
    let at = now + offset;
    if (at < audio.currentTime || at > phraseEnd + FreshStart) {
      offset = audio.currentTime + ToneLead - now;
      at = now + offset;
    }
    level.gain.cancelScheduledValues(at);
    oscillator.frequency.cancelScheduledValues(at);
    if (frequency > 0 && frequency < audio.sampleRate / 2) {
      oscillator.frequency.setValueAtTime(frequency, at);
      level.gain.setValueAtTime(Volume, at);
    } else {
      level.gain.setValueAtTime(0, at);
    }
    phraseEnd = at + Math.max(0, milliseconds) / 1000;
    level.gain.setValueAtTime(0, phraseEnd);
    idleAfter(phraseEnd - audio.currentTime);
  }

  // ---- Keys --------------------------------------------------------------

  function modifiers(event) {
    return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
           (event.getModifierState && event.getModifierState('AltGraph') ? 8 : 0) | (event.metaKey ? 16 : 0);
  }

  function putText(text, at) {
    const written = encoder.encodeInto(text, Module.HEAPU8.subarray(at, at + KeyTextSize - 1)).written;
    Module.HEAPU8[at + written] = 0;
  }

  // A key-down by its key, code and modifiers, read by the program's key
  // table: the keyboard's and the touch keys' alike. Returns the program's
  // answer (bit 0: the game took it, bit 1: the full screen switched).
  function sendKey(key, code, modifierBits) {
    startAudio();
    if (keyText === 0) return 0;
    // The program may be asleep: its own calls would wake it, so the key
    // goes through a place of its own in the program's memory.
    putText(key, keyText);
    putText(code, keyText + KeyTextSize);
    const answer = Module._quorblix_key(modifierBits);
    if (answer & 2) toggleFullScreen();
    if (answer & 1 && wake !== null) wake();
    return answer;
  }

  function keyDown(event) {
    if (event.isComposing) {
      startAudio();
      return;
    }
    if (sendKey(event.key, event.code, modifiers(event)) & 1) event.preventDefault();
  }

  // A tap at a point of the page (client coordinates): the cell of the
  // screen under it, for the game to say what it stands for.
  function tap(x, y) {
    startAudio();
    if (keyText === 0) return;
    const box = canvas.getBoundingClientRect();
    const column = Math.floor(((x - box.left) / box.width) * Columns) + 1;
    const row = Math.floor(((y - box.top) / box.height) * Rows) + 1;
    if (column < 1 || column > Columns || row < 1 || row > Rows) return;
    if (Module._quorblix_tap(row, column) & 1 && wake !== null) wake();
  }

  // ---- Settings ----------------------------------------------------------

  // The settings file's bytes, kept in the browser's storage as base64.
  function loadSettings() {
    try {
      const text = window.localStorage.getItem(SettingsKey);
      if (text === null) return null;
      const binary = atob(text);
      const bytes = new Uint8Array(binary.length);
      for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
      return bytes;
    } catch (error) {
      return null;  // no storage here, or nothing readable in it
    }
  }

  function saveSettings(bytes) {
    let binary = '';
    for (let i = 0; i < bytes.length; ++i) binary += String.fromCharCode(bytes[i]);
    try {
      window.localStorage.setItem(SettingsKey, btoa(binary));
    } catch (error) {
      // No storage: the settings last as long as the page.
    }
  }

  // The settings as stored when the page opened, for its first run: read
  // now, while the program is on its way, since the storage's first read
  // costs milliseconds. Each later run reads them again.
  let openingSettings = loadSettings();
  function runSettings() {
    if (openingSettings === undefined) return loadSettings();
    const bytes = openingSettings;
    openingSettings = undefined;
    return bytes;
  }

  // ---- The page's files and options --------------------------------------

  function fetchBytes(name, needed) {
    return fetch(name).then((response) => {
      if (response.ok) return response.arrayBuffer().then((buffer) => new Uint8Array(buffer));
      if (needed) throw new Error(name + ': ' + response.status);
      return null;
    });
  }

  const files = Promise.all([fetchBytes('cp437.glyphs', true), fetchBytes('quorblix.doc', false)])
    .then(([glyphs, instructions]) => {
      const found = { 'cp437.glyphs': glyphs };
      if (instructions !== null) found['quorblix.doc'] = instructions;
      return found;
    });

  // ?s (silent), ?m (monochrome), ?c (colour), alone or together ("?sm"),
  // are the letters of the program's command line; ?seed=N is its --seed N,
  // which the program reads (and refuses) as the terminal's.
  function letters() {
    const words = [];
    for (const [name, value] of new URLSearchParams(window.location.search)) {
      if (/^[smc]+$/i.test(name)) words.push(name);
      if (name === 'seed') words.push('--seed', value);
    }
    return words;
  }

  function say(text) {
    notice.firstElementChild.textContent = text;
    notice.hidden = false;
    firstShown();
  }

  function runEnded(ended) {
    say('The run has ended. Press a key to start a new one.');
    notice.hidden = !ended;
  }

  // Blinking shown steadily and the closing screen's ship still, for
  // players who ask for less motion.
  const lessMotion = window.matchMedia('(prefers-reduced-motion: reduce)');

  // The page is first laid out by touch.js, the script after this one,
  // once its bar is in: each layout asked for forces the browser's own.
  window.addEventListener('resize', fit);
  window.addEventListener('keydown', keyDown, true);
  // A touch counts as the gesture browsers want for sound when it ends.
  window.addEventListener('pointerdown', (event) => event.pointerType === 'mouse' && startAudio(), true);
  window.addEventListener('pointerup', startAudio, true);
  fullButton.addEventListener('click', () => {
    fullButton.blur();
    toggleFullScreen();
  });

  // ---- The program ----------------------------------------------------

  // The compiled program, once for every run: the page's head starts
  // compiling it as it arrives (index.html); where that could not, it is
  // fetched whole and compiled here.
  function compileProgram() {
    const whole = () => fetch('quorblix.wasm').then((response) => {
      if (!response.ok) throw new Error('quorblix.wasm: ' + response.status);
      return response.arrayBuffer();
    }).then((bytes) => WebAssembly.compile(bytes));
    return (window.quorblixCompiling || Promise.resolve(null)).then((module) => module || whole());
  }
  const compiled = compileProgram();

  // Each run is a fresh instance of the program (quorblix.js's factory):
  // a run ends by leaving its instance for good (page_end_run), so every
  // run starts from clean memory.
  function startRun() {
    keyText = 0;
    wake = null;
    const program = {
      arguments: letters(),
      page: { draw, border, wait, tone, runEnded, endRun, refused: say, loadSettings: runSettings, saveSettings, files,
              reducedMotion: () => lessMotion.matches,
              textRow: window.quorblixTextLayer.textRow, announce: window.quorblixTextLayer.announce },
      instantiateWasm: (imports, receive) => {
        compiled.then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
          .catch((error) => say('The page cannot start: ' + error));
        return {};
      },
      onRuntimeInitialized: () => {
        keyText = program._quorblix_key_text();
      },
      print: (text) => console.log(text),
      printErr: (text) => console.error(text),
    };
    // The current run's instance, for the page's tests too.
    window.Module = program;
    window.QuorblixProgram(program);
  }

  // The program has left its run: the next starts once its stack is put
  // aside.
  function endRun() {
    keyText = 0;
    wake = null;
    setTimeout(startRun, 0);
  }

  // For the page's other scripts (touch.js): keys, taps, the layout again.
  window.quorblixPage = { sendKey, tap, layout: fit, toggleFullScreen };
  // The program's script (quorblix.js) comes before this one in the page.
  startRun();
})();
