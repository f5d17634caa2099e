// What assistive technology gets of the page. axe-core finds nothing wrong
// on the main window, the zoom dialog, the customize dialog showing a
// message, the in-use message box and the help window. Chromium's own
// accessibility tree (read over the DevTools protocol) has the role, name
// and value of every control of both dialogs, and the slider's value text
// follows it as it is dragged and as the arrows move it. The browser's
// focus is where the machine's is, stays on the same element while it
// changes, and keys and presses make the browser itself do nothing.
// Screenshots go to build/test-artifacts.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { AxeBuilder } from '@axe-core/playwright';
import {
  start, hostWindows, modal, control, centre, clickAt, artifacts, closeHelpAndDialog,
  confirmInUseAndCancel, ids, openMenu, toolbarButton, zoomField, zoomList,
} from './harness.mjs';

const { IDOK, IDC_SLIDER, IDC_HELP, IDC_CUSTOMIZE, IDC_ZOOM_EDIT, IDC_MIN_EDIT } = ids;
const ZOOM = 'KORVI Vistel 5.0';
const CUSTOMIZE = 'Customize----KORVI Vistel 5.0';

let machine;
let cdp;
before(async () => {
  mkdirSync(artifacts, { recursive: true });
  machine = await start({ settings: '10,400,5,150,0,0,0,0,50,100,200,0,0' });
  cdp = await machine.page.context().newCDPSession(machine.page);
});
after(async () => { await machine?.stop(); });

const shot = (name) => machine.page.screenshot({ path: path.join(artifacts, `${name}.png`) });
const firstHost = (s) => hostWindows(s)[0];

async function assertNoViolations(screen) {
  await machine.drawn();
  const results = await new AxeBuilder({ page: machine.page }).analyze();
  const found = results.violations.map((v) =>
    `${v.id} (${v.impact}): ${v.help}\n  ${v.nodes.map((n) => n.target.join(' ')).join('\n  ')}`);
  assert.deepEqual(found, [], `axe on ${screen}`);
  assert.ok(results.passes.length > 0, `axe checked nothing on ${screen}`);
}

// Chromium's accessibility tree of the page showing the latest snapshot: each
// node that is not ignored, with its role, name, value, properties and
// children.
async function accessibilityTree() {
  await machine.drawn();
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  const shape = (node) => {
    const properties = Object.fromEntries((node.properties || []).map((p) =>
      [p.name, p.value.value ?? p.value.relatedNodes]));
    const children = [];
    for (const id of node.childIds || []) {
      const child = byId.get(id);
      if (!child) continue;
      if (child.ignored || ['generic', 'none'].includes(child.role?.value)) {
        children.push(...shape(child).children);
      } else {
        children.push(shape(child));
      }
    }
    return { role: node.role?.value, name: node.name?.value ?? '', value: node.value?.value,
             description: node.description?.value, properties, children,
             backendDOMNodeId: node.backendDOMNodeId };
  };
  return shape(nodes[0]);
}

function find(node, test) {
  if (test(node)) return node;
  for (const child of node.children) {
    const found = find(child, test);
    if (found) return found;
  }
  return null;
}

const CONTROL_ROLES = ['button', 'slider', 'textbox', 'listbox', 'option', 'group'];

// The controls of a window in the tree, in its order, each as
// [role, name, value, key shortcut]; a group's and a listbox's members
// follow it.
async function treeControls(windowName) {
  const tree = await accessibilityTree();
  const window = find(tree, (n) => ['dialog', 'alertdialog'].includes(n.role) &&
                                   n.name === windowName);
  assert.ok(window, `no dialog "${windowName}" in the accessibility tree`);
  const controls = [];
  const walk = (node) => {
    for (const child of node.children) {
      if (CONTROL_ROLES.includes(child.role)) {
        const entry = [child.role, child.name, child.value ?? null,
                       child.properties.keyshortcuts ?? null];
        if (child.role === 'option') entry.push(child.properties.selected);
        controls.push(entry);
      }
      walk(child);
    }
  };
  walk(window);
  return { window, controls };
}

// The DevTools protocol reports no aria-valuetext (its "valuetext" is a
// native range's own value), so the slider's is read from the very
// element that is the tree's slider node.
async function sliderOf(windowName) {
  const { window } = await treeControls(windowName);
  const slider = find(window, (n) => n.role === 'slider');
  const { node } = await cdp.send('DOM.describeNode', { backendNodeId: slider.backendDOMNodeId });
  const attributes = {};
  for (let i = 0; i < node.attributes.length; i += 2) {
    attributes[node.attributes[i]] = node.attributes[i + 1];
  }
  return { name: slider.name, value: slider.value, min: slider.properties.valuemin,
           max: slider.properties.valuemax, focused: slider.properties.focused === true,
           valueText: attributes['aria-valuetext'] };
}

