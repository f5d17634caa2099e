// The sheet's scroll bars and the wheel in the real page: the grid window's
// own bars, which the page draws where the window manager lays them out;
// clicks on the arrows and the track, a drag of the thumb, a held arrow
// and turns of the wheel scroll the grid the page draws, the active cell
// left where it was.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import {
  start, hostWindows, clickAt, centre, artifacts, zoomField,
} from './harness.mjs';

let machine;
before(async () => {
  mkdirSync(artifacts, { recursive: true });
  machine = await start();
});
after(async () => { await machine?.stop(); });

const host = (s) => hostWindows(s)[0].host;
// The grid window and its own bars, as the window manager has them.
const gridWindow = (s) => hostWindows(s)[0].children.find((c) => c.handle === host(s).gridWindow);
const bar = (s, vertical) => gridWindow(s)[vertical ? 'verticalBar' : 'horizontalBar'];
// The track between a bar's arrows.
const track = (b) => (b.vertical ? [b.rect[0], b.arrowBack[3], b.rect[2], b.arrowForward[1]]
  : [b.arrowBack[2], b.rect[1], b.arrowForward[0], b.rect[3]]);
const topRow = (s) => host(s).grid.rows[0].index;
const leftColumn = (s) => host(s).grid.columns[0].index;

// The snapshot once the grid's top row and left column are these, and the
// page has drawn it.
async function scrolledTo(row, column, what) {
  const { snapshots } = machine;
  const shown = await snapshots.until(
    (s) => hostWindows(s)[0] && topRow(s) === row && leftColumn(s) === column && s, what);
  await machine.drawn();
  return shown;
}

// Where the page drew a part of a bar of the grid window, as [left, top,
// right, bottom].
async function drawnRect(snapshot, label, part) {
  const box = await machine.page.locator(`[role=scrollbar][aria-controls=w${gridWindow(snapshot).handle}]`
    + `[aria-label=${label}] [data-part=${part}]`).boundingBox();
  return [box.x, box.y, box.x + box.width, box.y + box.height];
}

test('the page draws the grid window\'s bars\' arrows and thumbs where the machine has them', async () => {
  const shown = await scrolledTo(0, 0, 'the sheet from A1');
  for (const [label, vertical] of [['Vertical', true], ['Horizontal', false]]) {
    for (const part of ['arrowBack', 'arrowForward', 'thumb']) {
      assert.deepEqual(await drawnRect(shown, label, part), bar(shown, vertical)[part], `${label} ${part}`);
    }
  }
  // They scroll the grid, which is the grid window.
  const canvas = await machine.page.locator(`#w${gridWindow(shown).handle}`).boundingBox();
  assert.deepEqual([canvas.x, canvas.y, canvas.x + canvas.width, canvas.y + canvas.height],
    host(shown).grid.rect);
  await machine.page.screenshot({ path: path.join(artifacts, 'scroll-bars.png') });
});

test('the arrows scroll by a row or a column and the track by a page', async () => {
  const { page } = machine;
  let shown = await scrolledTo(0, 0, 'the sheet from A1');
  const active = host(shown).grid.active;
  await clickAt(page, bar(shown, true).arrowForward);
  shown = await scrolledTo(1, 0, 'one row down');
  await clickAt(page, bar(shown, false).arrowForward);
  shown = await scrolledTo(1, 1, 'one column right');
  await clickAt(page, bar(shown, false).arrowBack);
  shown = await scrolledTo(1, 0, 'one column back');
  await clickAt(page, bar(shown, true).arrowBack);
  shown = await scrolledTo(0, 0, 'one row up');

  // Below the thumb: the next page, which starts with the first row that
  // did not show whole.
  const { grid } = host(shown);
  const vertical = bar(shown, true);
  const cellBottom = grid.rect[3];
  const whole = grid.rows.filter((r) => r.top + r.height <= cellBottom).length;
  const below = [track(vertical)[0], vertical.thumb[3], track(vertical)[2], track(vertical)[3]];
  await clickAt(page, below);
  shown = await scrolledTo(whole, 0, 'a page down');
  const { thumb } = bar(shown, true);
  const above = track(bar(shown, true));
  await clickAt(page, [above[0], above[1], above[2], thumb[1]]);
  shown = await scrolledTo(0, 0, 'a page up');
  assert.deepEqual(host(shown).grid.active, active);
});

