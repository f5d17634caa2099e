// Texts beyond ASCII in a real browser: a Windows-1252 CSV file opens and
// the grid draws its texts; "é" typed on a keyboard that has it shows in
// the zoom field, a character the code page lacks beeps, and the server
// goes on serving. Screenshots go to build/test-artifacts.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import {
  start, hostWindows, modal, control, clickAt, artifacts, ids, toolbarButton,
} from './harness.mjs';

const { IDC_ZOOM_EDIT } = ids;
const ZOOM = 'KORVI Vistel 5.0';

// A text's Windows-1252 bytes, for the few characters above 0xFF used here.
function windows1252(text) {
  const high = { '€': 0x80, 'Œ': 0x8C, '™': 0x99 };
  return Buffer.from([...text].map((c) => high[c] ?? c.charCodeAt(0)));
}

const rows = [['Café', '£ 1.50', '€ 5'], ['Zürich', 'naïve', 'Œuvre™']];
let machine;
let csvDir;
before(async () => {
  mkdirSync(artifacts, { recursive: true });
  csvDir = mkdtempSync(path.join(tmpdir(), 'tavixl-csv-'));
  const csv = path.join(csvDir, 'book.csv');
  writeFileSync(csv, windows1252(rows.map((row) => row.join(',')).join('\r\n') + '\r\n'));
  machine = await start({ args: ['--csv', csv] });
  // Every text the page draws on a canvas, to tell what the grid showed.
  await machine.page.addInitScript(() => {
    window.drawnTexts = new Set();
    const fillText = CanvasRenderingContext2D.prototype.fillText;
    CanvasRenderingContext2D.prototype.fillText = function (text, ...rest) {
      window.drawnTexts.add(String(text));
      return fillText.call(this, text, ...rest);
    };
  });
  await machine.page.reload();
});
after(async () => {
  await machine?.stop();
  if (csvDir) rmSync(csvDir, { recursive: true, force: true });
});

const shot = (name) => machine.page.screenshot({ path: path.join(artifacts, `${name}.png`) });

// A key as a keyboard that has the character sends it: a trusted keydown
// whose key is the character.
async function typeOnKeyboard(cdp, character) {
  await cdp.send('Input.dispatchKeyEvent',
                 { type: 'keyDown', key: character, text: character, unmodifiedText: character });
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: character });
}

test('a Windows-1252 CSV opens and the grid shows its texts', async () => {
  const { page, snapshots } = machine;
  const s = await snapshots.until((s) => hostWindows(s)[0]?.host.grid && s, 'the grid');
  const cells = hostWindows(s)[0].host.grid.cells;
  for (const [r, row] of rows.entries()) {
    for (const [c, text] of row.entries()) {
      // None is a number: each lines up on the left.
      assert.deepEqual(cells.find(([cr, cc]) => cr === r && cc === c), [r, c, text, 'left']);
    }
  }
  for (const text of rows.flat()) {
    await page.waitForFunction((t) => window.drawnTexts.has(t), text);
  }
  await shot('csv-in-windows-1252');
});

test('é typed into the zoom field shows there, and the server goes on', async () => {
  const { page, snapshots, url } = machine;
  const cdp = await page.context().newCDPSession(page);
  const host = await snapshots.until((s) => hostWindows(s)[0], 'the host window');
  await clickAt(page, toolbarButton(host).rect);
  let dialog = await snapshots.until((s) => modal(s, ZOOM), 'the zoom dialog');
  await clickAt(page, control(dialog, IDC_ZOOM_EDIT).rect);
  await page.keyboard.press('Home');
  await page.keyboard.press('Shift+End');
  await typeOnKeyboard(cdp, 'é');
  const fieldText = (s) => {
    const d = modal(s, ZOOM);
    return d && control(d, IDC_ZOOM_EDIT).text;
  };
  let s = await snapshots.until((s) => fieldText(s) === 'é' && s, 'é in the field');
  // The dialog's field, not the toolbar's zoom box, which is an edit too.
  const drawnField = `#w${control(dialog, IDC_ZOOM_EDIT).handle} .edit-text`;
  await page.waitForFunction((f) => document.querySelector(f)?.textContent === 'é', drawnField);

  // A character Windows-1252 lacks is a beep, and the field stays as it was.
  const beeps = s.beeps;
  await typeOnKeyboard(cdp, '😀');
  s = await snapshots.until((s) => s.beeps === beeps + 1 && s, 'the beep');
  assert.equal(fieldText(s), 'é');
  await typeOnKeyboard(cdp, '€');
  await snapshots.until((s) => fieldText(s) === 'é€', 'é€ in the field');
  await page.waitForFunction((f) => document.querySelector(f)?.textContent === 'é€', drawnField);
  await shot('zoom-field-e-acute');

  // Still serving: the page itself, and the dialog's end on the stream.
  const response = await fetch(url);
  assert.equal(response.status, 200);
  await page.keyboard.press('Escape');
  await snapshots.until((s) => !modal(s), 'the dialog to close');
});
