// Each snapshot drawn: a window's elements are redrawn only when its part
// of the snapshot changed, and a grid only when a new version of it came.

import { element, place, idOf, menuId, setAttributes, lookOf } from './dom.js';
import {
    drawWindowFrame, drawControls, drawHostChrome, drawMenuWindow, menuFocusId,
} from './windows.js';
import { windowAttributes, focusedHandle, relationsOf } from './access.js';
import { drawControl } from './controls.js';
import { comboOfList } from './combobox.js';
import { drawOwnBars } from './scrollbars.js';
import { drawGrid } from './grid.js';
import { beep } from './beep.js';

const screenElement = document.getElementById('screen');

// What is drawn for each top-level window, by handle, so that a snapshot
// redraws only the windows that changed and the grid only when it changed.
const drawn = new Map();
// The grids the machine sent, by host window; a snapshot names its version.
const grids = new Map();
// The texts of the cells, in the blocks the machine sent, by host window and
// then by block ("row,column"); each grid names the blocks it draws from,
// and only those are kept, as the machine expects.
const cellBlocks = new Map();
let lastBeeps = null;

// The caret blinks at the platform's rate, shown afresh whenever the page
// draws a change; by a timer, not a style animation, so that nothing is
// drawn between blinks.
const CARET_BLINK_MS = 530;
let caretTimer = null;
function restartCaretBlink() {
    screenElement.classList.remove('caret-off');
    clearInterval(caretTimer);
    caretTimer = setInterval(() => screenElement.classList.toggle('caret-off'), CARET_BLINK_MS);
}

export function render(snapshot) {
    let changed = false;
    const seen = new Set();
    const menus = [];
    let previous = null;
    for (const window of snapshot.windows) {
        // An open menu has no handle of its own, but its menu's.
        const id = window.kind === 'menu' ? menuId(window) : window.handle;
        seen.add(id);
        let entry = drawn.get(id);
        if (!entry) {
            entry = {
                element: element('div', 'abs'), key: '', gridVersion: null, grid: null,
                client: element('div'), layers: new Map(),
            };
            drawn.set(id, entry);
        }
        const host = window.host;
        const grid = host ? grids.get(window.handle) : null;
        // A window's own key leaves out its controls and the host's parts:
        // they have layers.
        const key = JSON.stringify(window, (name, value) =>
            (name === 'children' || name === 'host' ? undefined : value));
        if (host && !entry.grid) entry.grid = element('canvas', 'grid-canvas');
        if (grid && grid.version === host.gridVersion) {
            const blocks = blocksNamedBy(window.handle, grid.grid);
            if (grid.version !== entry.gridVersion) {
                drawGrid(entry.grid, grid.grid, blocks, window.client);
                entry.gridVersion = grid.version;
            }
        }
        if (window.kind === 'menu') {
            // An open menu goes inside the window whose menu it is, once
            // that one is drawn: it is part of that window to whoever
            // reads the page.
            if (key !== entry.key) {
                drawMenuWindow(window, entry.element);
                entry.key = key;
                changed = true;
            }
            setAttributes(entry.element, windowAttributes(window));
            menus.push([window, entry.element]);
            continue;
        }
        if (window.kind === 'combolist') {
            changed = drawDroppedList(snapshot, window, entry, key) || changed;
            continue;
        }
        if (key !== entry.key) {
            place(entry.element, window.rect);
            drawWindowFrame(window, entry.element, entry.client);
            drawOwnBars(window, window.rect, entry.element, lookOf(window));
            entry.key = key;
            changed = true;
        }
        setAttributes(entry.element, windowAttributes(window));
        changed = (host ? drawHostChrome(window, entry.client, entry.grid, entry.layers)
            : drawControls(window, entry.client, entry.layers)) || changed;
        // Lowest first: each window goes after the one below it.
        const wanted = previous ? previous.nextSibling : screenElement.firstChild;
        if (wanted !== entry.element) screenElement.insertBefore(entry.element, wanted);
        previous = entry.element;
    }
    for (const [window, menu] of menus) {
        const owner = snapshot.windows.find((w) => w.handle === window.menuWindow);
        const ownerElement = drawn.get(window.menuWindow)?.element;
        if (!owner || !ownerElement) continue;
        place(menu, window.rect, owner.rect);
        if (menu.parentNode !== ownerElement || menu.nextSibling) ownerElement.appendChild(menu);
    }
    for (const [id, entry] of drawn) {
        if (!seen.has(id)) {
            entry.element.remove();
            drawn.delete(id);
            grids.delete(id);
            cellBlocks.delete(id);
        }
    }
    followFocus(snapshot);
    if (changed) restartCaretBlink();
    if (lastBeeps !== null && snapshot.beeps > lastBeeps) beep();
    lastBeeps = snapshot.beeps;
    // Which snapshot the screen shows, focus included, and the last input it
    // answers: whoever watches the page (the browser tests, the bench) waits
    // for it rather than guessing.
    screenElement.dataset.inputSeq = snapshot.inputSeq || 0;
    screenElement.dataset.version = snapshot.version;
}

// A combo box's dropped list: a list box of its own, named by its combo
// box's label. It is drawn above every window, as the machine has it, but
// inside the element of the window its box lies in, so that assistive
// technology finds it in that dialog. Answers whether it was redrawn.
function drawDroppedList(snapshot, window, entry, key) {
    const owner = comboOfList(snapshot, window);
    const ownerElement = owner ? drawn.get(owner.window.handle)?.element : null;
    const parent = ownerElement || screenElement;
    const origin = ownerElement ? owner.window.rect : [0, 0];
    const placement = JSON.stringify(origin);
    const redraw = key !== entry.key || placement !== entry.placement;
    if (redraw) {
        entry.element.className = 'abs dropped-list';
        place(entry.element, window.rect, origin);
        drawControl(window, window.rect, entry.element, relationsOf(window));
        entry.key = key;
        entry.placement = placement;
    }
    if (entry.element.parentNode !== parent) parent.appendChild(entry.element);
    const label = owner?.combo.label;
    // A box without a label (the host's zoom box) names its list by its tip.
    const tip = owner?.window.host?.tips.find((t) => t.handle === owner.combo.handle)?.tip;
    setAttributes(entry.element.firstElementChild, {
        'aria-labelledby': label ? idOf(label) : null,
        'aria-label': label ? null : tip || null,
    });
    return redraw;
}

// The browser's focus follows the machine's: onto the element of the
// focused control (or the sheet, or the menus' highlighted item), without
// scrolling. Keys still go to the machine alone (input.js).
function followFocus(snapshot) {
    const id = menuFocusId(snapshot) ?? idOf(focusedHandle(snapshot));
    const target = document.getElementById(id);
    if (target && document.activeElement !== target) target.focus({ preventScroll: true });
}

export function takeGrid(part) {
    grids.set(part.handle, part);
}

export function takeCells(part) {
    if (!cellBlocks.has(part.handle)) cellBlocks.set(part.handle, new Map());
    cellBlocks.get(part.handle).set(part.block.join(), part);
}

// The runs of cells of the blocks a grid names, once the blocks not named are
// let go.
function blocksNamedBy(handle, grid) {
    const known = cellBlocks.get(handle) || new Map();
    const kept = new Map();
    for (const block of grid.cellBlocks) {
        const key = block.join();
        const part = known.get(key);
        if (part && part.cellsVersion === grid.cellsVersion) kept.set(key, part);
    }
    cellBlocks.set(handle, kept);
    return [...kept.values()].map((part) => part.runs);
}