test('dragging the thumb scrolls the grid as it goes and leaves it where it is let go', async () => {
  const { page, snapshots } = machine;
  let shown = await scrolledTo(0, 0, 'the sheet from A1');
  const { thumb, rangeMax } = bar(shown, true);
  const along = track(bar(shown, true));
  const from = centre(thumb);
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  const halfWay = from.y + Math.round((along[3] - along[1] - (thumb[3] - thumb[1])) / 2);
  await page.mouse.move(from.x, halfWay, { steps: 4 });
  shown = await snapshots.until((s) => bar(s, true).pressed === 'thumb'
    && bar(s, true).thumb[1] + (thumb[3] - thumb[1]) / 2 === halfWay && topRow(s) === bar(s, true).position
    && s, 'the thumb half way');
  const row = topRow(shown);
  assert.ok(row > rangeMax / 3 && row < 2 * rangeMax / 3, `half way down is row ${row}`);
  await machine.drawn();
  assert.deepEqual(await drawnRect(shown, 'Vertical', 'thumb'), bar(shown, true).thumb);
  await page.mouse.up();
  shown = await snapshots.until((s) => bar(s, true).pressed === '' && s, 'the thumb let go');
  assert.equal(topRow(shown), row);
  await clickAt(page, bar(shown, true).arrowBack);
  await scrolledTo(row - 1, 0, 'a row above where the thumb was let go');
});

test('a notch of the wheel scrolls the sheet under the pointer by three rows', async () => {
  const { page, snapshots } = machine;
  await machine.drawn();
  const shown = snapshots.latest;
  const row = topRow(shown);
  const column = leftColumn(shown);
  const { x, y } = centre(host(shown).grid.rect);
  await page.mouse.move(x, y);
  await page.mouse.wheel(0, 100);
  await scrolledTo(row + 3, column, 'three rows down');
  await page.mouse.wheel(0, 200);
  await scrolledTo(row + 9, column, 'six more rows down');
  await page.mouse.wheel(0, -100);
  await scrolledTo(row + 6, column, 'three rows back up');
});

test('the wheel with Ctrl zooms the window in steps the zoom box shows, and leaves the browser its zoom keys',
     async () => {
  const { page, snapshots } = machine;
  await machine.drawn();
  const shown = snapshots.latest;
  const zoom = host(shown).grid.zoom;
  const row = topRow(shown);
  const { x, y } = centre(host(shown).grid.rect);
  await page.mouse.move(x, y);
  await page.keyboard.down('Control');
  await page.mouse.wheel(0, -100);
  const zoomedIn = await snapshots.until((s) => host(s).grid.zoom === zoom + 15 && s,
    `the window at ${zoom + 15}%`);
  assert.equal(topRow(zoomedIn), row, 'the sheet did not scroll');
  await page.mouse.wheel(0, 200);
  const zoomedOut = await snapshots.until((s) => host(s).grid.zoom === zoom - 15 && s,
    `the window at ${zoom - 15}%`);
  await page.keyboard.up('Control');
  assert.equal(zoomField(hostWindows(zoomedOut)[0]).text, `${zoom - 15}%`);
  // The browser's own zoom keys are not the machine's: the page lets them be.
  const kept = await page.evaluate(() => {
    const press = new KeyboardEvent('keydown', { key: '+', ctrlKey: true, cancelable: true });
    window.dispatchEvent(press);
    return !press.defaultPrevented;
  });
  assert.ok(kept, 'Ctrl+plus was kept from the browser');
});

test('the down arrow held scrolls on, a row at a time, until it is let go', async () => {
  const { page, snapshots } = machine;
  await machine.drawn();
  const shown = snapshots.latest;
  const row = topRow(shown);
  const { x, y } = centre(bar(shown, true).arrowForward);
  await page.mouse.move(x, y);
  await page.mouse.down();
  // The platform's timer repeats the press: the page only holds the button.
  await snapshots.until((s) => bar(s, true).pressed === 'lineForward' && topRow(s) >= row + 3 && s,
    'three rows down with the arrow held');
  await machine.drawn();
  assert.deepEqual((await page.locator(`[aria-controls=w${gridWindow(shown).handle}]`
    + '[aria-label=Vertical] .pressed').evaluateAll((parts) => parts.map((p) => p.dataset.part))),
  ['arrowForward']);
  await page.mouse.up();
  const letGo = await snapshots.until((s) => bar(s, true).pressed === '' && s, 'the arrow let go');
  assert.equal(bar(letGo, true).position, topRow(letGo));
});
