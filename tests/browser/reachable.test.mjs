// A dialog stays within reach when the browser window shrinks: the machine
// moves it back onto its smaller screen, as the platform's shell does, and
// the page draws it there, inside the page, where it still takes its keys.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { start, hostWindows, modal, artifacts } from './harness.mjs';

const ZOOM = 'KORVI Vistel 5.0';

let machine;
before(async () => {
  mkdirSync(artifacts, { recursive: true });
  machine = await start();
});
after(async () => { await machine?.stop(); });

test('a dialog near the bottom right corner is moved back inside a screen shrunk to 640 x 400',
     async () => {
  const { page, snapshots } = machine;
  await snapshots.until((s) => hostWindows(s)[0]?.host, 'the host window');
  // The command from the Macro menu, with the pointer near the corner: the
  // dialog opens with its slider's thumb under it, against the edges.
  await page.mouse.move(1000, 740);
  await page.keyboard.press('Alt+M');
  await snapshots.until((s) => s.windows.some((w) => w.kind === 'menu'), 'the Macro menu');
  await page.keyboard.press('Enter');
  const opened = await snapshots.until((s) => modal(s, ZOOM), 'the zoom dialog');
  assert.ok(opened.rect[2] > 640 || opened.rect[3] > 400,
            `the dialog opened at ${opened.rect}, inside the smaller screen already`);

  await page.setViewportSize({ width: 640, height: 400 });
  const moved = await snapshots.until(
    (s) => s.screen.width === 640 && s.screen.height === 400 && modal(s, ZOOM)?.rect[2] <= 640 &&
      modal(s, ZOOM)?.rect[3] <= 400 && modal(s, ZOOM),
    'the zoom dialog inside the 640 x 400 screen');
  assert.ok(moved.rect[0] >= 0 && moved.rect[1] >= 0, `the dialog at ${moved.rect}`);
  await machine.drawn();
  const drawn = await page.evaluate((caption) => {
    const title = [...document.querySelectorAll('#screen .title-bar-text')]
      .find((element) => element.textContent === caption);
    const frame = title.closest('.window').getBoundingClientRect();
    return { left: frame.left, top: frame.top, right: frame.right, bottom: frame.bottom };
  }, ZOOM);
  assert.ok(drawn.left >= 0 && drawn.top >= 0 && drawn.right <= 640 && drawn.bottom <= 400,
            `the page drew the dialog at ${JSON.stringify(drawn)}`);
  await page.screenshot({ path: path.join(artifacts, 'dialog-on-a-smaller-screen.png') });

  // Still the dialog's keys: Escape closes it.
  await page.keyboard.press('Escape');
  await snapshots.until((s) => !modal(s, ZOOM), 'the zoom dialog closed');
});
