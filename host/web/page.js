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

  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const notice = document.getElementById('notice');
  const fullButton = document.getElementById('full');
  let image = null;
  let wake = null;
  let keyText = 0;  // the program's place for a key event's texts
  const KeyTextSize = 64;
  const encoder = new TextEncoder();

  // ---- The screen --------------------------------------------------------

  // The largest whole scale of the canvas in device pixels that fits, at
  // least 1, centred by the page's layout.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const scale = Math.max(1, Math.floor(Math.min((window.innerWidth * ratio) / Width,
                                                  (window.innerHeight * ratio) / Height)));
    canvas.style.width = (Width * scale) / ratio + 'px';
    canvas.style.height = (Height * scale) / ratio + 'px';
  }

  function draw(heap, pixels, x, y, width, height) {
    if (image === null || image.data.buffer !== heap.buffer || image.data.byteOffset !== pixels) {
      image = new ImageData(new Uint8ClampedArray(heap.buffer, pixels, Width * Height * 4), Width, Height);
    }
    context.putImageData(image, 0, 0, x, y, width, height);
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

  function keyDown(event) {
    startAudio();
    if (keyText === 0 || event.isComposing) return;
    // The program may be asleep: its own calls would wake it, so the key
    // goes through a place of its own in the program's memory.
    putText(event.key, keyText);
    putText(event.code, keyText + KeyTextSize);
    const answer = Module._quorblix_key(modifiers(event));
    if (answer & 1) event.preventDefault();
    if (answer & 2) toggleFullScreen();
    if (answer & 1 && wake !== null) wake();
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
  // are the letters of the program's command line.
  function letters() {
    const words = [];
    for (const [name] of new URLSearchParams(window.location.search)) {
      if (/^[smc]+$/i.test(name)) words.push(name);
    }
    return words;
  }

  function runEnded(ended) {
    notice.firstElementChild.textContent = 'The run has ended. Press a key to start a new one.';
    notice.hidden = !ended;
  }

  fit();
  window.addEventListener('resize', fit);
  window.addEventListener('keydown', keyDown, true);
  window.addEventListener('pointerdown', startAudio, true);
  fullButton.addEventListener('click', () => {
    fullButton.blur();
    toggleFullScreen();
  });

  window.Module = {
    arguments: letters(),
    page: { draw, border, wait, tone, runEnded, loadSettings, saveSettings, files,
            textRow: window.quorblixTextLayer.textRow, announce: window.quorblixTextLayer.announce },
    onRuntimeInitialized: () => {
      keyText = Module._quorblix_key_text();
    },
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
  };
})();
