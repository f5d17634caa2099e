// Every window of sheethost from the keyboard alone: F6 between the help
// window and the dialog that asked for it, Escape and Alt+F4 on the help
// window, Tab to the toolbar's zoom box and a typed zoom, the Window
// menu's list of the instances, and the system menu's Close on the second
// instance. No press of the mouse anywhere.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  start, hostWindows, modal, control, ids, openMenu, zoomBox, zoomField, zoomList,
} from './harness.mjs';

const { IDOK, IDC_HELP } = ids;
const ZOOM = 'KORVI Vistel 5.0';

let machine;
before(async () => { machine = await start(); });
after(async () => { await machine?.stop(); });

const helpWindow = (s) => s.windows.find((w) => w.kind === 'help');
const activeWindow = (s) => s.windows.find((w) => w.active);
const focused = (window) => [window, ...(window.children || [])].find((w) => w.focused);

// The id of the element that has the browser's focus, once the page has
// drawn the latest snapshot.
async function browserFocus() {
  await machine.drawn();
  return machine.page.evaluate(() => document.activeElement?.id || '');
}

async function openZoomDialogFromTheMenu() {
  const { page, snapshots } = machine;
  await page.keyboard.press('Alt+M');
  await snapshots.until(openMenu, 'the Macro menu');
  await page.keyboard.press('Enter');
  return snapshots.until((s) => modal(s, ZOOM), 'the zoom dialog');
}

test('F6 goes to the help window and back, and Escape or Alt+F4 closes it', async () => {
  const { page, snapshots } = machine;
  const dialog = await openZoomDialogFromTheMenu();
  const helpButton = control(dialog, IDC_HELP);
  await page.keyboard.press(`Alt+${helpButton.mnemonic}`);
  let help = await snapshots.until(helpWindow, 'the help window');
  assert.notEqual(activeWindow(snapshots.latest).kind, 'help'); // it takes no keyboard itself

  await page.keyboard.press('F6');
  help = await snapshots.until((s) => activeWindow(s)?.kind === 'help' && helpWindow(s),
                               'the help window to take the keyboard');
  const close = control(help, IDOK);
  assert.equal(close.focused, true);
  assert.equal(await browserFocus(), `w${close.handle}`);

  await page.keyboard.press('F6');
  let back = await snapshots.until((s) => activeWindow(s)?.text === ZOOM && activeWindow(s),
                                   'the dialog to take the keyboard back');
  assert.equal(await browserFocus(), `w${focused(back).handle}`);
  assert.ok(helpWindow(snapshots.latest), 'the help window stays open');

  await page.keyboard.press('F6');
  await snapshots.until((s) => activeWindow(s)?.kind === 'help', 'the help window again');
  await page.keyboard.press('Escape');
  const closed = await snapshots.until((s) => !helpWindow(s) && activeWindow(s)?.text === ZOOM &&
                                       s, 'Escape to close the help window');
  assert.ok(modal(closed, ZOOM), 'the dialog still runs');

  await page.keyboard.press(`Alt+${helpButton.mnemonic}`);
  await snapshots.until(helpWindow, 'the help window once more');
  await page.keyboard.press('F6');
  await snapshots.until((s) => activeWindow(s)?.kind === 'help', 'the help window to have the keys');
  await page.keyboard.press('Alt+F4');
  await snapshots.until((s) => !helpWindow(s) && activeWindow(s)?.text === ZOOM,
                        'Alt+F4 to close the help window');
  await page.keyboard.press('Escape');
  await snapshots.until((s) => !modal(s), 'the dialog to close');
});

