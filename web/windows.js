// Top-level windows: frames and captions with the window manager's menu
// bar and system menu box, the menus it has open, dialogs' controls in
// layers of their own, and the host window's toolbar (its controls the
// platform's) and status bar.

import {
    element, place, mnemonicText, lookOf, idOf, menuId, keyShortcut, setAttributes,
} from './dom.js';
import { drawControl } from './controls.js';
import { drawOwnBars } from './scrollbars.js';
import { relationsOf } from './access.js';

// The frame and caption of a top-level window, around its client element,
// which stays from one drawing to the next with what is drawn in it (and
// so the browser's focus).
export function drawWindowFrame(window, target, client) {
    const look = lookOf(window);
    target.className = window.threeD ? 'abs win window' : 'abs win flat framed';
    for (const child of [...target.children]) {
        if (child !== client) child.remove();
    }
    const rect = window.rect;
    const captionRect = window.caption;
    let caption = null;
    if (captionRect) {
        const active = window.active !== false;
        if (window.threeD) {
            caption = place(element('div', `title-bar${active ? '' : ' inactive'}`), captionRect,
                rect);
            element('div', 'title-bar-text', caption).textContent = window.text;
        } else {
            caption = place(element('div', `abs caption flat${active ? '' : ' inactive'}`),
                captionRect, rect);
            caption.textContent = window.text;
            const system = window.systemMenuBox;
            if (system) {
                const box = place(element('div', 'abs sysbox', caption), system.rect, captionRect);
                if (system.open || system.highlighted) box.classList.add('open');
            }
        }
        // The window's name is its caption already.
        caption.setAttribute('aria-hidden', 'true');
    }
    const bar = window.menuBar ? drawMenuBar(window) : null;
    client.className = `abs client ${look}`;
    client.style.background = window.kind === 'help' ? '#fff' : '';
    place(client, window.client, rect);
    if (client.parentNode !== target) target.appendChild(client);
    if (caption) target.insertBefore(caption, client);
    if (bar) target.insertBefore(bar, client);
}

// The window's menu bar, where the window manager lays it out, its item
// highlighted in menu mode and open while its menu is.
function drawMenuBar(window) {
    const bar = place(element('div', 'abs menu-bar'), window.menuBarRect, window.rect);
    setAttributes(bar, { role: 'menubar' });
    window.menuBar.forEach((entry, index) => {
        const item = place(element('div', 'abs menu-entry', bar), entry.rect, window.menuBarRect);
        if (entry.highlighted || entry.open) item.classList.add('open');
        if (!entry.enabled) item.classList.add('disabled');
        // In a span of its own, the text reads as one word, underline and all.
        mnemonicText(element('span', '', item), entry.text);
        setAttributes(item, {
            id: `${idOf(window.handle)}-bar-${index}`, role: 'menuitem', tabindex: -1,
            'aria-haspopup': entry.popup ? 'menu' : null,
            'aria-expanded': entry.popup ? String(entry.open) : null,
            'aria-disabled': entry.enabled ? null : 'true',
            'aria-keyshortcuts': keyShortcut(entry.mnemonic),
        });
    });
    return bar;
}

