// Input-to-paint latency in the real browser: the time from the page's
// input handler to the page having drawn the snapshot answering the input
// (web/bench.js, which the page loads with ?bench=1, measures it by the
// snapshots' inputSeq, docs/protocol.md "seq"), which the
// browser shows with its next frame; for slider
// drags and keystrokes in the zoom dialog and for their floors, the same
// round trips for inputs the machine answers with nothing but the input's
// number: a pointer move over the grid, and Home with A1 already active (the
// browser holds back other work for a frame after a key, not after a move,
// so each measurement has the floor of its own kind of input). Once over a
// sheet at 100%, once over the same sheet at 10% with at least 65,000
// filled cells on show. Then a second table: a zoom change, from its input
// (OK, a fit button, a double-click in the fixed list) to the sheet drawn at
// the new zoom, over the same sheet, where a change to 10% must paint within
// 4 x the pointer floor's p95 at 100% and any other within two frames; and
// scrolling by a page (Page Down, then Page Up back) at 100% and at 10% over
// a tall sheet of 16384 rows by 30 columns, where the page at 10% must
// paint within 1.5 x the p95 at 100% of the same run. The bench fails when
// a goal of the second table is missed. Prints both tables and writes them
// to build/bench-latency.txt.
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import {
  start, hostWindows, modal, control, centre, clickAt, ids, toolbarButton, zoomBox, zoomList,
  entryRect,
} from '../tests/browser/harness.mjs';

const EVENTS = Number(process.env.BENCH_EVENTS || 300);
const WARMUP = 20;
const ZOOM_EVENTS = Number(process.env.BENCH_ZOOM_EVENTS || 30);
// Changes made unmeasured before each row's, as the first table's events:
// the page's first drawings of a zoomed-out sheet are its script's slowest.
const ZOOM_WARMUP = 3;
const COLUMNS = 256, ROWS = 500;
const TALL_COLUMNS = 30, TALL_ROWS = 16384;
// Pages down before turning back up: at 10% a page is some 600 rows.
const PAGES_EACH_WAY = 20;
const PAGE_BOUND = 1.5;
// A zoom change to 10% within this many times the pointer floor's p95 at
// 100%: about two frames where the floor is 3 ms. Any other change within
// two frames.
const ZOOM_OUT_BOUND = 4;
const TWO_FRAMES_MS = 33;
const {
  IDOK, IDCANCEL, IDC_SLIDER, IDC_ZOOM_EDIT, IDC_FIXED_LIST, IDC_FIT_SELECTION, IDC_FIT_USED_AREA,
} = ids;
const ZOOM = 'KORVI Vistel 5.0';
const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..');

const scratch = mkdtempSync(path.join(tmpdir(), 'tavixl-bench-'));
function writeSheet(name, columns, rows) {
  const file = path.join(scratch, name);
  const lines = [];
  for (let r = 0; r < rows; ++r) {
    const row = [];
    for (let c = 0; c < columns; ++c) row.push(String((r * columns + c) % 1000));
    lines.push(row.join(','));
  }
  writeFileSync(file, lines.join('\n') + '\n');
  return file;
}
const csv = writeSheet('big.csv', COLUMNS, ROWS);
const tallCsv = writeSheet('tall.csv', TALL_COLUMNS, TALL_ROWS);

const SETTINGS = '10,400,5,150,0,0,0,0,10,100,400,0,0';
async function startBench(file) {
  const started = await start({ args: ['--csv', file], settings: SETTINGS });
  await started.page.goto(`${started.url}&bench=1`);
  await started.page.waitForFunction(() => window.__latency && window.__gridsDrawn);
  return started;
}
let machine = await startBench(csv);
let { page, snapshots } = machine;
const firstHost = (s) => hostWindows(s)[0];

// One input, then the wait for its paint; answers nothing, the page keeps the time.
async function measure(count, act) {
  await page.evaluate(() => { window.__latency.length = 0; });
  for (let i = 0; i < WARMUP + count; ++i) {
    if (i === WARMUP) await page.evaluate(() => { window.__latency.length = 0; });
    const before = await page.evaluate(() => window.__latency.length);
    await act(i);
    await page.waitForFunction((n) => window.__latency.length > n, before, { timeout: 10000 });
  }
  const times = await page.evaluate(() => window.__latency.map((e) => e.ms));
  return times.slice(0, count);
}