async function openZoomDialog(hostIndex = 0) {
  const host = await machine.snapshots.until((s) => hostWindows(s)[hostIndex], 'the host window');
  await clickAt(machine.page, toolbarButton(host).rect);
  return machine.snapshots.until((s) => modal(s, ZOOM), 'the zoom dialog');
}

async function selectAllAndType(dialog, id, text) {
  await clickAt(machine.page, control(dialog, id).rect);
  await machine.page.keyboard.press('Home');
  await machine.page.keyboard.press('Shift+End');
  await machine.page.keyboard.type(text);
}

// The role and name of the node with the browser's focus in the tree, and
// the text of the window or control with the machine's.
async function focusBoth() {
  const tree = await accessibilityTree();
  let machineFocus = null;
  const visit = (w) => {
    if (w.focused) machineFocus = w.text;
    for (const c of w.children || []) visit(c);
  };
  machine.snapshots.latest.windows.forEach(visit);
  const focused = find(tree, (n) => n.properties.focused === true && n.role !== 'RootWebArea');
  return { machine: machineFocus, browser: focused && [focused.role, focused.name] };
}

test('axe finds no violation on the main window', async () => {
  await machine.snapshots.until((s) => firstHost(s), 'the host window');
  await assertNoViolations('the main window');
  // The sheet is the grid window, which has the keyboard on both sides.
  assert.deepEqual(await focusBoth(), { machine: 'Sheet', browser: ['application', 'Sheet'] });
});

test('the zoom dialog: no violation, and every control with its role, name and value', async () => {
  await openZoomDialog();
  await assertNoViolations('the zoom dialog');
  const { window, controls } = await treeControls(ZOOM);
  assert.equal(window.role, 'dialog');
  assert.equal(window.properties.modal, true);
  assert.deepEqual(controls, [
    ['button', 'OK', null, null],
    ['group', '', null, null],
    ['slider', 'Zoom:', 100, null],
    ['textbox', 'Zoom:', '100%', 'Alt+Z'],
    ['listbox', 'Previous:', null, 'Alt+V'],
    ['option', '150%', null, null, false],
    ['listbox', 'Fixed:', null, 'Alt+X'],
    ['option', '50%', null, null, false],
    ['option', '100%', null, null, false],
    ['option', '200%', null, null, false],
    ['button', 'Cancel', null, null],
    ['button', 'Fit Selection', null, 'Alt+F'],
    ['button', 'Fit Used Area', null, 'Alt+U'],
    ['button', 'Customize', null, 'Alt+C'],
    ['button', 'Help', null, 'Alt+H'],
  ]);
  assert.deepEqual(await sliderOf(ZOOM), {
    name: 'Zoom:', value: 100, min: 10, max: 400, focused: false, valueText: '100%',
  });
  assert.deepEqual(await focusBoth(), { machine: 'OK', browser: ['button', 'OK'] });
  await shot('a11y-zoom-dialog');
});