test('Tab reaches the zoom box, where a typed zoom zooms the window', async () => {
  const { page, snapshots } = machine;
  const host = () => hostWindows(snapshots.latest)[0];
  const field = (s) => zoomField(hostWindows(s)[0]);
  await page.keyboard.press('Tab');
  await snapshots.until((s) => field(s).focused, 'the zoom box to have the keys');
  assert.equal(await browserFocus(), `w${field(snapshots.latest).handle}`);
  await page.keyboard.type('125%');
  await snapshots.until((s) => field(s).text === '125%', 'the typed zoom');
  await page.keyboard.press('Enter');
  await snapshots.until((s) => hostWindows(s)[0].host.grid.zoom === 125 && !field(s).focused,
                        'the window at 125%');
  // The sheet, the grid window, has the keys again.
  assert.equal(await browserFocus(), `w${host().host.gridWindow}`);

  // Its shortcut, and a zoom the host refuses: a beep, and the zoom kept.
  const { beeps } = snapshots.latest;
  const key = host().host.tips.find((tip) => tip.handle === zoomBox(host()).handle).mnemonic;
  await page.keyboard.press(`Alt+${key}`);
  await snapshots.until((s) => field(s).focused, 'the zoom box by its key');
  await page.keyboard.type('5');
  await page.keyboard.press('Enter');
  const refused = await snapshots.until((s) => s.beeps > beeps && s, 'the beep');
  assert.equal(hostWindows(refused)[0].host.grid.zoom, 125);
  assert.equal(field(refused).text, '125%');
  assert.deepEqual([field(refused).selectionStart, field(refused).selectionEnd], [0, 4],
                   'the zoom all selected, to be typed over');
  await page.keyboard.type('80');
  await page.keyboard.press('Enter');
  await snapshots.until((s) => hostWindows(s)[0].host.grid.zoom === 80, 'the window at 80%');

  // Its list from the keyboard alone: F4 drops it, nothing chosen at a zoom
  // it does not offer, Down and Enter choose its first, Escape gives the
  // keys back.
  await page.keyboard.press('Alt+Z');
  await page.keyboard.press('F4');
  const list = await snapshots.until((s) => zoomList(s, hostWindows(s)[0]), 'the zoom box\'s list');
  assert.deepEqual(list.entries, ['400%', '200%', '100%', '75%', '50%', '25%', '10%',
                                  'Selection']);
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Enter');
  await snapshots.until((s) => hostWindows(s)[0].host.grid.zoom === 400 &&
                        !zoomBox(hostWindows(s)[0]).dropped, 'the window at 400%');
  await page.keyboard.press('Escape');
  await snapshots.until((s) => !field(s).focused, 'the sheet to have the keys');
  await page.keyboard.press('Alt+Z');
  await page.keyboard.type('80');
  await page.keyboard.press('Enter');
  await snapshots.until((s) => hostWindows(s)[0].host.grid.zoom === 80, 'the window at 80% again');
});

test('the Window menu lists the instances and switches between them', async () => {
  const { page, snapshots } = machine;
  const activeHost = (s) => hostWindows(s).find((w) => w.active);
  await page.keyboard.press('Alt+W');
  let menu = await snapshots.until(openMenu, 'the Window menu');
  assert.deepEqual(menu.menuItems.map((i) => [i.text, i.checked]),
                   [['&New Instance', false], ['', false], ['&1 Sheet host - Book1', true]]);
  await page.keyboard.press('N');
  await snapshots.until((s) => hostWindows(s).length === 2 && !openMenu(s),
                        'the second instance');

  await page.keyboard.press('Alt+W');
  menu = await snapshots.until(openMenu, 'the Window menu');
  const checked = menu.menuItems.find((i) => i.checked).text;
  const other = checked.startsWith('&1') ? '2' : '1';
  const title = other === '1' ? 'Sheet host - Book1' : 'Sheet host (2) - Book1';
  await page.keyboard.press(other);
  await snapshots.until((s) => activeHost(s)?.text === title && !openMenu(s),
                        `${title} to be active`);

  await page.keyboard.press('Alt+W');
  menu = await snapshots.until(openMenu, 'the Window menu');
  assert.equal(menu.menuItems.find((i) => i.checked).text, `&${other} ${title}`);
  // Escape closes the menu back to the bar, and again leaves the bar.
  await page.keyboard.press('Escape');
  await snapshots.until((s) => !openMenu(s), 'the menu to close');
  await page.keyboard.press('Escape');
  await snapshots.until((s) => !activeHost(s)?.menuBar.some((i) => i.highlighted),
                        'the bar to let go');
});

// The rectangle an element is drawn at, in the machine's screen pixels.
function drawnRect(page, id) {
  return page.evaluate((id) => {
    const screen = document.getElementById('screen').getBoundingClientRect();
    const box = document.getElementById(id)?.getBoundingClientRect();
    return box ? [box.left - screen.left, box.top - screen.top, box.right - screen.left,
      box.bottom - screen.top].map(Math.round) : null;
  }, id);
}

