// The page's drawing of message boxes: each of the platform's icons in a
// look of its own, and every button label the platform has, with its
// mnemonic underlined. The add-in only ever shows the stop icon and OK, so
// the page is fed a snapshot of four boxes instead of the machine's
// (sheethost still serves the page and its styles). The screenshot goes
// to build/test-artifacts.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { start, artifacts, ids } from './harness.mjs';

const { IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO } = ids;
const WS_CHILD_VISIBLE = 0x50000000, WS_TABSTOP = 0x00010000, BS_DEFPUSHBUTTON = 1;

// A box as the machine lays one out: a 4-pixel frame, an 18-pixel caption,
// the icon at the client area's corner and the buttons in a row under it,
// each with the kind of control it is and its mnemonic's key.
function messageBox(handle, [left, top], icon, buttons) {
  const rect = [left, top, left + 440, top + 113];
  const client = [left + 4, top + 22, left + 436, top + 109];
  const caption = [left + 4, top + 4, left + 436, top + 22];
  const [x, y] = client;
  const common = { enabled: true, focused: false, isDefault: false, pressed: false,
                   threeD: false, caption: null, mnemonic: '', label: 0, group: 0,
                   children: [] };
  const children = [
    { ...common, handle: handle + 1, className: 'icon', kind: 'icon', text: icon, id: -1,
      style: WS_CHILD_VISIBLE, rect: [x + 12, y + 12, x + 44, y + 44] },
    { ...common, handle: handle + 2, className: 'static', kind: 'static-left',
      text: `The ${icon} icon.`, id: -1, style: WS_CHILD_VISIBLE,
      rect: [x + 56, y + 22, x + 200, y + 35] },
    ...buttons.map(([id, text], i) => ({
      ...common, handle: handle + 3 + i, className: 'button',
      kind: i === 0 ? 'default-push' : 'push', text, id,
      mnemonic: text.includes('&') ? text[text.indexOf('&') + 1].toUpperCase() : '',
      style: WS_CHILD_VISIBLE | WS_TABSTOP | (i === 0 ? BS_DEFPUSHBUTTON : 0),
      isDefault: i === 0, focused: i === 0,
      rect: [x + 12 + 68 * i, y + 56, x + 72 + 68 * i, y + 79],
    })),
  ];
  return { ...common, handle, className: 'dialog', kind: 'messagebox', text: `The ${icon} box`,
           id: 0, style: 0x80c00080, rect, client, caption, modal: true, active: true,
           children };
}

const boxes = [
  { icon: 'hand', mark: 'STOP', buttons: [[IDOK, 'OK']] },
  { icon: 'question', mark: '?', buttons: [[IDYES, '&Yes'], [IDNO, '&No'], [IDCANCEL, 'Cancel']] },
  { icon: 'exclamation', mark: '!',
    buttons: [[IDABORT, '&Abort'], [IDRETRY, '&Retry'], [IDIGNORE, '&Ignore']] },
  { icon: 'asterisk', mark: 'i', buttons: [[IDOK, 'OK'], [IDCANCEL, 'Cancel']] },
];
const snapshot = {
  version: 1, inputSeq: 0, screen: { width: 1024, height: 768 }, pointer: { x: 0, y: 0 },
  beeps: 0, lastBeep: 0,
  windows: boxes.map((b, i) => messageBox(100 * (i + 1), [40 + 500 * (i % 2),
                                                           60 + 300 * Math.floor(i / 2)],
                                          b.icon, b.buttons)),
};

let machine;
let page;
before(async () => {
  mkdirSync(artifacts, { recursive: true });
  machine = await start();
  ({ page } = machine);
  // Loaded again, the page's stream gives the boxes, once; what the page
  // sends goes nowhere.
  await page.route((url) => url.pathname === '/events', (route) => route.fulfill({
    status: 200, headers: { 'content-type': 'text/event-stream' },
    body: `retry: 3600000\nevent: snapshot\ndata: ${JSON.stringify(snapshot)}\n\n`,
  }));
  await page.route((url) => url.pathname === '/input' || url.pathname === '/screen',
                   (route) => route.fulfill({ status: 204 }));
  await page.goto(machine.url);
  await page.waitForFunction((count) => document.querySelectorAll('#screen .icon').length === count,
                             boxes.length);
});
after(async () => { await machine?.stop(); });

// What the page drew for each top-level window, in order: its icons and buttons.
function drawnWindows() {
  return page.evaluate(() => {
    const rectOf = (e) => {
      const r = e.getBoundingClientRect();
      return [r.left, r.top, r.right, r.bottom];
    };
    return [...document.getElementById('screen').children].map((frame) => ({
      icons: [...frame.querySelectorAll('.icon')].map((icon) => {
        const style = getComputedStyle(icon);
        return { className: icon.className, mark: icon.textContent, rect: rectOf(icon),
                 look: [style.backgroundColor, style.color, style.borderRadius, style.clipPath] };
      }),
      buttons: [...frame.querySelectorAll('button')].map((button) => ({
        text: button.textContent, underlined: button.querySelector('u')?.textContent ?? '',
        isDefault: button.classList.contains('default'), rect: rectOf(button),
      })),
    }));
  });
}

test('each icon is drawn where the machine has it, in a look of its own', async () => {
  const drawn = await drawnWindows();
  assert.equal(drawn.length, boxes.length);
  boxes.forEach((box, i) => {
    const icon = snapshot.windows[i].children[0];
    assert.equal(drawn[i].icons.length, 1, box.icon);
    const { className, mark, rect } = drawn[i].icons[0];
    assert.deepEqual({ className, mark, rect },
                     { className: `icon icon-${box.icon}`, mark: box.mark, rect: icon.rect });
  });
  const looks = drawn.map((w) => JSON.stringify(w.icons[0].look));
  assert.equal(new Set(looks).size, boxes.length, `icons that look alike: ${looks.join(' ')}`);
  // Above the page's notice that its (fed) stream has ended.
  await page.screenshot({ path: path.join(artifacts, 'message-box-icons.png'),
                          clip: { x: 0, y: 0, width: 1024, height: 500 } });
});

test('every button is drawn with its label, its mnemonic and the default look', async () => {
  const drawn = await drawnWindows();
  boxes.forEach((box, i) => {
    const expected = snapshot.windows[i].children.filter((c) => c.className === 'button')
      .map((button) => ({
        text: button.text.replace('&', ''),
        underlined: button.text.includes('&') ? button.text[button.text.indexOf('&') + 1] : '',
        isDefault: button.isDefault,
        rect: button.rect,
      }));
    assert.deepEqual(drawn[i].buttons, expected, box.icon);
  });
});