test('the slider tells its value as it is dragged and as the arrows move it', async () => {
  const { page, snapshots } = machine;
  let dialog = modal(snapshots.latest, ZOOM);
  const slider = control(dialog, IDC_SLIDER);
  const thumb = centre(slider.thumb);
  const from = { x: Math.round(slider.rect[0] + thumb.x), y: Math.round(slider.rect[1] + thumb.y) };
  const to = { x: from.x + 30, y: from.y };
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(to.x, to.y, { steps: 6 });
  // Held where the drag ends, once the machine has taken every move: the
  // page then shows the position the machine does, not one on the way.
  dialog = await snapshots.until((s) => {
    const d = modal(s, ZOOM);
    return d && s.pointer.x === to.x && s.pointer.y === to.y &&
           control(d, IDC_SLIDER).position > 100 ? d : null;
  }, 'the slider to move with the pointer to where the drag ends');
  let position = control(dialog, IDC_SLIDER).position;
  let told = await sliderOf(ZOOM);
  assert.equal(told.value, position);
  assert.equal(told.valueText, `${position}%`);
  await page.mouse.up();

  // Pressed, the slider has the focus, and shows the platform's rectangle.
  await snapshots.until((s) => control(modal(s, ZOOM), IDC_SLIDER).focused,
                        'the slider to have the focus');
  assert.equal((await sliderOf(ZOOM)).focused, true);
  // Its dotted line runs on the outermost pixels of the client area, inside
  // the slider's element, where nothing cuts it off.
  const line = await page.evaluate(() => {
    const slider = document.activeElement;
    const rects = slider.querySelectorAll('.focus-rect');
    if (rects.length !== 1) return `${rects.length} focus rectangles`;
    const style = getComputedStyle(rects[0]);
    const width = parseFloat(style.outlineWidth) + parseFloat(style.outlineOffset);
    const r = rects[0].getBoundingClientRect();
    const box = slider.getBoundingClientRect();
    const outer = [r.left - width, r.top - width, r.right + width, r.bottom + width];
    const inside = outer[0] >= box.left && outer[1] >= box.top && outer[2] <= box.right &&
                   outer[3] <= box.bottom;
    return { style: style.outlineStyle, outer, inside };
  });
  assert.deepEqual(line, { style: 'dotted', outer: control(dialog, IDC_SLIDER).client,
                           inside: true });
  await shot('a11y-slider-focused');

  for (const key of ['ArrowRight', 'ArrowLeft', 'ArrowLeft']) {
    const before = position;
    await page.keyboard.press(key);
    dialog = await snapshots.until((s) => {
      const d = modal(s, ZOOM);
      return control(d, IDC_SLIDER).position !== before ? d : null;
    }, `the slider to move with ${key}`);
    position = control(dialog, IDC_SLIDER).position;
    assert.equal(Math.sign(position - before), key === 'ArrowRight' ? 1 : -1);
    told = await sliderOf(ZOOM);
    assert.deepEqual([told.value, told.valueText, told.focused], [position, `${position}%`, true]);
    const { controls } = await treeControls(ZOOM);
    assert.deepEqual(controls.find((c) => c[0] === 'textbox'), ['textbox', 'Zoom:', `${position}%`,
                                                                'Alt+Z']);
  }
});

test('the browser focus stays on the field while typing, and keys click nothing', async () => {
  const { page, snapshots } = machine;
  // Room for one more character: the field takes no more than it shows.
  await selectAllAndType(modal(snapshots.latest, ZOOM), IDC_ZOOM_EDIT, '12');
  await snapshots.until((s) => control(modal(s, ZOOM), IDC_ZOOM_EDIT).text === '12',
                        'the field to hold 12');
  await machine.drawn();
  await page.evaluate(() => {
    window.__field = document.activeElement;
    window.__events = [];
    for (const type of ['click', 'blur', 'focusout']) {
      document.addEventListener(type, () => window.__events.push(type), true);
    }
  });
  await page.keyboard.press('End');
  await page.keyboard.type('5');
  await snapshots.until((s) => control(modal(s, ZOOM), IDC_ZOOM_EDIT).text === '125',
                        'the typed digit');
  await machine.drawn();
  assert.deepEqual(await page.evaluate(() => [document.activeElement === window.__field,
                                              window.__events]), [true, []]);

  // Back to OK with Shift+Tab, then Space and Enter on the focused push
  // button: the machine acts (OK beeps on a zoom out of range and keeps the
  // dialog), the browser clicks nothing.
  await selectAllAndType(modal(snapshots.latest, ZOOM), IDC_ZOOM_EDIT, '999');
  await page.evaluate(() => { window.__events.length = 0; });
  await page.keyboard.press('Shift+Tab');
  await snapshots.until((s) => control(modal(s, ZOOM), IDC_SLIDER).focused, 'the slider');
  await page.keyboard.press('Shift+Tab');
  await snapshots.until((s) => control(modal(s, ZOOM), IDOK).focused, 'OK');
  assert.deepEqual(await focusBoth(), { machine: 'OK', browser: ['button', 'OK'] });
  const beeps = snapshots.latest.beeps;
  await page.keyboard.press('Space');
  await page.keyboard.press('Enter');
  await snapshots.until((s) => s.beeps >= beeps + 2, 'two beeps');
  assert.deepEqual(await page.evaluate(() => window.__events.filter((e) => e === 'click')), []);
  await selectAllAndType(modal(snapshots.latest, ZOOM), IDC_ZOOM_EDIT, '100%');
});

