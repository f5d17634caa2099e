// The sheet as the page draws it at each of the host's own zooms, chosen
// from the toolbar's zoom box: headings in proportion to the cells, a grid
// over the whole cell area whether filled or not, and no line drawn closer
// to the next than the eye can tell apart; and a zoom change that sends no
// cell text again. Screenshots go to build/test-artifacts.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import {
  start, hostWindows, modal, clickAt, artifacts, zoomBox, zoomList, entryRect,
} from './harness.mjs';

const ZOOMS = [10, 25, 50, 75, 100, 200, 400];
const GRIDLINE = [192, 192, 192];

let machine;
before(async () => {
  mkdirSync(artifacts, { recursive: true });
  // The sample workbook: a table from B2, with column A and row 1 empty.
  machine = await start();
});
after(async () => { await machine?.stop(); });

async function chooseZoom(zoom) {
  const { page, snapshots } = machine;
  const host = await snapshots.until((s) => !modal(s) && hostWindows(s)[0], 'the host');
  const box = zoomBox(host);
  await page.mouse.click(box.comboButton[0] + 4, box.comboButton[1] + 4);
  const list = await snapshots.until((s) => zoomList(s, hostWindows(s)[0]), 'the zoom box open');
  await clickAt(page, entryRect(list, list.entries.indexOf(`${zoom}%`)));
  const grid = await snapshots.until((s) => {
    const h = hostWindows(s)[0];
    return !zoomBox(h).dropped && h.host.grid.zoom === zoom && h.host.grid;
  }, `the grid at ${zoom}%`);
  await machine.drawn();
  return grid;
}

// The canvas's pixels along one line: a row (y given) or a column (x given),
// each as [r, g, b], in the grid's own coordinates.
async function pixelsAlong(grid, { x, y }) {
  return machine.page.evaluate(({ x, y, width, height }) => {
    const canvas = document.querySelector('#screen canvas');
    const g = canvas.getContext('2d');
    const scale = canvas.width / width;
    const data = x === undefined
      ? g.getImageData(0, Math.floor(y * scale), canvas.width, 1).data
      : g.getImageData(Math.floor(x * scale), 0, 1, canvas.height).data;
    const step = Math.round(scale);
    const pixels = [];
    for (let i = 0; i < data.length / 4; i += step) pixels.push([data[4 * i], data[4 * i + 1], data[4 * i + 2]]);
    return pixels.slice(0, x === undefined ? width : height);
  }, { x, y, width: grid.rect[2] - grid.rect[0], height: grid.rect[3] - grid.rect[1] });
}

const same = (a, b) => a.every((v, i) => v === b[i]);
const isDark = ([r, g, b]) => r + g + b < 3 * 64;

// Where a colour occurs along a line of pixels, from `from` on.
function positionsOf(pixels, colour, from) {
  return pixels.flatMap((p, i) => (i >= from && same(p, colour) ? [i] : []));
}

for (const zoom of ZOOMS) {
  test(`at ${zoom}% the headings scale with the cells and the grid covers the cell area`, async () => {
    const grid = await chooseZoom(zoom);
    await machine.page.screenshot({ path: path.join(artifacts, `grid-at-${zoom}.png`) });
    const scaled = (pixels) => Math.max(1, Math.floor(pixels * zoom / 100));
    assert.equal(grid.headerWidth, scaled(40));
    assert.equal(grid.headerHeight, scaled(17));
    assert.equal(grid.columns[0].width, scaled(64));

    // Down the middle of column A, which is empty, then along the top
    // pixels of the row below the first line found, above any text: the
    // gridlines reach across the whole cell area, at least a few pixels
    // apart, however small the cells.
    const width = grid.rect[2] - grid.rect[0];
    const height = grid.rect[3] - grid.rect[1];
    const columnA = await pixelsAlong(grid, { x: grid.headerWidth + Math.floor(grid.columns[0].width / 2) });
    const horizontals = positionsOf(columnA, GRIDLINE, grid.headerHeight);
    assert.ok(horizontals.length >= 2, `horizontal gridlines at ${zoom}%: ${horizontals}`);
    const row = await pixelsAlong(grid, { y: horizontals[0] + 1 });
    const verticals = positionsOf(row, GRIDLINE, grid.headerWidth);
    for (const [name, lines, from, to, cell] of [
      ['vertical', verticals, grid.headerWidth, width, grid.columns[0].width],
      ['horizontal', horizontals, grid.headerHeight, height, grid.rows[0].height],
    ]) {
      const gaps = [lines[0] - from, ...lines.slice(1).map((at, i) => at - lines[i]), to - lines.at(-1)];
      const widest = Math.max(cell, 3) + cell;
      assert.ok(lines.length >= 2 && gaps.every((gap) => gap <= widest),
                `${name} gridlines cross the cell area at ${zoom}%: ${lines.slice(0, 12)}`);
      assert.ok(gaps.slice(1, -1).every((gap) => gap >= 3), `${name} gridlines too close at ${zoom}%: ${lines.slice(0, 12)}`);
    }

    // The row headings are a grey strip with separators, not a dark band.
    // Along its left edge, clear of the numbers.
    const headings = await pixelsAlong(grid, { x: 1 });
    const strip = headings.slice(grid.headerHeight, height);
    const dark = strip.filter(isDark).length;
    assert.ok(dark <= strip.length * 0.4, `${dark} of ${strip.length} heading pixels are dark at ${zoom}%`);
  });
}

// What travels for a zoom change is what changed: the grid, and no cell
// texts, which came once for every zoom the window can show.
test('a zoom change sends a new grid and no cell block', async () => {
  const { snapshots } = machine;
  const before = await chooseZoom(100);
  const blocks = snapshots.cellEvents;
  for (const zoom of [10, 400, 100]) {
    const grid = await chooseZoom(zoom);
    assert.equal(snapshots.cellEvents, blocks, `blocks sent for the change to ${zoom}%`);
    assert.deepEqual(grid.cellBlocks, before.cellBlocks);
    assert.ok(grid.cells.some(([, , text]) => text === 'Region'));
  }
});

// Text too small to read is a grey bar where the text would stand: along
// the middle of a row of the table, a bar in each filled cell and none in
// the empty ones either side of it.
const BAR = [128, 128, 128];
for (const zoom of ZOOMS.filter((z) => z <= 25)) {
  test(`at ${zoom}% each filled cell of a row is a bar and each empty one is blank`, async () => {
    const grid = await chooseZoom(zoom);
    assert.ok(grid.fontSize < 5, `the cell font at ${zoom}% is ${grid.fontSize} pixels`);
    const row = grid.rows.find((r) => r.index === 2);
    const barTop = Math.floor(row.top + row.height / 2 - Math.max(1, Math.round(grid.fontSize / 2)) / 2);
    const pixels = await pixelsAlong(grid, { y: barTop - grid.rect[1] });
    const filled = new Set(grid.cells.filter(([r]) => r === 2).map(([, c]) => c));
    assert.ok(filled.size >= 5, `row 3 has ${filled.size} filled cells`);
    for (const column of grid.columns.slice(0, Math.max(...filled) + 3)) {
      const from = column.left - grid.rect[0];
      const inside = pixels.slice(from, from + column.width);
      assert.equal(inside.some((p) => same(p, BAR)), filled.has(column.index),
                   `column ${column.name} of row 3 at ${zoom}%: ${JSON.stringify(inside)}`);
    }
  });
}
