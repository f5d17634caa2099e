// The whole road of a zoom in a real browser: the command from the
// toolbar, the dialog with the slider's thumb under the pointer, a drag, a
// typed zoom, OK, the grid redrawn at the new zoom, the history on the next
// opening; a customize message in the status bar; the in-use message box
// from a second instance, drawn with the stop icon and OK alone.
// Screenshots go to build/test-artifacts.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import {
  start, hostWindows, modal, control, centre, clickAt, artifacts, closeHelpAndDialog,
  confirmInUseAndCancel, ids, openMenu, toolbarButton,
} from './harness.mjs';

const {
  IDOK, IDCANCEL, IDC_SLIDER, IDC_PREVIOUS_LIST, IDC_HELP, IDC_CUSTOMIZE, IDC_ZOOM_EDIT,
  IDC_MIN_EDIT, IDC_MAX_EDIT,
} = ids;
const ZOOM = 'KORVI Vistel 5.0';

let machine;
before(async () => {
  mkdirSync(artifacts, { recursive: true });
  machine = await start({ settings: '10,400,5,150,0,0,0,0,50,100,200,0,0' });
});
after(async () => { await machine?.stop(); });

const shot = (name) => machine.page.screenshot({ path: path.join(artifacts, `${name}.png`) });
const firstHost = (s) => hostWindows(s)[0];

async function openZoomDialog(hostIndex = 0) {
  const host = await machine.snapshots.until((s) => hostWindows(s)[hostIndex], 'the host window');
  const button = toolbarButton(host);
  await clickAt(machine.page, button.rect);
  return machine.snapshots.until((s) => modal(s, ZOOM), 'the zoom dialog');
}

// The dialog puts its slider's thumb under the pointer, except along an axis
// on which that would push it off the screen: there it stands at the edge.
function assertThumbUnderPointer(dialog, pointer) {
  const slider = control(dialog, IDC_SLIDER);
  const thumb = centre(slider.thumb);
  const at = { x: slider.rect[0] + thumb.x, y: slider.rect[1] + thumb.y };
  for (const [axis, edge] of [['x', 0], ['y', 1]]) {
    if (Math.abs(at[axis] - pointer[axis]) > 1) {
      assert.equal(dialog.rect[edge], 0, `the thumb is off the pointer in ${axis}, so the dialog must touch the edge`);
    }
  }
}

// What the page drew for the message box on the screen: its icon, and the
// buttons of the window element that holds it.
async function drawnMessageBox(page) {
  await page.waitForSelector('#screen .icon');
  return page.evaluate(() => {
    const icon = document.querySelector('#screen .icon');
    let frame = icon;
    while (frame.parentElement.id !== 'screen') frame = frame.parentElement;
    const box = icon.getBoundingClientRect();
    return {
      icon: { className: icon.className, mark: icon.textContent,
              rect: [box.left, box.top, box.right, box.bottom] },
      buttons: [...frame.querySelectorAll('button')].map((b) => {
        const r = b.getBoundingClientRect();
        return { text: b.textContent, isDefault: b.classList.contains('default'),
                 rect: [r.left, r.top, r.right, r.bottom] };
      }),
      onTop: frame === frame.parentElement.lastElementChild,
    };
  });
}

async function selectAllAndType(dialog, id, text) {
  await clickAt(machine.page, control(dialog, id).rect);
  await machine.page.keyboard.press('Home');
  await machine.page.keyboard.press('Shift+End');
  await machine.page.keyboard.type(text);
}

test('a zoom typed in the dialog redraws the grid and enters the history', async () => {
  const { page, snapshots } = machine;
  let dialog = await openZoomDialog();
  await shot('zoom-dialog-open');

  // The toolbar button lies near the screen's left edge.
  const pressed = centre(toolbarButton(firstHost(snapshots.latest)).rect);
  assertThumbUnderPointer(dialog, pressed);
  assert.equal(dialog.rect[0], 0);
  const slider = control(dialog, IDC_SLIDER);
  const thumb = centre(slider.thumb);

  // Drag the thumb to the right: the zoom field follows.
  const from = { x: slider.rect[0] + thumb.x, y: slider.rect[1] + thumb.y };
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(from.x + 40, from.y, { steps: 8 });
  await page.mouse.up();
  dialog = await snapshots.until((s) => {
    const d = modal(s, ZOOM);
    return d && control(d, IDC_SLIDER).position > 100 ? d : null;
  }, 'the slider to move');
  await shot('zoom-dialog-dragged');

  await selectAllAndType(dialog, IDC_ZOOM_EDIT, '125%');
  await clickAt(page, control(dialog, IDOK).rect);
  const s = await snapshots.until((s) => !modal(s) && firstHost(s).host.grid.zoom === 125 && s,
                                  'the grid at 125%');
  assert.equal(firstHost(s).host.status, 'Ready');
  await shot('grid-at-125');

  dialog = await openZoomDialog();
  assert.deepEqual(control(dialog, IDC_PREVIOUS_LIST).entries, ['125%', '150%']);
  await clickAt(page, control(dialog, IDCANCEL).rect);
  await snapshots.until((s) => !modal(s), 'the dialog to close');
});