// An open menu (a window of kind "menu"): its items where the window
// manager lays them out, with their check marks, mnemonics and shortcuts,
// greyed where they cannot be chosen.
export function drawMenuWindow(window, target) {
    target.className = 'abs menu-drop';
    target.replaceChildren();
    window.menuItems.forEach((item, index) => {
        const entry = place(element('div', 'abs menu-entry', target), item.rect, window.rect);
        if (item.separator) {
            entry.className = 'abs menu-separator';
            entry.setAttribute('role', 'separator');
            return;
        }
        if (item.grayed) entry.classList.add('disabled');
        if (item.highlighted) entry.classList.add('highlight');
        // aria-checked tells the check mark.
        const check = element('span', 'menu-check', entry);
        check.textContent = item.checked ? '\u2713' : '';
        check.setAttribute('aria-hidden', 'true');
        mnemonicText(element('span', 'menu-text', entry), item.text);
        if (item.shortcut) {
            const shortcut = element('span', 'menu-shortcut', entry);
            shortcut.textContent = item.shortcut;
            shortcut.setAttribute('aria-hidden', 'true');
        }
        const shortcuts = [keyShortcut(item.mnemonic, ''), item.shortcut].filter(Boolean);
        setAttributes(entry, {
            id: `${menuId(window)}-item-${index}`,
            role: item.checked ? 'menuitemcheckbox' : 'menuitem',
            tabindex: -1,
            'aria-disabled': item.enabled ? null : 'true',
            'aria-checked': item.checked ? 'true' : null,
            'aria-haspopup': item.popup ? 'menu' : null,
            'aria-keyshortcuts': shortcuts.join(' ') || null,
        });
    });
}

// Parts of a client area, each in a layer of its own (or an element kept
// for it), in order; a part is drawn again only when its key changed.
// Answers whether any was.
function drawLayers(client, parts, layers) {
    let changed = false;
    const seen = new Set();
    let previous = null;
    for (const part of parts) {
        seen.add(part.id);
        let layer = layers.get(part.id);
        if (!layer) {
            layer = { element: part.element || element('div', 'abs layer'), key: null };
            layers.set(part.id, layer);
        }
        if (part.key !== layer.key) {
            part.draw(layer.element);
            layer.key = part.key;
            changed = true;
        }
        const wanted = previous ? previous.nextSibling : client.firstChild;
        if (wanted !== layer.element) client.insertBefore(layer.element, wanted);
        previous = layer.element;
    }
    for (const [id, layer] of layers) {
        if (!seen.has(id)) {
            layer.element.remove();
            layers.delete(id);
        }
    }
    return changed;
}

// The controls of a window's client area, each in a layer of its own at
// the client area's corner, so that a snapshot redraws only the controls
// that changed (a slider drag: the thumb and the field it fills in), and
// their elements stay. Answers whether any was redrawn.
export function drawControls(window, client, layers) {
    const relations = relationsOf(window);
    // What a control's shortcut comes from is in its key too: its label's
    // key. The names the browser reads through the labels' elements.
    const labelKey = (control) => relations.byHandle.get(control.label)?.mnemonic ?? '';
    // A group box's members, and the label a slider is named by, are its
    // neighbours': which box each control lies in, which label it has, and
    // whether a box has a text.
    let neighbours = null;
    const neighbourKey = (control) => {
        if (control.kind !== 'slider' && control.kind !== 'group-box') return '';
        neighbours ??= JSON.stringify(relations.controls.map((c) =>
            [c.handle, c.group, c.label, c.kind === 'group-box' && !!c.text]));
        return neighbours;
    };
    const parts = relations.controls.map((control) => ({
        id: control.handle,
        key: JSON.stringify(control) + labelKey(control) + neighbourKey(control),
        draw: (layer) => drawControl(control, window.client, layer, relations),
    }));
    return drawLayers(client, parts, layers);
}

// The toolbar: its strip, and its controls (the button and the zoom box,
// the platform's, which the host's tips name), each in an element of its
// own that stays from one drawing to the next, so that the browser's focus
// stays on the zoom box's field as it changes.
function drawToolbar(window, controls, layer) {
    const host = window.host;
    const origin = window.client;
    setAttributes(layer, { role: 'toolbar', 'aria-label': 'Toolbar' });
    let strip = layer.querySelector(':scope > .toolbar');
    if (!strip) strip = element('div', 'abs toolbar', layer);
    place(strip, host.toolbarRect, origin);
    const relations = relationsOf(window);
    const tips = new Map(host.tips.map((tip) => [tip.handle, tip]));
    const kept = new Set();
    for (const control of controls) {
        const holderId = `${idOf(control.handle)}-holder`;
        let holder = layer.querySelector(`:scope > [id="${holderId}"]`);
        if (!holder) {
            holder = element('div', 'abs layer', layer);
            holder.id = holderId;
        }
        kept.add(holder);
        drawControl(control, origin, holder, relations);
        nameByTip(control, holder, tips.get(control.handle));
    }
    for (const child of [...layer.children]) {
        if (child !== strip && !kept.has(child)) child.remove();
    }
}

