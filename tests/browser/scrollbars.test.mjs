// The platform's scroll bars on the page: a SCROLLBAR control and a
// window's own bars, drawn where the machine lays out each part (arrows,
// thumb, the corner where two bars meet); a press on an arrow moves the
// bar a step, and one held down keeps it moving on the platform's timer,
// the arrow drawn pressed all the while; a press held on the track is
// drawn there, between the thumb and the arrow. Assistive technology gets a scroll bar with its orientation
// and value. The browser tests' own add-in shows them
// (tests/browser/list_addin.cpp). Screenshots go to build/test-artifacts.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import {
  start, hostWindows, modal, clickAt, centre, artifacts, listAddin, toolbarButton,
} from './harness.mjs';

const CAPTION = 'List Test';
const AMOUNT_BAR = 203;
const SCROLLED_VIEW = 204;

let machine;
before(async () => {
  mkdirSync(artifacts, { recursive: true });
  machine = await start({ args: ['--module', listAddin] });
  const host = await machine.snapshots.until((s) => hostWindows(s)[0], 'the host window');
  await clickAt(machine.page, toolbarButton(host).rect);
  await machine.snapshots.until((s) => modal(s, CAPTION), 'the list dialog');
});
after(async () => { await machine?.stop(); });

const controlOf = (snapshot, id) => modal(snapshot, CAPTION)?.children.find((c) => c.id === id);

// The bars, each by what it is, the element the page draws it as, and how
// to find it in a snapshot.
const bars = [
  { name: 'the SCROLLBAR control', orientation: 'horizontal',
    of: (s) => controlOf(s, AMOUNT_BAR).bar,
    element: (s) => `#w${controlOf(s, AMOUNT_BAR).handle}` },
  { name: 'the window\'s own vertical bar', orientation: 'vertical',
    of: (s) => controlOf(s, SCROLLED_VIEW).verticalBar,
    element: (s) => `#w${modal(s, CAPTION).handle} [data-bar=verticalBar]` },
  { name: 'the window\'s own horizontal bar', orientation: 'horizontal',
    of: (s) => controlOf(s, SCROLLED_VIEW).horizontalBar,
    element: (s) => `#w${modal(s, CAPTION).handle} [data-bar=horizontalBar]` },
];

// What the page drew of a bar: the rectangles of the bar and its parts,
// which parts it draws pressed, and what assistive technology is told.
async function drawnBar(selector) {
  await machine.drawn();
  return machine.page.evaluate((where) => {
    const rectOf = (e) => {
      if (!e) return null;
      const r = e.getBoundingClientRect();
      return [r.left, r.top, r.right, r.bottom];
    };
    const box = document.querySelector(where);
    return {
      rect: rectOf(box),
      arrowBack: rectOf(box.querySelector('[data-part=arrowBack]')),
      arrowForward: rectOf(box.querySelector('[data-part=arrowForward]')),
      thumb: rectOf(box.querySelector('[data-part=thumb]')),
      track: rectOf(box.querySelector('.scroll-track-pressed')),
      pressed: [...box.querySelectorAll('.pressed')].map((e) => e.dataset.part),
      role: box.getAttribute('role'),
      orientation: box.getAttribute('aria-orientation'),
      value: [box.getAttribute('aria-valuemin'), box.getAttribute('aria-valuenow'),
              box.getAttribute('aria-valuemax')].map(Number),
    };
  }, selector);
}

// The bar as the machine has it, in the terms drawnBar answers in.
function expected(bar, orientation) {
  const part = { lineBack: 'arrowBack', lineForward: 'arrowForward', thumb: 'thumb' };
  const onTrack = bar.pressed === 'pageBack' || bar.pressed === 'pageForward';
  return {
    rect: bar.rect, arrowBack: bar.arrowBack, arrowForward: bar.arrowForward, thumb: bar.thumb,
    track: onTrack ? bar.pressedRect : null,
    pressed: part[bar.pressed] ? [part[bar.pressed]] : [],
    role: 'scrollbar', orientation, value: [bar.rangeMin, bar.position, bar.rangeMax],
  };
}

const shot = (name) => machine.page.screenshot({ path: path.join(artifacts, `${name}.png`) });

test('each bar, its parts and the corner between a window\'s bars are drawn where the machine ' +
     'has them', async () => {
  const snapshot = machine.snapshots.latest;
  for (const bar of bars) {
    const drawn = await drawnBar(bar.element(snapshot));
    assert.deepEqual(drawn, expected(bar.of(snapshot), bar.orientation), bar.name);
  }
  const view = controlOf(snapshot, SCROLLED_VIEW);
  assert.ok(view.scrollCorner, 'a window with both bars has the corner between them');
  await machine.drawn();
  const corner = await machine.page.evaluate((handle) => {
    const r = document.getElementById(`w${handle}`).parentElement.querySelector('.size-box')
      .getBoundingClientRect();
    return [r.left, r.top, r.right, r.bottom];
  }, view.handle);
  assert.deepEqual(corner, view.scrollCorner);
  await shot('scrollbars');
});