test('a customize message shows in the host status bar', async () => {
  const { page, snapshots } = machine;
  const zoom = await openZoomDialog();
  await clickAt(page, control(zoom, IDC_CUSTOMIZE).rect);
  const customize = await snapshots.until((s) => modal(s, 'Customize----KORVI Vistel 5.0'),
                                          'the customize dialog');
  await selectAllAndType(customize, IDC_MIN_EDIT, '5');
  await clickAt(page, control(customize, IDC_MAX_EDIT).rect);
  await snapshots.until(
    (s) => firstHost(s).host.status === 'Minimum must be at least 10% & no greater than Maximum.',
    'the minimum message');
  await shot('customize-message');
  await page.keyboard.press('Escape');
  await snapshots.until((s) => modal(s, ZOOM), 'back in the zoom dialog');
  await page.keyboard.press('Escape');
  await snapshots.until((s) => !modal(s), 'the dialogs to close');
});

test('help shows the zoom topic above the windows until it is closed', async () => {
  const { page, snapshots } = machine;
  const zoom = await openZoomDialog();
  await clickAt(page, control(zoom, IDC_HELP).rect);
  const help = await snapshots.until((s) => s.windows.find((w) => w.kind === 'help'),
                                     'the help window');
  assert.equal(help.text, 'Zoom - Help');
  const lines = help.children.filter((c) => c.className === 'static').map((c) => c.text);
  assert.ok(lines.some((l) => l.startsWith('- Fit Used Area:')), lines.join('\n'));
  // The page draws every line of it, in front.
  await page.waitForFunction((caption) =>
    document.querySelector('#screen').lastElementChild.innerText.includes(caption), help.text);
  const drawn = await page.evaluate(() =>
    document.querySelector('#screen').lastElementChild.innerText);
  for (const line of lines.filter((l) => l.trim())) {
    assert.ok(drawn.includes(line.trim()), `line not drawn: ${line}`);
  }
  await shot('help-zoom');
  await closeHelpAndDialog(machine, help);
});

test('a second instance gets the in-use message while the dialog runs', async () => {
  const { page, snapshots } = machine;
  // Window > New Instance in the first host's menu.
  let s = snapshots.latest;
  const menu = firstHost(s).menuBar.find((m) => m.text.replace('&', '') === 'Window');
  await clickAt(page, menu.rect);
  const open = await snapshots.until(openMenu, 'the Window menu');
  const item = open.menuItems.find((i) => i.text.replace('&', '').startsWith('New'));
  await clickAt(page, item.rect);
  await snapshots.until((s) => hostWindows(s).length === 2 && !openMenu(s), 'the second instance');

  // The second instance's button stands away from the left edge: the
  // thumb opens right under the pointer there.
  const dialog = await openZoomDialog(1);
  s = snapshots.latest;
  const pressed = centre(toolbarButton(hostWindows(s)[1]).rect);
  assertThumbUnderPointer(dialog, pressed);
  assert.ok(dialog.rect[0] > 0);

  await clickAt(page, toolbarButton(hostWindows(s)[0]).rect);
  const box = await snapshots.until((s) => s.windows.find((w) => w.kind === 'messagebox'),
                                    'the in-use message box');
  assert.equal(box.text, 'KORVI Vistel 5.001');
  const icon = box.children.find((c) => c.className === 'icon');
  assert.equal(icon?.text, 'hand');
  const ok = control(box, IDOK);
  const drawn = await drawnMessageBox(page);
  assert.deepEqual(drawn, {
    icon: { className: 'icon icon-hand', mark: 'STOP', rect: icon.rect },
    buttons: [{ text: 'OK', isDefault: true, rect: ok.rect }],
    onTop: true,
  });
  await shot('in-use-message');
  await confirmInUseAndCancel(machine, ZOOM);
});