test('the page draws the open menu and the bar where the window manager lays them out', async () => {
  const { page, snapshots } = machine;
  const activeHost = (s) => hostWindows(s).find((w) => w.active);
  await page.keyboard.press('Alt+W');
  const s = await snapshots.until((s) => openMenu(s) && s, 'the Window menu');
  await machine.drawn();
  const menu = openMenu(s);
  const host = activeHost(s);
  const menuElement = `m${menu.menu}`;
  assert.deepEqual(await drawnRect(page, menuElement), menu.rect);
  for (const [index, item] of menu.menuItems.entries()) {
    if (item.separator) continue;
    const id = `${menuElement}-item-${index}`;
    assert.deepEqual(await drawnRect(page, id), item.rect, item.text);
    // The label with its mnemonic underlined, a check mark where checked,
    // grey where it cannot be chosen, highlighted where the arrows are.
    const drawn = await page.evaluate((id) => {
      const entry = document.getElementById(id);
      return {
        underlined: entry.querySelector('.menu-text u')?.textContent ?? '',
        check: entry.querySelector('.menu-check').textContent,
        grey: entry.classList.contains('disabled'),
        highlighted: entry.classList.contains('highlight'),
        role: entry.getAttribute('role'),
      };
    }, id);
    assert.deepEqual(drawn, {
      underlined: item.mnemonic, check: item.checked ? '\u2713' : '', grey: item.grayed,
      highlighted: item.highlighted, role: item.checked ? 'menuitemcheckbox' : 'menuitem',
    }, item.text);
  }
  for (const [index, item] of host.menuBar.entries()) {
    assert.deepEqual(await drawnRect(page, `w${host.handle}-bar-${index}`), item.rect, item.text);
  }
  // The browser's focus is on the highlighted item.
  const highlighted = menu.menuItems.findIndex((i) => i.highlighted);
  assert.equal(await browserFocus(), `${menuElement}-item-${highlighted}`);
  await page.keyboard.press('Escape');
  await snapshots.until((s) => !openMenu(s), 'the menu to close');
  await page.keyboard.press('Escape');
  await snapshots.until((s) => !activeHost(s)?.menuBar.some((i) => i.highlighted),
                        'the bar to let go');
  assert.equal(await machine.page.evaluate((id) => document.getElementById(id), menuElement),
               null);
});

test('the system menu closes the second instance; the first stays', async () => {
  const { page, snapshots } = machine;
  const activeHost = (s) => hostWindows(s).find((w) => w.active);
  // To the second instance, from the Window menu.
  await page.keyboard.press('Alt+W');
  await snapshots.until(openMenu, 'the Window menu');
  await page.keyboard.press('2');
  await snapshots.until((s) => activeHost(s)?.text === 'Sheet host (2) - Book1' && !openMenu(s),
                        'the second');

  await page.keyboard.press('Alt+Space');
  const menu = await snapshots.until((s) => activeHost(s)?.systemMenuBox.open && openMenu(s),
                                     'the system menu');
  assert.equal(menu.systemMenu, true);
  assert.deepEqual(menu.menuItems.map((i) => [i.text, i.shortcut, i.enabled, i.highlighted]),
                   [['&Close', 'Alt+F4', true, true]]);
  await page.keyboard.press('Enter');
  const s = await snapshots.until((s) => hostWindows(s).length === 1 && !openMenu(s) && s,
                                  'the second instance to close');
  assert.equal(activeHost(s).text, 'Sheet host - Book1');

  // The first one's Close is greyed; highlighted, the status bar says why.
  const why = 'The first instance closes when sheethost stops.';
  await page.keyboard.press('Alt+Space');
  const shown = await snapshots.until((s) => openMenu(s) && activeHost(s)?.host.status === why &&
                                      s, 'its system menu, and why its Close is greyed');
  const close = openMenu(shown).menuItems[0];
  assert.deepEqual([close.text, close.enabled, close.grayed, close.highlighted],
                   ['&Close', false, true, true]);
  await machine.drawn();
  assert.equal(await page.evaluate(() => document.querySelector('[role=status]')?.textContent),
               why);
  await page.keyboard.press('Escape');
  await snapshots.until((s) => !openMenu(s), 'the system menu to close');
  await page.keyboard.press('Escape');
  await snapshots.until((s) => !activeHost(s)?.systemMenuBox.highlighted &&
                        activeHost(s).host.status === 'Ready', 'menu mode to end');
  const { beeps } = snapshots.latest;
  await page.keyboard.press('Alt+F4');
  const after = await snapshots.until((s) => s.beeps > beeps && s, 'the refusal\'s beep');
  assert.equal(hostWindows(after).length, 1);
});