// A toolbar control's tip: the button's (its command) as its description,
// the zoom box's as the name and key of its field, which assistive
// technology knows as the combo box.
function nameByTip(control, holder, tip) {
    if (control.kind === 'combobox') {
        const field = (control.children || []).find((child) => child.kind === 'edit');
        const target = field && holder.querySelector(`[id="${idOf(field.handle)}"]`);
        if (target) {
            target.title = tip.tip;
            setAttributes(target, {
                'aria-label': tip.tip, 'aria-keyshortcuts': keyShortcut(tip.mnemonic),
            });
        }
        return;
    }
    const root = holder.firstElementChild;
    if (root) root.title = tip.tip;
}

// The grid window's own scroll bars and the square where they meet, as the
// window manager lays them out and runs them.
function drawGridBars(window, gridWindow, layer) {
    layer.replaceChildren();
    if (gridWindow) drawOwnBars(gridWindow, window.client, layer, lookOf(window));
}

// Where it goes in menu mode: the highlighted item of the menu open last,
// else the menu bar's highlighted or open item; null outside menu mode.
export function menuFocusId(snapshot) {
    const menus = snapshot.windows.filter((window) => window.kind === 'menu');
    const top = menus[menus.length - 1];
    if (top) {
        const index = top.menuItems.findIndex((item) => item.highlighted);
        if (index >= 0) return `${menuId(top)}-item-${index}`;
    }
    for (const window of snapshot.windows) {
        const index = (window.menuBar || []).findIndex((entry) => entry.highlighted || entry.open);
        if (index >= 0) return `${idOf(window.handle)}-bar-${index}`;
    }
    return top ? menuId(top) : null;
}

// The host window's parts, each redrawn only when it changed: the grid's
// canvas and the status bar are kept, the status bar a live region that
// announces each message put in it.
export function drawHostChrome(window, client, grid, layers) {
    const host = window.host;
    const origin = JSON.stringify(window.client);
    // The canvas is the grid window, which has the keyboard and whose bars
    // scroll it.
    const gridWindow = (window.children || []).find((child) => child.handle === host.gridWindow);
    setAttributes(grid, {
        id: idOf(gridWindow ? gridWindow.handle : window.handle), role: 'application',
        'aria-label': gridWindow?.text || 'Sheet', tabindex: -1,
    });
    const parts = [];
    const tipped = new Set(host.tips.map((tip) => tip.handle));
    const controls = (window.children || []).filter((child) => tipped.has(child.handle));
    parts.push({
        id: 'toolbar', key: origin + JSON.stringify([host.toolbarRect, host.tips, controls]),
        draw: (layer) => drawToolbar(window, controls, layer),
    });
    parts.push({ id: 'grid', element: grid, key: '', draw() {} });
    parts.push({
        id: 'gridBars',
        key: origin + JSON.stringify(gridWindow
            ? [gridWindow.handle, gridWindow.verticalBar, gridWindow.horizontalBar,
                gridWindow.scrollCorner]
            : null),
        draw: (layer) => drawGridBars(window, gridWindow, layer),
    });
    parts.push({
        id: 'status', element: layers.get('status')?.element || element('div'),
        key: origin + JSON.stringify([host.statusRect, host.status]),
        draw(status) {
            status.className = 'abs status-bar-text';
            status.setAttribute('role', 'status');
            place(status, host.statusRect, window.client);
            if (status.textContent !== host.status) status.textContent = host.status;
        },
    });
    return drawLayers(client, parts, layers);
}
