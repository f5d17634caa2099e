// The sheet's scroll bars and the wheel in the real page: the page draws
// each bar's arrows and thumb where the machine lays them out, and clicks on
// the arrows and the track, a drag of the thumb and turns of the wheel
// scroll the grid the page draws, the active cell left where it was.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { start, hostWindows, clickAt, centre, artifacts } from './harness.mjs';

let machine;
before(async () => {
  mkdirSync(artifacts, { recursive: true });
  machine = await start();
});
after(async () => { await machine?.stop(); });

const host = (s) => hostWindows(s)[0].host;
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

// Where the page drew a part of a bar, as [left, top, right, bottom].
async function drawnRect(label, part) {
  const box = await machine.page.locator(`[role=scrollbar][aria-label=${label}] [data-part=${part}]`)
    .boundingBox();
  return [box.x, box.y, box.x + box.width, box.y + box.height];
}

test('the page draws the bars\' arrows and thumbs where the machine has them', async () => {
  const shown = await scrolledTo(0, 0, 'the sheet from A1');
  for (const [label, bar] of [['Rows', host(shown).verticalBar], ['Columns', host(shown).horizontalBar]]) {
    for (const part of ['arrowBack', 'arrowForward', 'thumb']) {
      assert.deepEqual(await drawnRect(label, part), bar[part], `${label} ${part}`);
    }
  }
  await machine.page.screenshot({ path: path.join(artifacts, 'scroll-bars.png') });
});

test('the arrows scroll by a row or a column and the track by a page', async () => {
  const { page } = machine;
  let shown = await scrolledTo(0, 0, 'the sheet from A1');
  const active = host(shown).grid.active;
  await clickAt(page, host(shown).verticalBar.arrowForward);
  shown = await scrolledTo(1, 0, 'one row down');
  await clickAt(page, host(shown).horizontalBar.arrowForward);
  shown = await scrolledTo(1, 1, 'one column right');
  await clickAt(page, host(shown).horizontalBar.arrowBack);
  shown = await scrolledTo(1, 0, 'one column back');
  await clickAt(page, host(shown).verticalBar.arrowBack);
  shown = await scrolledTo(0, 0, 'one row up');

  // Below the thumb: the next page, which starts with the first row that
  // did not show whole.
  const { verticalBar, grid } = host(shown);
  const cellBottom = grid.rect[3];
  const whole = grid.rows.filter((r) => r.top + r.height <= cellBottom).length;
  const below = [verticalBar.track[0], verticalBar.thumb[3], verticalBar.track[2], verticalBar.track[3]];
  await clickAt(page, below);
  shown = await scrolledTo(whole, 0, 'a page down');
  const { thumb, track } = host(shown).verticalBar;
  await clickAt(page, [track[0], track[1], track[2], thumb[1]]);
  shown = await scrolledTo(0, 0, 'a page up');
  assert.deepEqual(host(shown).grid.active, active);
});

test('dragging the thumb scrolls the grid as it goes and leaves it where it is let go', async () => {
  const { page, snapshots } = machine;
  let shown = await scrolledTo(0, 0, 'the sheet from A1');
  const { thumb, track, maximum } = host(shown).verticalBar;
  const from = centre(thumb);
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  const halfWay = from.y + Math.round((track[3] - track[1] - (thumb[3] - thumb[1])) / 2);
  await page.mouse.move(from.x, halfWay, { steps: 4 });
  shown = await snapshots.until((s) => host(s).verticalBar.pressed === 'thumb'
    && host(s).verticalBar.thumb[1] + (thumb[3] - thumb[1]) / 2 === halfWay && s, 'the thumb half way');
  const row = topRow(shown);
  assert.ok(row > maximum / 3 && row < 2 * maximum / 3, `half way down is row ${row}`);
  await machine.drawn();
  assert.deepEqual(await drawnRect('Rows', 'thumb'), host(shown).verticalBar.thumb);
  await page.mouse.up();
  shown = await snapshots.until((s) => host(s).verticalBar.pressed === '' && s, 'the thumb let go');
  assert.equal(topRow(shown), row);
  await clickAt(page, host(shown).verticalBar.arrowBack);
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