test('the customize dialog showing a message: no violation, the message in a live region, every control told', async () => {
  const { page, snapshots } = machine;
  const zoom = modal(snapshots.latest, ZOOM);
  await clickAt(page, control(zoom, IDC_CUSTOMIZE).rect);
  let customize = await snapshots.until((s) => modal(s, CUSTOMIZE), 'the customize dialog');
  const { controls } = await treeControls(CUSTOMIZE);
  assert.deepEqual(controls, [
    ['button', 'OK', null, null],
    ['button', 'Cancel', null, null],
    ['button', 'Help', null, 'Alt+H'],
    ['group', 'Other Settings', null, null],
    ['textbox', 'Previous settings', '5', 'Alt+V'],
    ['group', 'Slider Range', null, null],
    ['textbox', 'Minimum', '10%', 'Alt+N'],
    ['textbox', 'Maximum', '400%', 'Alt+X'],
    ['group', 'Fixed Settings', null, null],
    ['textbox', '#1', '50%', 'Alt+1'],
    ['textbox', '#2', '100%', 'Alt+2'],
    ['textbox', '#3', '200%', 'Alt+3'],
    ['textbox', '#4', '0%', 'Alt+4'],
    ['textbox', '#5', '0%', 'Alt+5'],
  ]);

  await selectAllAndType(customize, IDC_MIN_EDIT, '0');
  customize = modal(snapshots.latest, CUSTOMIZE);
  await clickAt(page, control(customize, IDOK).rect);
  const s = await snapshots.until((s) => modal(s, CUSTOMIZE) && firstHost(s).host.status !== 'Ready'
                                         && s, 'a customize message');
  const message = firstHost(s).host.status;
  const tree = await accessibilityTree();
  const status = find(tree, (n) => n.role === 'status');
  assert.equal(status.properties.live, 'polite');
  assert.deepEqual(status.children.map((c) => c.name), [message]);
  await assertNoViolations('the customize dialog showing a message');
  await shot('a11y-customize-message');
  await page.keyboard.press('Escape');
  await snapshots.until((s) => !modal(s, CUSTOMIZE) && modal(s, ZOOM), 'back in the zoom dialog');
});

test('the customize help shows "&" as the character it is', async () => {
  const { page, snapshots } = machine;
  await clickAt(page, control(modal(snapshots.latest, ZOOM), IDC_CUSTOMIZE).rect);
  const customize = await snapshots.until((s) => modal(s, CUSTOMIZE), 'the customize dialog');
  await clickAt(page, control(customize, IDC_HELP).rect);
  const help = await snapshots.until((s) => s.windows.find((w) => w.kind === 'help'),
                                     'the help window');
  // "Minimum must be at least 10% & no greater than Maximum.", wrapped.
  const line = help.children.find((c) => c.text.includes(' & no'));
  assert.ok(line, `the topic has the message: ${help.children.map((c) => c.text).join(' / ')}`);
  assert.equal(line.noPrefix, true);
  assert.equal(line.mnemonic, '');
  const shown = await page.evaluate((id) => {
    const element = document.getElementById(id);
    return { text: element.textContent, underlined: element.querySelectorAll('u').length };
  }, `w${line.handle}`);
  assert.equal(shown.text, line.text);
  assert.equal(shown.underlined, 0);
  await clickAt(page, help.children.find((c) => c.text === 'Close').rect);
  await snapshots.until((s) => !s.windows.some((w) => w.kind === 'help'), 'the help window to close');
  await page.keyboard.press('Escape');
  await snapshots.until((s) => !modal(s, CUSTOMIZE) && modal(s, ZOOM), 'back in the zoom dialog');
});

test('the help window: no violation', async () => {
  const { page, snapshots } = machine;
  await clickAt(page, control(modal(snapshots.latest, ZOOM), IDC_HELP).rect);
  const help = await snapshots.until((s) => s.windows.find((w) => w.kind === 'help'),
                                     'the help window');
  await assertNoViolations('the help window');
  const tree = await accessibilityTree();
  const window = find(tree, (n) => n.role === 'dialog' && n.name === help.text);
  assert.ok(find(window, (n) => n.role === 'button' && n.name === 'Close'));
  await shot('a11y-help');
  await closeHelpAndDialog(machine, help);
});

test('the in-use message box: an alert dialog described by its text, no violation', async () => {
  const { page, snapshots } = machine;
  const menu = firstHost(snapshots.latest).menuBar.find((m) => m.text === '&Window');
  await clickAt(page, menu.rect);
  const open = await snapshots.until(openMenu, 'the Window menu');
  const tree = await accessibilityTree();
  assert.ok(find(tree, (n) => n.role === 'menuitem' && n.name === 'Window' &&
                              n.properties.expanded === true));
  assert.ok(find(tree, (n) => n.role === 'menu' &&
                              n.children.some((c) => c.role === 'menuitem' &&
                                                     c.name === 'New Instance')));
  await clickAt(page, open.menuItems.find((i) => i.text === '&New Instance').rect);
  await snapshots.until((s) => hostWindows(s).length === 2 && !openMenu(s), 'the second instance');
  await openZoomDialog(1);
  await clickAt(page, toolbarButton(firstHost(snapshots.latest)).rect);
  const box = await snapshots.until((s) => s.windows.find((w) => w.kind === 'messagebox'),
                                    'the in-use message box');
  await assertNoViolations('the in-use message box');
  const { window, controls } = await treeControls(box.text);
  assert.equal(window.role, 'alertdialog');
  const lines = box.children.filter((c) => c.className === 'static' && c.text).map((c) => c.text);
  assert.ok(lines.length > 0);
  assert.equal(window.description, lines.join(' '));
  assert.equal(window.properties.modal, true);
  assert.deepEqual(controls, [['button', 'OK', null, null]]);
  assert.deepEqual(await focusBoth(), { machine: 'OK', browser: ['button', 'OK'] });
  await shot('a11y-in-use-message');
  await confirmInUseAndCancel(machine, ZOOM);
});

