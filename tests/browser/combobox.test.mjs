// The platform's drop-down combo box on the page: drawn where the machine
// lays it out (its field, its button, pressed while held, and the dropped
// list above every window), opened from the keyboard alone (F4, Alt+Down)
// and chosen from with the arrows and Enter, or with a press on the button
// and one on an entry; assistive technology gets a combo box, expanded
// while its list is dropped, and the list as a list box of options, and
// axe finds nothing wrong either way. The browser tests' own add-in shows
// it (tests/browser/list_addin.cpp). Screenshots go to build/test-artifacts.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { AxeBuilder } from '@axe-core/playwright';
import {
  start, hostWindows, modal, clickAt, centre, artifacts, listAddin, toolbarButton,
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

const comboOf = (snapshot) => modal(snapshot, CAPTION)?.children.find((c) => c.kind === 'combobox');
const fieldOf = (snapshot) => comboOf(snapshot).children.find((c) => c.kind === 'edit');
const droppedOf = (snapshot) => snapshot.windows.find((w) => w.kind === 'combolist');
const shot = (name) => machine.page.screenshot({ path: path.join(artifacts, `${name}.png`) });

// Where the page drew the elements the selectors find, as screen rectangles.
async function drawnRects(selectors) {
  await machine.drawn();
  return machine.page.evaluate((all) => all.map((selector) => {
    const found = document.querySelector(selector);
    if (!found) return null;
    const r = found.getBoundingClientRect();
    return [r.left, r.top, r.right, r.bottom];
  }), selectors);
}

// What assistive technology is told of the combo box and of its list, as
// Chromium computes the names.
async function comboAccess() {
  await machine.drawn();
  const combo = machine.page.getByRole('combobox', { name: 'Colour:' });
  const list = machine.page.getByRole('listbox', { name: 'Colour:' });
  return {
    expanded: await combo.getAttribute('aria-expanded'),
    controls: await combo.getAttribute('aria-controls'),
    listId: await list.count() ? await list.getAttribute('id') : null,
    options: await list.count() ? await list.getByRole('option').allTextContents() : [],
  };
}

async function assertNoViolations(screen) {
  await machine.drawn();
  const results = await new AxeBuilder({ page: machine.page }).analyze();
  const found = results.violations.map((v) =>
    `${v.id} (${v.impact}): ${v.help}\n  ${v.nodes.map((n) => n.target.join(' ')).join('\n  ')}`);
  assert.deepEqual(found, [], `axe on ${screen}`);
}

// Alt+C, the label's mnemonic, puts the focus in the field.
async function focusField() {
  await machine.page.keyboard.press('Alt+C');
  await machine.snapshots.until((s) => fieldOf(s).focused, 'the focus in the combo box');
}

async function assertClosedWith(text, what) {
  const field = await machine.snapshots.until(
    (s) => !droppedOf(s) && !comboOf(s).dropped && fieldOf(s).text === text && fieldOf(s),
    `the list to close with "${text}" in the field, ${what}`);
  assert.equal(field.text, text);
  assert.deepEqual(await comboAccess(), { expanded: 'false', controls: null, listId: null,
                                          options: [] }, what);
  await machine.drawn();
  const drawnText = await machine.page.evaluate((id) =>
    document.getElementById(`w${id}`).textContent, field.handle);
  assert.equal(drawnText, text, `the field as the page drew it, ${what}`);
}

test('the combo box, its field and its button are drawn where the machine has them', async () => {
  const combo = comboOf(machine.snapshots.latest);
  const field = fieldOf(machine.snapshots.latest);
  assert.equal(combo.dropped, false);
  const [box, button, drawnField] = await drawnRects(
    [`#w${combo.handle}`, `#w${combo.handle} .combo-button`, `#w${field.handle}`]);
  assert.deepEqual({ box, button, field: drawnField },
                   { box: combo.rect, button: combo.comboButton, field: field.rect });
  assert.deepEqual(await comboAccess(), { expanded: 'false', controls: null, listId: null,
                                          options: [] });
  await shot('combobox-closed');
  await assertNoViolations('the dialog with the combo box closed');
});

for (const { opener, downs } of [{ opener: 'F4', downs: 2 }, { opener: 'Alt+ArrowDown', downs: 3 }]) {
  test(`${opener} drops the list, ${downs} Down arrows and Enter choose an entry`, async () => {
    const { page, snapshots } = machine;
    await focusField();
    await page.keyboard.press(opener);
    let list = await snapshots.until((s) => comboOf(s).dropped && droppedOf(s),
                                     `${opener} to drop the list`);
    const combo = comboOf(snapshots.latest);
    assert.equal(combo.droppedList, list.handle);
    // The options are the entries the list shows, from its first shown.
    const area = list.itemArea;
    const shown = list.entries.slice(list.topIndex).slice(
      0, Math.ceil((area[3] - area[1]) / list.itemHeight));
    assert.ok(shown.length > 0 && shown.length < list.entries.length,
              'the list shows some of its entries, and scrolls to the others');
    const access = await comboAccess();
    assert.deepEqual(access, { expanded: 'true', controls: `w${list.handle}`,
                               listId: `w${list.handle}`, options: shown },
                     `what assistive technology hears of the list ${opener} dropped`);
    for (let i = 0; i < downs; ++i) {
      const before = list.selected;
      await page.keyboard.press('ArrowDown');
      list = await snapshots.until((s) => droppedOf(s)?.selected !== before && droppedOf(s),
                                   `Down to move the list's selection from ${before}`);
      assert.equal(list.selected, Math.min(before + 1, list.entries.length - 1));
    }
    const [drawnList] = await drawnRects([`#w${list.handle}`]);
    assert.deepEqual(drawnList, list.rect, 'the dropped list where the machine has it');
    const highlighted = await page.evaluate((handle) =>
      document.querySelector(`#w${handle} .list-entry.highlight`)?.textContent, list.handle);
    assert.equal(highlighted, list.entries[list.selected]);
    await shot(`combobox-dropped-${opener.replace('+', '-')}`);
    await assertNoViolations(`the list ${opener} dropped`);
    await page.keyboard.press('Enter');
    await assertClosedWith(list.entries[list.selected], `Enter after ${opener}`);
    assert.ok(modal(snapshots.latest, CAPTION), 'Enter chose the entry, and left the dialog');
  });
}

test('a press on the button drops the list, held down while pressed; one on an entry chooses it',
  async () => {
    const { page, snapshots } = machine;
    const combo = comboOf(snapshots.latest);
    const { x, y } = centre(combo.comboButton);
    await page.mouse.move(x, y);
    await page.mouse.down();
    await snapshots.until((s) => comboOf(s).comboButtonPressed && droppedOf(s),
                          'the button held down, the list dropped');
    await machine.drawn();
    assert.equal(await page.evaluate((handle) => document.querySelector(
      `#w${handle} .combo-button`).classList.contains('pressed'), combo.handle), true,
                 'the page draws the button pressed while the machine holds it');
    await shot('combobox-button-held');
    await page.mouse.up();
    const list = await snapshots.until((s) => !comboOf(s).comboButtonPressed && droppedOf(s),
                                       'the button let go, the list still dropped');
    const chosen = list.entries.length - 2;
    const [entry] = await drawnRects([`#w${list.handle}-${chosen}`]);
    assert.ok(entry, `the page draws entry ${chosen} of the dropped list`);
    await clickAt(page, entry);
    await assertClosedWith(list.entries[chosen], `a press on entry ${chosen}`);
  });