async function openZoomDialog() {
  const host = await snapshots.until((s) => firstHost(s), 'the host window');
  await clickAt(page, toolbarButton(host).rect);
  return snapshots.until((s) => modal(s, ZOOM), 'the zoom dialog');
}

async function pointerFloor() {
  const grid = firstHost(snapshots.latest).host.grid.rect;
  const at = { x: Math.round((grid[0] + grid[2]) / 2), y: Math.round((grid[1] + grid[3]) / 2) };
  return measure(EVENTS, (i) => page.mouse.move(at.x + (i % 2 ? 3 : -3), at.y));
}

async function keyFloor() {
  const active = firstHost(snapshots.latest).host.grid.active;
  if (active[0] !== 0 || active[1] !== 0) throw new Error(`A1 is not active but ${active}`);
  return measure(EVENTS, () => page.keyboard.press('Home'));
}

async function sliderDrag(dialog) {
  const slider = control(dialog, IDC_SLIDER);
  const thumb = centre(slider.thumb);
  const from = { x: slider.rect[0] + thumb.x, y: slider.rect[1] + thumb.y };
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  // To and fro along the track, 4 pixels a move.
  const times = await measure(EVENTS, (i) => {
    const phase = i % 20;
    const offset = (phase < 10 ? phase : 20 - phase) * 4 - 20;
    return page.mouse.move(from.x + offset, from.y);
  });
  await page.mouse.up();
  return times;
}

async function keystrokes(dialog) {
  await clickAt(page, control(dialog, IDC_ZOOM_EDIT).rect);
  await page.keyboard.press('End');
  return measure(EVENTS, (i) => page.keyboard.press(i % 2 ? 'Backspace' : '5'));
}

// Each measurement with the index of its floor.
async function round(label) {
  const results = [];
  results.push({ kind: 'floor: pointer move over the grid', label, times: await pointerFloor() });
  results.push({ kind: 'floor: Home key over the grid', label, times: await keyFloor() });
  const dialog = await openZoomDialog();
  results.push({ kind: 'slider drag', label, times: await sliderDrag(dialog), floor: 0 });
  results.push({ kind: 'keystroke in the zoom field', label, times: await keystrokes(dialog),
                 floor: 1 });
  return results;
}

// The window's zoom set from the toolbar's zoom box, untimed.
async function setZoom(zoom) {
  const host = await snapshots.until((s) => !modal(s) && firstHost(s), 'the host window');
  if (host.host.grid.zoom === zoom) return;
  const box = zoomBox(host);
  await page.mouse.click(box.comboButton[0] + 4, box.comboButton[1] + 4);
  const list = await snapshots.until((s) => zoomList(s, firstHost(s)), 'the zoom box open');
  await clickAt(page, entryRect(list, list.entries.indexOf(`${zoom}%`)));
  await snapshots.until((s) => firstHost(s).host.grid.zoom === zoom, `the grid at ${zoom}%`);
}

// The page's time from an input (the first `type` event with the given
// click count, caught before the page's own handler) to the first grid it
// drew at `zoom`.
async function timeZoomChange(zoom, { type, detail }, act) {
  await page.evaluate(({ type, detail }) => {
    window.__gridsDrawn.length = 0;
    window.__inputAt = null;
    const note = (event) => {
      if (event.detail !== detail || window.__inputAt !== null) return;
      window.__inputAt = performance.now();
      removeEventListener(type, note, true);
    };
    addEventListener(type, note, true);
  }, { type, detail });
  await act();
  const handle = await page.waitForFunction((zoom) => {
    const drawn = window.__gridsDrawn.find((g) => g.zoom === zoom);
    return drawn && window.__inputAt !== null ? drawn.at - window.__inputAt : null;
  }, zoom, { timeout: 10000 });
  return handle.jsonValue();
}

// A fixed list entry's screen rectangle, where the machine lays it out,
// cut to the rows on show.
function shownEntryRect(list, text) {
  const index = list.entries.indexOf(text);
  const [left, top, right, bottom] = entryRect(list, index);
  if (index < list.topIndex || top >= list.itemArea[3]) {
    throw new Error(`${text} is not on show in the fixed list`);
  }
  return [left, top, right, Math.min(bottom, list.itemArea[3])];
}

