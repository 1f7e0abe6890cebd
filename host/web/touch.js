// Touch screens: a bar of the PC's keys, the system keyboard for typing, and
// taps on the screen. Each key goes through the page's key table as the
// keyboard's own key would; a tap is a short press that does not move, so
// long presses and drags stay free for selecting text.
'use strict';

(function () {
  const page = window.quorblixPage;
  // A tap moves no more than this (CSS pixels) and lasts no longer (ms).
  const TapSlop = 10;
  const TapLongest = 500;
  // The input always holds this much, so that the system keyboard's
  // Backspace has something to take even when nothing was typed.
  const Kept = '  ';

  // Shown, what it says to a screen reader, and the key and code of the key
  // down event a keyboard gives.
  const Keys = [
    ['Esc', 'Esc', 'Escape', 'Escape'],
    ['F4', 'F4', 'F4', 'F4'],
    ['F5', 'F5', 'F5', 'F5'],
    ['F7', 'F7', 'F7', 'F7'],
    ['F9', 'F9', 'F9', 'F9'],
    ['F10', 'F10', 'F10', 'F10'],
    ['\u2190', 'Left arrow', 'ArrowLeft', 'ArrowLeft'],
    ['\u2191', 'Up arrow', 'ArrowUp', 'ArrowUp'],
    ['\u2193', 'Down arrow', 'ArrowDown', 'ArrowDown'],
    ['\u2192', 'Right arrow', 'ArrowRight', 'ArrowRight'],
    ['\u21b5', 'Enter', 'Enter', 'Enter'],
    ['Space', 'Space', ' ', 'Space'],
    ['\u232b', 'Backspace', 'Backspace', 'Backspace'],
  ];

  const stage = document.getElementById('stage');
  const bar = document.createElement('div');
  bar.id = 'keys';
  bar.setAttribute('role', 'group');
  bar.setAttribute('aria-label', 'PC keys');

  function addKey(shown, label, action) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = shown;
    button.setAttribute('aria-label', label);
    // The focus stays where it is (on the input while the system keyboard
    // is up).
    button.addEventListener('pointerdown', (event) => event.preventDefault());
    button.addEventListener('click', action);
    bar.appendChild(button);
    return button;
  }

  for (const [shown, label, key, code] of Keys) addKey(shown, label, () => page.sendKey(key, code, 0));

  // ---- The system keyboard ------------------------------------------------

  const typing = document.createElement('input');
  typing.id = 'typing';
  typing.type = 'text';
  typing.setAttribute('aria-label', 'Letters for the game');
  for (const [name, value] of [['autocomplete', 'off'], ['autocapitalize', 'off'], ['autocorrect', 'off'],
                               ['spellcheck', 'false'], ['enterkeyhint', 'enter']]) {
    typing.setAttribute(name, value);
  }
  let composing = false;

  function keep() {
    typing.value = Kept;
    typing.setSelectionRange(Kept.length, Kept.length);
  }

  // What the input holds beyond what it keeps are characters typed, what it
  // lacks were taken back: each reaches the game as its key press, in order.
  // (A keyboard that sends real key events has its keys taken before they
  // reach the input.)
  function takeTyped() {
    const value = typing.value;
    let same = 0;
    while (same < Kept.length && same < value.length && value[same] === Kept[same]) ++same;
    for (let n = Kept.length - same; n > 0; --n) page.sendKey('Backspace', 'Backspace', 0);
    for (const character of value.slice(same)) page.sendKey(character, '', 0);
    keep();
  }

  typing.addEventListener('compositionstart', () => { composing = true; });
  typing.addEventListener('compositionend', () => {
    composing = false;
    takeTyped();
  });
  typing.addEventListener('input', (event) => {
    if (!composing && !event.isComposing) takeTyped();
  });

  const keyboardKey = addKey('\u2328', 'System keyboard', () => {
    if (document.activeElement === typing) {
      typing.blur();
    } else {
      keep();
      typing.focus({ preventScroll: true });
    }
  });
  keyboardKey.setAttribute('aria-pressed', 'false');
  typing.addEventListener('focus', () => keyboardKey.setAttribute('aria-pressed', 'true'));
  typing.addEventListener('blur', () => keyboardKey.setAttribute('aria-pressed', 'false'));

  addKey('\u26f6', 'Full screen', () => page.toggleFullScreen());

  // ---- Taps ---------------------------------------------------------------

  // The stage holds the screen and whatever lies over it.
  let press = null;
  stage.addEventListener('pointerdown', (event) => {
    press = event.isPrimary && event.button === 0 ?
      { id: event.pointerId, x: event.clientX, y: event.clientY, at: event.timeStamp } : null;
  });
  stage.addEventListener('pointermove', (event) => {
    if (press !== null && event.pointerId === press.id &&
        Math.hypot(event.clientX - press.x, event.clientY - press.y) > TapSlop) {
      press = null;
    }
  });
  stage.addEventListener('pointercancel', () => { press = null; });
  stage.addEventListener('pointerup', (event) => {
    const pressed = press;
    press = null;
    if (pressed === null || event.pointerId !== pressed.id || event.timeStamp - pressed.at > TapLongest) return;
    page.tap(pressed.x, pressed.y);
  });

  document.body.appendChild(bar);
  document.body.appendChild(typing);
  // The page's first layout, with the bar in it.
  page.layout();
  window.matchMedia('(pointer: coarse)').addEventListener('change', page.layout);
  window.matchMedia('(orientation: portrait)').addEventListener('change', page.layout);
})();
