// The screen as text: 25 rows of 80 cells laid exactly over the canvas,
// invisible but selectable, so that names can be copied with the browser's
// own copy and read by a screen reader row by row; and a polite live region
// that says what the game announces when it waits for a key. The program
// sends the rows that changed, as Unicode text, from the same present that
// draws the canvas.
'use strict';

window.quorblixTextLayer = (function () {
  const Rows = 25;
  const Columns = 80;

  const style = document.createElement('style');
  // Each row is contained, and no cell clips its glyph: a changed cell then
  // costs the browser the layout and painting of its own row only.
  style.textContent = `
    #text { position: fixed; left: 0; top: 0; width: 720px; height: 400px; margin: 0; overflow: hidden;
            transform-origin: 0 0; color: transparent; white-space: pre; font: 12px/16px monospace;
            user-select: text; }
    #text > div { height: 16px; contain: strict; }
    #text span { display: inline-block; width: 9px; height: 16px; vertical-align: top; }
    #text ::selection { background: rgba(255, 255, 255, 0.4); color: transparent; }
    #said { position: fixed; width: 1px; height: 1px; overflow: hidden; clip-path: inset(50%); white-space: pre; }`;
  document.head.appendChild(style);

  const canvas = document.getElementById('screen');
  const layer = document.createElement('div');
  layer.id = 'text';
  layer.setAttribute('role', 'main');
  layer.setAttribute('aria-label', 'The screen');
  layer.setAttribute('aria-roledescription', 'text screen');
  // The characters shown, row by row, and once the layer has joined the
  // page the text node of each cell.
  const shown = [];
  for (let row = 0; row < Rows; ++row) shown.push(new Array(Columns).fill(' '));
  const nodes = [];
  const said = document.createElement('div');
  said.id = 'said';
  said.setAttribute('role', 'status');
  said.setAttribute('aria-live', 'polite');
  canvas.after(said);

  // The layer's 2000 cells cost the browser a layout of tens of
  // milliseconds, and making them a few milliseconds of script: they are
  // made and join the page once the program's first frame is on the screen
  // (the frame after the one it was drawn for), with the rows sent before
  // then.
  let joining = false;
  function join() {
    for (const cells of shown) {
      const line = document.createElement('div');
      const rowNodes = [];
      for (const character of cells) {
        const cell = document.createElement('span');
        const node = document.createTextNode(character);
        cell.appendChild(node);
        line.appendChild(cell);
        rowNodes.push(node);
      }
      nodes.push(rowNodes);
      layer.appendChild(line);
    }
    canvas.setAttribute('aria-hidden', 'true');
    canvas.after(layer);
    place();
  }
  function joinAfterFirstFrame() {
    if (joining) return;
    joining = true;
    requestAnimationFrame(() => setTimeout(join, 0));
  }

  // A row's 80 characters; only the cells that differ are touched.
  function textRow(row, text) {
    joinAfterFirstFrame();
    const cells = shown[row];
    const rowNodes = nodes[row];
    let column = 0;
    for (const character of text) {
      if (column >= Columns) break;
      if (cells[column] !== character) {
        cells[column] = character;
        if (rowNodes !== undefined) rowNodes[column].nodeValue = character;
      }
      ++column;
    }
  }

  function announce(text) {
    // Emptied first, so that the same words said twice are said again.
    said.textContent = '';
    said.textContent = text;
  }

  // The layer takes the canvas's place and cell grid, whatever laid the
  // canvas out: the page's fit, the full screen, or anything that says so
  // by a 'quorblix-layout' event. Its cells are the canvas's 9 by 16 pixels,
  // scaled as the canvas is, so the grid is exact at every scale.
  let placing = 0;
  function place() {
    placing = 0;
    const box = canvas.getBoundingClientRect();
    layer.style.transform = `translate(${box.left}px, ${box.top}px) scale(${box.width / canvas.width}, ` +
                            `${box.height / canvas.height})`;
  }
  function placeSoon() {
    if (placing === 0) placing = requestAnimationFrame(place);
  }
  window.addEventListener('resize', placeSoon);
  window.addEventListener('quorblix-layout', placeSoon);
  if (typeof ResizeObserver !== 'undefined') new ResizeObserver(placeSoon).observe(canvas);

  // With text selected in the layer, the copy keys copy it rather than
  // reach the game.
  function selectionInLayer() {
    const selection = window.getSelection();
    return selection !== null && !selection.isCollapsed && layer.contains(selection.anchorNode);
  }
  window.addEventListener('keydown', (event) => {
    const copyKey = ((event.ctrlKey || event.metaKey) && !event.altKey && event.key.toLowerCase() === 'c') ||
                    (event.ctrlKey && event.key === 'Insert');
    if (copyKey && selectionInLayer()) event.stopImmediatePropagation();
  }, true);

  return { textRow, announce };
})();
