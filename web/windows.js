// Top-level windows: frames and captions, dialogs' controls in layers of
// their own, and the host window's menus, toolbar and status bar.

import { element, place, mnemonicText, lookOf } from './dom.js';
import { drawControl } from './controls.js';

// The frame, caption and client area of a top-level window; answers the
// client element, whose corner is at the window's client rectangle.
function drawFrame(window, target) {
    const look = lookOf(window);
    target.className = window.threeD ? 'abs win window' : 'abs win flat framed';
    const border = window.threeD ? 3 : 4;
    const rect = window.rect;
    const client = window.client;
    const captionRect = [rect[0] + border, rect[1] + border, rect[2] - border, client[1]];
    if (client[1] - rect[1] > border + 2) {
        const active = window.active !== false;
        if (window.threeD) {
            const bar = place(element('div', `title-bar${active ? '' : ' inactive'}`, target),
                captionRect, rect);
            element('div', 'title-bar-text', bar).textContent = window.text;
        } else {
            const caption = place(element('div', `abs caption flat${active ? '' : ' inactive'}`,
                target), captionRect, rect);
            caption.textContent = window.text;
            const box = element('div', 'sysbox', caption);
            box.style.width = `${captionRect[3] - captionRect[1]}px`;
        }
    }
    return place(element('div', `abs client ${look}`, target), client, rect);
}

// A dialog's or the help window's frame; its controls are drawn apart.
export function drawWindowFrame(window, target) {
    const client = drawFrame(window, target);
    if (window.kind === 'help') {
        client.style.background = '#fff';
        if (!(window.children || []).length) {
            const text = element('div', 'abs ctl-static', client);
            text.style.inset = '4px';
            text.textContent = window.body || '';
        }
    }
    return client;
}

// The controls of a window's client area, each in a layer of its own at
// the client area's corner, so that a snapshot redraws only the controls
// that changed (a slider drag: the thumb and the field it fills in).
// Answers whether any did.
export function drawControls(window, client, layers) {
    let changed = false;
    const seen = new Set();
    let previous = null;
    for (const control of window.children || []) {
        seen.add(control.handle);
        let layer = layers.get(control.handle);
        if (!layer) {
            layer = { element: element('div', 'abs layer'), key: '' };
            layers.set(control.handle, layer);
        }
        const key = JSON.stringify(control);
        if (key !== layer.key) {
            layer.element.replaceChildren();
            drawControl(control, window.client, layer.element);
            layer.key = key;
            changed = true;
        }
        const wanted = previous ? previous.nextSibling : client.firstChild;
        if (wanted !== layer.element) client.insertBefore(layer.element, wanted);
        previous = layer.element;
    }
    for (const [handle, layer] of layers) {
        if (!seen.has(handle)) {
            layer.element.remove();
            layers.delete(handle);
        }
    }
    return changed;
}

// The host window's parts except its grid, which has a canvas of its own.
export function drawHostChrome(window, target, grid) {
    const client = drawFrame(window, target);
    const host = window.host;
    const origin = window.client;
    if (host.menuBar.length) {
        const bar = element('div', 'abs menu-bar', client);
        const first = host.menuBar[0].rect;
        place(bar, [origin[0], first[1], origin[2], first[3]], origin);
        for (const entry of host.menuBar) {
            const item = place(element('div', 'abs menu-entry', client), entry.rect, origin);
            if (entry.open) item.classList.add('open');
            mnemonicText(item, entry.text);
        }
    }
    if (host.toolbar.length) {
        const first = host.toolbar[0].rect;
        const bar = element('div', 'abs toolbar', client);
        place(bar, [origin[0], first[1] - 2, origin[2], first[3] + 2], origin);
        for (const tool of host.toolbar) {
            const button = place(element('button', `ctl ${lookOf(window)}`, client), tool.rect,
                origin);
            button.tabIndex = -1;
            button.title = tool.tip;
            button.disabled = !tool.enabled;
            if (tool.pressed) button.classList.add('pressed');
            element('span', '', button).textContent = tool.text;
        }
    }
    if (host.zoomBox) {
        const box = place(element('div', 'abs zoom-box', client), host.zoomBox.rect, origin);
        if (host.zoomBox.open) box.classList.add('open');
        element('span', 'zoom-box-text', box).textContent = host.zoomBox.text;
        element('span', 'zoom-box-arrow', box);
    }
    client.appendChild(grid);
    const status = place(element('div', 'abs status-bar-text', client), host.statusRect, origin);
    status.textContent = host.status;
    if (host.menu) {
        const drop = place(element('div', 'abs menu-drop', client), host.menu.rect, origin);
        for (const item of host.menu.items) {
            const entry = place(element('div', 'abs menu-entry', drop), item.rect, host.menu.rect);
            if (item.separator) {
                entry.className = 'abs menu-separator';
                continue;
            }
            if (!item.enabled) entry.classList.add('disabled');
            if (item.highlighted) entry.classList.add('highlight');
            mnemonicText(entry, item.text);
        }
    }
}
