// A list whose inside is no multiple of its entries' height, drawn where
// the machine lays it out: a press on the first and on the last pixel row
// of every entry the page draws, the one cut off at the bottom too, selects
// that entry, however far the list is scrolled, and the scroll bar and its
// thumb are drawn where the machine has them. The add-in's own lists hold
// five entries exactly, so the browser tests' own add-in shows this one
// (tests/browser/list_addin.cpp). Screenshots go to build/test-artifacts.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import {
  start, hostWindows, modal, clickAt, artifacts, listAddin, toolbarButton,
} from './harness.mjs';

const CAPTION = 'List Test';

let machine;
before(async () => {
  mkdirSync(artifacts, { recursive: true });
  machine = await start({ args: ['--module', listAddin] });
  const host = await machine.snapshots.until((s) => hostWindows(s)[0], 'the host window');
  await clickAt(machine.page, toolbarButton(host).rect);
  await machine.snapshots.until((s) => modal(s, CAPTION), 'the list dialog');
});
after(async () => { await machine?.stop(); });

const listOf = (snapshot) => modal(snapshot, CAPTION)?.children.find((c) => c.kind === 'list');

// The list scrolled by presses on its scroll bar's halves until its first
// entry shown is top.
async function scrollTo(top) {
  for (;;) {
    const list = listOf(machine.snapshots.latest);
    if (list.topIndex === top) return list;
    const bar = list.scrollBar;
    const y = list.topIndex > top ? bar[1] : bar[3] - 1;
    await machine.page.mouse.click(bar[0] + 1, y);
    await machine.snapshots.until((s) => listOf(s).topIndex !== list.topIndex,
                                  `the list to scroll from ${list.topIndex} towards ${top}`);
  }
}

// What the page drew of the list: each entry's index and rectangle, the
// rectangle the entries are cut to, and the bar and its thumb.
async function drawnList(list) {
  await machine.drawn();
  return machine.page.evaluate((handle) => {
    const rectOf = (e) => {
      const r = e.getBoundingClientRect();
      return [r.left, r.top, r.right, r.bottom];
    };
    const box = document.getElementById(`w${handle}`);
    const entries = [...box.querySelectorAll('[role=option]')];
    return {
      entries: entries.map((e) => ({ index: Number(e.id.split('-').pop()), rect: rectOf(e) })),
      area: entries.length ? rectOf(entries[0].parentElement) : null,
      bar: rectOf(box.querySelector('.scrollbar')),
      thumb: rectOf(box.querySelector('.scroll-thumb')),
    };
  }, list.handle);
}

for (const top of [0, 2, 4]) {
  test(`scrolled to entry ${top}, a press on either end of each entry drawn selects it`, async () => {
    const { page, snapshots } = machine;
    let list = await scrollTo(top);
    const area = list.itemArea;
    assert.notEqual((area[3] - area[1]) % list.itemHeight, 0,
                    'the inside is no multiple of the entries\' height');
    const drawn = await drawnList(list);
    await page.screenshot({ path: path.join(artifacts, `list-scrolled-to-${top}.png`) });
    assert.deepEqual(drawn.area, area);
    assert.deepEqual([drawn.bar, drawn.thumb], [list.scrollBar, list.scrollThumb]);
    const shown = Math.min(list.entries.length - top,
                           Math.ceil((area[3] - area[1]) / list.itemHeight));
    assert.deepEqual(drawn.entries.map((e) => e.index), [...Array(shown).keys()].map((i) => top + i));
    for (const { index, rect } of drawn.entries) {
      const entryTop = area[1] + (index - top) * list.itemHeight;
      assert.deepEqual(rect, [area[0], entryTop, area[2], entryTop + list.itemHeight]);
    }

    // Each press selects another entry than the last, so that the snapshot
    // that answers it shows: the first rows in order, then the last ones.
    const rows = [
      ...drawn.entries.map(({ index, rect }) => ({ index, y: rect[1] })),
      ...drawn.entries.map(({ index, rect }) => ({ index, y: Math.min(rect[3], area[3]) - 1 })),
    ];
    const x = Math.round((area[0] + area[2]) / 2);
    for (const { index, y } of rows) {
      const before = listOf(snapshots.latest).selected;
      await page.mouse.click(x, y);
      list = await snapshots.until((s) => {
        const l = listOf(s);
        return s.pointer.x === x && s.pointer.y === y && l.selected !== before && l;
      }, `a press at ${x},${y} to select an entry`);
      assert.equal(list.selected, index, `the entry pressed at ${x},${y}`);
      // A press on the entry cut off scrolls it into view.
      await scrollTo(top);
    }
  });
}