test('the zoom box, the Window menu\'s instances and the system menu from the keyboard: named, with their keys, no violation', async () => {
  const { page, snapshots } = machine;
  const activeHost = (s) => hostWindows(s).find((w) => w.active);
  const fieldFocused = (s) => activeHost(s) && zoomField(activeHost(s)).focused;
  await page.keyboard.press('Tab');
  await snapshots.until(fieldFocused, 'the zoom box to have the keys');
  let tree = await accessibilityTree();
  const box = find(tree, (n) => n.role === 'combobox' && n.properties.focused === true);
  assert.ok(box, 'the focused zoom box in the tree');
  assert.equal(box.name, 'Zoom box (Alt+Z)');
  assert.equal(box.properties.keyshortcuts, 'Alt+Z');
  assert.equal(box.properties.expanded, false);
  await assertNoViolations('the zoom box with the keyboard');
  // Its dropped list: a list box named as the box is, the box expanded.
  await page.keyboard.press('F4');
  await snapshots.until((s) => zoomList(s, activeHost(s)), 'the zoom box\'s list');
  tree = await accessibilityTree();
  const expanded = find(tree, (n) => n.role === 'combobox' && n.properties.focused === true);
  assert.equal(expanded?.name, 'Zoom box (Alt+Z)');
  assert.equal(expanded?.properties.expanded, true);
  const list = find(tree, (n) => n.role === 'listbox' && n.name === 'Zoom box (Alt+Z)');
  assert.ok(list, 'the dropped list in the tree, named');
  assert.ok(find(list, (n) => n.role === 'option' && n.name === 'Selection'));
  await assertNoViolations('the zoom box with its list dropped');
  await page.keyboard.press('Escape');
  await snapshots.until((s) => !zoomList(s, activeHost(s)), 'the list to close');
  await page.keyboard.press('Escape');
  await snapshots.until((s) => !fieldFocused(s), 'the sheet to have the keys');

  await page.keyboard.press('Alt+W');
  await snapshots.until(openMenu, 'the Window menu');
  tree = await accessibilityTree();
  const instances = [];
  const walk = (node) => {
    if (['menuitem', 'menuitemcheckbox'].includes(node.role) && /^\d /.test(node.name)) {
      instances.push([node.name, node.properties.checked ?? null, node.properties.keyshortcuts]);
    }
    node.children.forEach(walk);
  };
  walk(tree);
  const active = activeHost(snapshots.latest).text;
  assert.deepEqual(instances, [
    ['1 Sheet host - Book1', active === 'Sheet host - Book1' ? 'true' : null, '1'],
    ['2 Sheet host (2) - Book1', active === 'Sheet host - Book1' ? null : 'true', '2'],
  ]);
  await assertNoViolations('the Window menu listing the instances');
  await page.keyboard.press('Escape');
  await snapshots.until((s) => !openMenu(s), 'the menu to close');
  await page.keyboard.press('Escape');
  await snapshots.until((s) => !activeHost(s)?.menuBar.some((i) => i.highlighted),
                        'the bar to let go');

  await page.keyboard.press('Alt+Space');
  await snapshots.until((s) => activeHost(s)?.systemMenuBox.open && openMenu(s), 'the system menu');
  tree = await accessibilityTree();
  const menu = find(tree, (n) => n.role === 'menu' && n.name === 'System menu');
  assert.ok(menu, 'the system menu in the tree');
  const close = find(menu, (n) => n.role === 'menuitem' && n.name === 'Close');
  assert.equal(close?.properties.keyshortcuts, 'C Alt+F4');
  await assertNoViolations('the system menu');
  await shot('a11y-system-menu');
  await page.keyboard.press('Escape');
  await snapshots.until((s) => !openMenu(s), 'the system menu to close');
  await page.keyboard.press('Escape');
  await snapshots.until((s) => !activeHost(s)?.systemMenuBox.highlighted, 'menu mode to end');
});