for (const bar of bars) {
  test(`a press on the forward arrow of ${bar.name} moves it on`, async () => {
    const { page, snapshots } = machine;
    const before = bar.of(snapshots.latest);
    await clickAt(page, before.arrowForward);
    const after = await snapshots.until((s) => bar.of(s).position !== before.position &&
                                        bar.of(s).pressed === '' && bar.of(s),
                                        `${bar.name} to move from ${before.position}`);
    // A step, or more should the platform's timer come before the release
    // on a busy machine.
    assert.ok(after.position > before.position, `${bar.name} moved on from ${before.position}`);
    assert.deepEqual(await drawnBar(bar.element(snapshots.latest)),
                     expected(after, bar.orientation), `${bar.name} after the press`);
  });

  test(`the back arrow of ${bar.name} held down keeps moving it, drawn pressed`, async () => {
    const { page, snapshots } = machine;
    // Far enough along that the arrow can repeat a few steps before the end.
    let start = bar.of(snapshots.latest);
    while (start.position < 5) {
      await clickAt(page, start.arrowForward);
      const from = start.position;
      start = await snapshots.until((s) => bar.of(s).position > from && bar.of(s).pressed === '' &&
                                    bar.of(s), `${bar.name} to move on from ${from}`);
    }
    const { x, y } = centre(start.arrowBack);
    await page.mouse.move(x, y);
    await page.mouse.down();
    const held = await snapshots.until((s) => bar.of(s).pressed === 'lineBack' && bar.of(s),
                                       `the back arrow of ${bar.name} held`);
    // While it repeats, the page may be a snapshot ahead of the one the
    // test holds: only what stays, the arrow held, is compared.
    assert.deepEqual((await drawnBar(bar.element(snapshots.latest))).pressed, ['arrowBack'],
                     `the page draws the back arrow of ${bar.name} pressed`);
    // The press moved it one step; the platform's timer repeats it while
    // the button stays down.
    const repeated = await snapshots.until(
      (s) => bar.of(s).position < held.position - 1 && bar.of(s),
      `the held arrow of ${bar.name} to repeat past ${held.position - 1}`);
    assert.equal(repeated.pressed, 'lineBack', 'still held while it repeats');
    assert.deepEqual((await drawnBar(bar.element(snapshots.latest))).pressed, ['arrowBack'],
                     'the page still draws the arrow pressed');
    await shot(`scrollbar-held-${bar.orientation}-${bar.name.split(' ').pop()}`);
    await page.mouse.up();
    const letGo = await snapshots.until((s) => bar.of(s).pressed === '' && bar.of(s),
                                         `the arrow of ${bar.name} let go`);
    assert.deepEqual(await drawnBar(bar.element(snapshots.latest)),
                     expected(letGo, bar.orientation), `${bar.name} let go`);
    assert.ok(letGo.position < start.position - 1, 'it moved more than the one step a press does');
  });
}

test('a press held on the track beyond the thumb is drawn on the track', async () => {
  const { page, snapshots } = machine;
  // The window's own bars take no page steps: the track stays held as it
  // was pressed, its thumb where it was.
  const bar = bars[1];
  const before = bar.of(snapshots.latest);
  assert.ok(before.thumb && before.thumb[3] < before.arrowForward[1],
            'the bar has track beyond its thumb');
  const x = Math.round((before.rect[0] + before.rect[2]) / 2);
  const y = Math.round((before.thumb[3] + before.arrowForward[1]) / 2);
  await page.mouse.move(x, y);
  await page.mouse.down();
  const held = await snapshots.until((s) => bar.of(s).pressed === 'pageForward' && bar.of(s),
                                     'the track held');
  assert.deepEqual(held.pressedRect,
                   [before.rect[0], before.thumb[3], before.rect[2], before.arrowForward[1]],
                   'the track held lies between the thumb and the arrow');
  assert.deepEqual(await drawnBar(bar.element(snapshots.latest)), expected(held, bar.orientation));
  await shot('scrollbar-track-held');
  await page.mouse.up();
  const letGo = await snapshots.until((s) => bar.of(s).pressed === '' && bar.of(s),
                                      'the track let go');
  assert.deepEqual(await drawnBar(bar.element(snapshots.latest)), expected(letGo, bar.orientation));
});