const RELEASE = { type: 'mouseup', detail: 1 };
const SECOND_PRESS = { type: 'mousedown', detail: 2 };
const zoomInputs = [
  { input: 'OK', when: () => true, event: RELEASE, async act(dialog, to) {
    await clickAt(page, control(dialog, IDC_ZOOM_EDIT).rect);
    await page.keyboard.press('Home');
    await page.keyboard.press('Shift+End');
    await page.keyboard.type(`${to}%`);
    return () => clickAt(page, control(dialog, IDOK).rect);
  } },
  { input: 'Fit Used Area', when: (to) => to === 10, event: RELEASE, async act(dialog) {
    return () => clickAt(page, control(dialog, IDC_FIT_USED_AREA).rect);
  } },
  { input: 'Fit Selection (A1)', when: (to) => to === 400, event: RELEASE, async act(dialog) {
    return () => clickAt(page, control(dialog, IDC_FIT_SELECTION).rect);
  } },
  { input: 'fixed list double-click', when: () => true, event: SECOND_PRESS, async act(dialog, to) {
    const { x, y } = centre(shownEntryRect(control(dialog, IDC_FIXED_LIST), `${to}%`));
    return () => page.mouse.dblclick(x, y);
  } },
];

async function zoomChanges() {
  const results = [];
  for (const [from, to] of [[100, 10], [10, 100], [100, 400]]) {
    for (const { input, when, event, act } of zoomInputs) {
      if (!when(to)) continue;
      const times = [];
      for (let i = 0; i < ZOOM_WARMUP + ZOOM_EVENTS; ++i) {
        await setZoom(from);
        const dialog = await openZoomDialog();
        const timed = await act(dialog, to);
        times.push(await timeZoomChange(to, event, timed));
        await snapshots.until((s) => !modal(s), 'the dialog to close');
      }
      results.push({ change: `${from}% -> ${to}%`, to, input, times: times.slice(ZOOM_WARMUP) });
    }
  }
  return results;
}

// Page Down a number of times and Page Up as many, over and over, each
// timed from its key to the paint of the snapshot that answers it.
async function pageScrolls() {
  return measure(EVENTS, (i) => page.keyboard.press(
    Math.floor(i / PAGES_EACH_WAY) % 2 === 0 ? 'PageDown' : 'PageUp'));
}

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
}

const rows = [];
const zoomRows = [];
let cellsShown = 0;
const missed = [];
let pointerFloorAt100 = NaN;
try {
  const normal = await round('100%');
  pointerFloorAt100 = percentile([...normal[0].times].sort((a, b) => a - b), 95);
  // Zoom the window to 10%: the whole dialog's road, typed.
  let dialog = modal(snapshots.latest, ZOOM);
  await clickAt(page, control(dialog, IDC_ZOOM_EDIT).rect);
  await page.keyboard.press('Home');
  await page.keyboard.press('Shift+End');
  await page.keyboard.type('10%');
  await clickAt(page, control(dialog, IDOK).rect);
  const small = await snapshots.until((s) => !modal(s) && firstHost(s).host.grid.zoom === 10 && s,
                                      'the grid at 10%');
  const { grid } = firstHost(small).host;
  const shownColumns = new Set(grid.columns.map((c) => c.index));
  const shownRows = new Set(grid.rows.map((r) => r.index));
  cellsShown = grid.cells.filter(([r, c]) => shownRows.has(r) && shownColumns.has(c)).length;
  const tenth = await round('10%');
  dialog = modal(snapshots.latest, ZOOM);
  await clickAt(page, control(dialog, IDCANCEL).rect);
  await snapshots.until((s) => !modal(s), 'the dialog to close');
  for (const { change, to, input, times } of await zoomChanges()) {
    const sorted = [...times].sort((a, b) => a - b);
    const p95 = percentile(sorted, 95);
    const bound = to === 10 ? ZOOM_OUT_BOUND * pointerFloorAt100 : TWO_FRAMES_MS;
    if (p95 > bound) missed.push(`${change} by ${input} took ${p95.toFixed(1)} ms, over ${bound.toFixed(1)} ms`);
    zoomRows.push([change, input, String(sorted.length), percentile(sorted, 50).toFixed(1),
                   p95.toFixed(1), percentile(sorted, 99).toFixed(1),
                   (p95 / pointerFloorAt100).toFixed(2), p95 <= bound ? 'yes' : 'no']);
  }

  for (const group of [normal, tenth]) {
    const sortedOf = (times) => [...times].sort((a, b) => a - b);
    for (const { kind, label, times, floor } of group) {
      const isFloor = floor === undefined;
      const floorP95 = percentile(sortedOf(group[isFloor ? 0 : floor].times), 95);
      const sorted = sortedOf(times);
      const p95 = percentile(sorted, 95), p99 = percentile(sorted, 99);
      const pointerFloorP95 = percentile(sortedOf(group[0].times), 95);
      rows.push([label, kind, String(sorted.length), percentile(sorted, 50).toFixed(1),
                 p95.toFixed(1), p99.toFixed(1), isFloor ? '-' : (p95 / floorP95).toFixed(2),
                 isFloor ? '-' : (p95 <= 1.2 * floorP95 && p99 < 33 ? 'yes' : 'no'),
                 (p95 / pointerFloorP95).toFixed(2)]);
    }
  }
  await machine.stop();

  // The tall sheet, paged through at 100% and then at 10%.
  machine = await startBench(tallCsv);
  ({ page, snapshots } = machine);
  await snapshots.until((s) => firstHost(s), 'the host window');
  const paged = [];
  for (const zoom of [100, 10]) {
    await setZoom(zoom);
    const sorted = [...await pageScrolls()].sort((a, b) => a - b);
    paged.push({ zoom, sorted, p95: percentile(sorted, 95) });
  }
  for (const { zoom, sorted, p95 } of paged) {
    const bound = PAGE_BOUND * paged[0].p95;
    const met = zoom === 100 ? '-' : (p95 <= bound ? 'yes' : 'no');
    if (met === 'no') missed.push(`a page at 10% took ${p95.toFixed(1)} ms, over ${bound.toFixed(1)} ms`);
    zoomRows.push([`page at ${zoom}%`, 'Page Down/Up', String(sorted.length),
                   percentile(sorted, 50).toFixed(1), p95.toFixed(1),
                   percentile(sorted, 99).toFixed(1), (p95 / pointerFloorAt100).toFixed(2), met]);
  }
} finally {
  await machine.stop();
  rmSync(scratch, { recursive: true, force: true });
}

function table(header, body) {
  const widths = header.map((h, i) => Math.max(h.length, ...body.map((r) => r[i].length)));
  const format = (r) => r.map((v, i) => (i < 2 ? v.padEnd(widths[i]) : v.padStart(widths[i])))
    .join('  ');
  return [format(header), format(widths.map((w) => '-'.repeat(w))), ...body.map(format)];
}

const text = [
  `Input-to-paint latency, ${EVENTS} events each after ${WARMUP} unmeasured; ` +
    `sheet ${COLUMNS}x${ROWS}, ${cellsShown} filled cells on show at 10%.`,
  'Goal: p95 within 1.2 x its floor\'s p95 (pointer floor for drags, key floor for ' +
    'keystrokes) and p99 under 33 ms.',
  ...table(['zoom', 'kind', 'n', 'median ms', 'p95 ms', 'p99 ms', 'p95/floor', 'goal met',
            'p95/pointer floor'], rows),
  '',
  `Zoom change, from its input to the sheet drawn at the new zoom, ${ZOOM_EVENTS} each ` +
    `after ${ZOOM_WARMUP} unmeasured; ` +
    'same sheet.',
  `Goal: p95 of a change to 10% within ${ZOOM_OUT_BOUND} x the pointer floor's p95 at 100% ` +
    `(${pointerFloorAt100.toFixed(1)} ms), of any other within ${TWO_FRAMES_MS} ms (two frames).`,
  `Then a page scrolled, ${EVENTS} each, on a sheet of ${TALL_COLUMNS}x${TALL_ROWS}: ` +
    `goal: p95 at 10% within ${PAGE_BOUND} x the p95 at 100%.`,
  ...table(['change', 'input', 'n', 'median ms', 'p95 ms', 'p99 ms', 'p95/pointer floor',
            'goal met'], zoomRows),
  '',
].join('\n');
process.stdout.write(text);
mkdirSync(path.join(root, 'build'), { recursive: true });
writeFileSync(path.join(root, 'build', 'bench-latency.txt'), text);
for (const line of missed) process.stderr.write(`bench: ${line}\n`);
if (missed.length) process.exitCode = 1;
