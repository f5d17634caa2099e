// The page: draws each snapshot the machine publishes and sends every input
// to the machine. It keeps nothing of its own beyond what it draws.
'use strict';

const screenElement = document.getElementById('screen');
const notice = document.getElementById('notice');
const token = new URLSearchParams(location.search).get('token');
// ?bench=1: each input's time to the frame that paints its snapshot goes
// into window.__latency (bench/latency.mjs reads it).
const benchmarking = new URLSearchParams(location.search).has('bench');
if (token) {
    // The cookie set with this page carries the token from here on; the
    // address bar need not show it.
    history.replaceState(null, '', '/');
}

// ---- Sending input, in order ---------------------------------------------

// One request at a time, so that the machine takes the inputs in order;
// what comes meanwhile waits, and goes together in the next request.
const outbox = [];
let sending = false;
let pumpQueued = false;

function send(path, body) {
    // A pointer move still waiting may be replaced by a newer one: only the
    // latest position matters, and drags stay close to the pointer.
    const last = outbox[outbox.length - 1];
    if (body.kind === 'move' && last && last.body.kind === 'move') {
        last.body = body;
    } else {
        outbox.push({ path, body });
    }
    // After the handler: what one input handler sends goes in one request.
    if (!pumpQueued) {
        pumpQueued = true;
        queueMicrotask(pump);
    }
}

// The inputs waiting at the head of the outbox, or the one other request.
const MAX_INPUTS_PER_POST = 32;
function nextRequest() {
    if (outbox[0].path !== '/input') return outbox.shift();
    const inputs = [];
    while (outbox.length > 0 && outbox[0].path === '/input' && inputs.length < MAX_INPUTS_PER_POST) {
        inputs.push(outbox.shift().body);
    }
    return { path: '/input', body: inputs.length === 1 ? inputs[0] : inputs };
}

async function pump() {
    pumpQueued = false;
    if (sending) return;
    sending = true;
    while (outbox.length > 0) {
        const { path, body } = nextRequest();
        const headers = { 'Content-Type': 'application/json' };
        if (token) headers['X-Tavixl-Token'] = token;
        try {
            const answer = await fetch(path, {
                method: 'POST', headers, body: JSON.stringify(body), credentials: 'same-origin',
            });
            if (!answer.ok) showNotice(`${path}: ${answer.status} ${await answer.text()}`);
        } catch (error) {
            showNotice(`${path}: ${error.message}`);
        }
    }
    sending = false;
}

// Every input carries a number; the snapshot names the last one handled.
let lastSeq = 0;
function sendInput(body) {
    body.seq = ++lastSeq;
    send('/input', body);
    return body.seq;
}

// Inputs whose snapshot is not yet drawn, when benchmarking.
const awaitingDraw = [];
if (benchmarking) window.__latency = [];
function timeInput(seq, kind) {
    if (benchmarking) awaitingDraw.push({ seq, kind, at: performance.now() });
}

// The snapshot just drawn answers every input up to inputSeq: each one's
// time runs to now, when the page's drawing is done and the browser shows
// it with its next frame. (Waiting for that frame here would itself ask
// for a frame, and the browser holds back other work after a key until the
// pending frame is out.)
function noteDrawn(inputSeq) {
    const drawnAt = performance.now();
    while (awaitingDraw.length > 0 && awaitingDraw[0].seq <= inputSeq) {
        const { kind, at } = awaitingDraw.shift();
        window.__latency.push({ kind, ms: drawnAt - at });
    }
}

function showNotice(text) {
    notice.textContent = text;
    notice.hidden = !text;
}

function modifiers(event) {
    return { shift: event.shiftKey, ctrl: event.ctrlKey, alt: event.altKey };
}

window.addEventListener('mousemove', (event) => {
    const seq = sendInput({ kind: 'move', x: event.clientX, y: event.clientY, ...modifiers(event) });
    timeInput(seq, 'mousemove');
});
window.addEventListener('mousedown', (event) => {
    if (event.button !== 0) return;
    event.preventDefault();
    startAudio();
    // The browser counts the presses: a second one close after the first.
    const kind = event.detail === 2 ? 'dblclick' : 'down';
    sendInput({ kind, x: event.clientX, y: event.clientY, ...modifiers(event) });
});
window.addEventListener('mouseup', (event) => {
    if (event.button !== 0) return;
    sendInput({ kind: 'up', x: event.clientX, y: event.clientY, ...modifiers(event) });
});
window.addEventListener('contextmenu', (event) => event.preventDefault());

const namedKeys = {
    Tab: 9, Enter: 13, Escape: 27, ' ': 32, PageUp: 33, PageDown: 34, End: 35, Home: 36,
    ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39, ArrowDown: 40, Delete: 46, Backspace: 8, F1: 112,
};

function virtualKey(event) {
    if (event.key in namedKeys) return namedKeys[event.key];
    // Letters and digits by their place on the keyboard, so that Alt+letter
    // and Shift+digit name the key and not the character it makes.
    const letter = /^Key([A-Z])$/.exec(event.code);
    if (letter) return letter[1].charCodeAt(0);
    const digit = /^Digit([0-9])$/.exec(event.code);
    if (digit) return digit[1].charCodeAt(0);
    return 0;
}

// One character, not a control. The machine types it in its code page, or
// beeps when the code page has no byte for it.
function isSendableCharacter(text) {
    const characters = [...text];
    return characters.length === 1 && !/\p{Cc}/u.test(text);
}

window.addEventListener('keydown', (event) => {
    startAudio();
    const key = virtualKey(event);
    let seq = 0;
    if (key) seq = sendInput({ kind: 'keydown', key, ...modifiers(event) });
    if (!event.ctrlKey && !event.altKey && isSendableCharacter(event.key)) {
        seq = sendInput({ kind: 'char', char: event.key, ...modifiers(event) });
    }
    if (seq) timeInput(seq, 'keydown');
    if (key || isSendableCharacter(event.key)) event.preventDefault();
});
window.addEventListener('keyup', (event) => {
    const key = virtualKey(event);
    if (key) {
        sendInput({ kind: 'keyup', key, ...modifiers(event) });
        event.preventDefault();
    }
});

function sendScreenSize() {
    send('/screen', { width: window.innerWidth, height: window.innerHeight });
}
window.addEventListener('resize', sendScreenSize);
sendScreenSize();

// ---- The beep --------------------------------------------------------------

let audio = null;
function startAudio() {
    // Browsers let sound start only from an input.
    if (!audio && window.AudioContext) audio = new AudioContext();
}

function beep() {
    if (audio) {
        const tone = audio.createOscillator();
        const gain = audio.createGain();
        tone.frequency.value = 880;
        gain.gain.value = 0.1;
        tone.connect(gain).connect(audio.destination);
        tone.start();
        tone.stop(audio.currentTime + 0.12);
    }
    screenElement.classList.add('flash');
    setTimeout(() => screenElement.classList.remove('flash'), 150);
}

// ---- Drawing helpers -------------------------------------------------------

function element(tag, className, parent) {
    const made = document.createElement(tag);
    if (className) made.className = className;
    if (parent) parent.appendChild(made);
    return made;
}

// Places `target` at the screen rectangle `rect`, relative to `origin`
// (the screen position of its parent element's corner).
function place(target, rect, origin = [0, 0]) {
    target.style.left = `${rect[0] - origin[0]}px`;
    target.style.top = `${rect[1] - origin[1]}px`;
    target.style.width = `${Math.max(0, rect[2] - rect[0])}px`;
    target.style.height = `${Math.max(0, rect[3] - rect[1])}px`;
    return target;
}

// A text with its "&" mnemonics: the next character is underlined, "&&" is one "&".
function mnemonicText(parent, text) {
    let plain = '';
    for (let i = 0; i < text.length; ++i) {
        if (text[i] === '&' && i + 1 < text.length) {
            ++i;
            if (text[i] !== '&') {
                if (plain) parent.appendChild(document.createTextNode(plain));
                plain = '';
                element('u', '', parent).textContent = text[i];
                continue;
            }
        }
        plain += text[i];
    }
    if (plain) parent.appendChild(document.createTextNode(plain));
    return parent;
}

function lookOf(window) {
    return window.threeD ? 'threeD' : 'flat';
}

function focusRect(parent, inset) {
    const rect = element('div', 'focus-rect', parent);
    rect.style.inset = `${inset}px`;
    return rect;
}

// ---- Controls --------------------------------------------------------------

const BS_TYPE = 0xf;

function drawButton(control, origin, parent) {
    const type = control.style & BS_TYPE;
    const look = lookOf(control);
    if (type === 7) {
        const box = place(element('fieldset', `ctl ${look}`, parent), control.rect, origin);
        if (control.text) mnemonicText(element('legend', '', box), control.text);
        if (!control.enabled) box.classList.add('disabled');
        return;
    }
    const button = place(element('button', `ctl ${look}`, parent), control.rect, origin);
    button.tabIndex = -1;
    button.disabled = !control.enabled;
    if (control.isDefault || type === 1) button.classList.add('default');
    if (control.pressed) button.classList.add('pressed');
    mnemonicText(element('span', '', button), control.text);
    if (control.focused) focusRect(button, 4);
}

function drawStatic(control, origin, parent) {
    const align = (control.style & BS_TYPE) === 2 ? 'right'
        : (control.style & BS_TYPE) === 1 ? 'center' : '';
    const text = place(element('div', `abs ctl-static ${align}`, parent), control.rect, origin);
    text.style.textAlign = align || 'left';
    if (!control.enabled) text.classList.add('disabled');
    mnemonicText(text, control.text);
}

function drawEdit(control, origin, parent) {
    const field = place(element('div', `abs field ${lookOf(control)}`, parent), control.rect, origin);
    const inner = place(element('div', 'edit-text', field), control.client, control.rect);
    const text = control.text || '';
    const from = Math.min(control.selectionStart, control.selectionEnd);
    const to = Math.max(control.selectionStart, control.selectionEnd);
    const pieces = [];
    if (from < to && control.focused) {
        pieces.push([text.slice(0, from), ''], [text.slice(from, to), 'highlight'],
            [text.slice(to), '']);
    } else {
        pieces.push([text, '']);
    }
    // The caret goes in at its character index, among the pieces.
    let at = 0;
    const caret = control.focused ? control.caret : -1;
    for (const [piece, className] of pieces) {
        const end = at + piece.length;
        if (caret >= at && caret < end) {
            element('span', className, inner).textContent = piece.slice(0, caret - at);
            element('span', 'caret', inner);
            element('span', className, inner).textContent = piece.slice(caret - at);
        } else {
            element('span', className, inner).textContent = piece;
        }
        at = end;
    }
    if (caret >= text.length) element('span', 'caret', inner);
    if (!control.enabled) field.classList.add('disabled');
}

function drawScrollBar(control, rect, origin, parent) {
    const bar = place(element('div', `scrollbar ${lookOf(control)}`, parent), rect, origin);
    const width = rect[2] - rect[0];
    const height = rect[3] - rect[1];
    const up = element('div', 'scroll-arrow', bar);
    place(up, [0, 0, width, width]);
    const down = element('div', 'scroll-arrow', bar);
    place(down, [0, height - width, width, height]);
    const count = control.entries.length;
    const visible = Math.max(1, control.visibleCount);
    const track = Math.max(0, height - 2 * width);
    const thumbHeight = Math.max(8, Math.round(track * visible / count));
    const range = Math.max(1, count - visible);
    const top = width + Math.round((track - thumbHeight) * Math.min(control.topIndex, range) / range);
    place(element('div', 'scroll-thumb', bar), [0, top, width, top + thumbHeight]);
}

function drawListBox(control, origin, parent) {
    const box = place(element('div', `abs field ${lookOf(control)}`, parent), control.rect, origin);
    const client = control.client;
    const inner = place(element('div', 'abs', box), client, control.rect);
    const visible = Math.max(1, control.visibleCount);
    const entryHeight = Math.floor((client[3] - client[1]) / visible);
    const entries = control.entries || [];
    for (let row = 0; row < visible; ++row) {
        const index = control.topIndex + row;
        if (index >= entries.length) break;
        const entry = element('div', 'list-entry', inner);
        entry.style.top = `${row * entryHeight}px`;
        entry.style.height = `${entryHeight}px`;
        entry.textContent = entries[index];
        if (index === control.selected) entry.classList.add('highlight');
        if (index === control.caretIndex && control.focused) focusRect(entry, 0);
    }
    if (entries.length > visible) {
        // The scroll bar lies between the client area and the right border.
        const border = client[1] - control.rect[1];
        drawScrollBar(control, [client[2], client[1], control.rect[2] - border, client[3]],
            control.rect, box);
    }
    if (!control.enabled) box.classList.add('disabled');
}

function drawSlider(control, origin, parent) {
    const look = lookOf(control);
    const slider = place(element('div', 'abs', parent), control.rect, origin);
    const client = control.client;
    const left = client[0] - control.rect[0];
    const top = client[1] - control.rect[1];
    const width = client[2] - client[0];
    const height = client[3] - client[1];
    const thumb = control.thumb;
    const trackMiddle = top + Math.round((thumb[1] + thumb[3]) / 2);
    const track = element('div', `slider-track ${look}`, slider);
    place(track, [left + 2, trackMiddle - 2, left + width - 2, trackMiddle + 2]);
    place(element('div', `slider-thumb ${look}`, slider),
        [left + thumb[0], top + thumb[1], left + thumb[2], top + thumb[3]]);
    if (control.focused) {
        const rect = focusRect(slider, 0);
        place(rect, [left, top, left + width, top + height]);
    }
}

// The message box's icons, by the name the machine gives each: a stop sign,
// a question mark, an exclamation mark and an "i" for information.
const iconMarks = { hand: 'STOP', question: '?', exclamation: '!', asterisk: 'i' };

function drawIcon(control, origin, parent) {
    const icon = place(element('div', `icon icon-${control.text}`, parent), control.rect, origin);
    icon.textContent = iconMarks[control.text] || '';
}

const controlPainters = {
    button: drawButton, static: drawStatic, edit: drawEdit, listbox: drawListBox,
    slider: drawSlider, icon: drawIcon,
};

function drawControl(control, origin, parent) {
    const painter = controlPainters[control.className];
    if (painter) {
        painter(control, origin, parent);
    } else {
        drawStatic(control, origin, parent);
    }
    for (const child of control.children || []) drawControl(child, origin, parent);
}

// ---- Windows ---------------------------------------------------------------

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
function drawWindowFrame(window, target) {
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
function drawControls(window, client, layers) {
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
function drawHostChrome(window, target, grid) {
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

// ---- The grid, on one canvas -----------------------------------------------

// Below this many pixels a cell's text is drawn as a bar.
const SMALLEST_READABLE_FONT = 5;

function drawGrid(canvas, grid, origin) {
    const rect = grid.rect;
    const width = rect[2] - rect[0];
    const height = rect[3] - rect[1];
    const scale = window.devicePixelRatio || 1;
    place(canvas, rect, origin);
    canvas.width = Math.max(1, Math.round(width * scale));
    canvas.height = Math.max(1, Math.round(height * scale));
    const g = canvas.getContext('2d');
    g.setTransform(scale, 0, 0, scale, -rect[0] * scale, -rect[1] * scale);
    g.fillStyle = '#fff';
    g.fillRect(rect[0], rect[1], width, height);

    const cellLeft = rect[0] + grid.headerWidth;
    const cellTop = rect[1] + grid.headerHeight;
    const columns = new Map(grid.columns.map((c) => [c.index, c]));
    const rows = new Map(grid.rows.map((r) => [r.index, r]));

    // The selection, shaded, the active cell left white as the host shows it.
    g.fillStyle = 'rgba(0, 0, 128, 0.18)';
    for (const [r1, c1, r2, c2] of grid.selection) {
        const box = areaBox(grid, r1, c1, r2, c2);
        if (box) g.fillRect(box[0], box[1], box[2] - box[0], box[3] - box[1]);
    }
    const active = areaBox(grid, grid.active[0], grid.active[1], grid.active[0], grid.active[1]);
    if (active) {
        g.fillStyle = '#fff';
        g.fillRect(active[0], active[1], active[2] - active[0], active[3] - active[1]);
    }

    g.strokeStyle = '#c0c0c0';
    g.lineWidth = 1;
    g.beginPath();
    for (const column of grid.columns) {
        const x = column.left + column.width - 0.5;
        g.moveTo(x, cellTop);
        g.lineTo(x, rect[3]);
    }
    for (const row of grid.rows) {
        const y = row.top + row.height - 0.5;
        g.moveTo(cellLeft, y);
        g.lineTo(rect[2], y);
    }
    g.stroke();

    const fontSize = Math.max(1, Math.round(13 * grid.zoom / 100));
    g.font = `${fontSize}px Arial, sans-serif`;
    g.textBaseline = 'middle';
    g.textAlign = 'left';
    g.fillStyle = '#000';
    // A zoomed-out sheet shows tens of thousands of cells, mostly a few
    // texts over and over: each text is measured once, and only a text
    // wider than its cell is clipped to it. Text too small to read is drawn
    // as a grey bar of its width, which is all the eye gets of it anyway.
    const greeked = fontSize < SMALLEST_READABLE_FONT;
    if (greeked) {
        g.fillStyle = '#808080';
        g.beginPath();
    }
    const barHeight = Math.max(1, Math.round(fontSize / 2));
    const measured = new Map(); // text: [width, numeric]
    for (const [rowIndex, columnIndex, text] of grid.cells) {
        const column = columns.get(columnIndex);
        const row = rows.get(rowIndex);
        if (!column || !row) continue;
        let known = measured.get(text);
        if (known === undefined) {
            known = [g.measureText(text).width, /^[-+]?[0-9.,]+%?$/.test(text)];
            measured.set(text, known);
        }
        const [textWidth, numeric] = known;
        const x = numeric ? column.left + column.width - 3 - textWidth : column.left + 2;
        const y = row.top + row.height / 2;
        const fits = textWidth + 5 <= column.width && fontSize < row.height;
        if (greeked) {
            const width = fits ? textWidth : Math.max(0, column.width - 5);
            g.rect(fits ? x : column.left + 2, Math.floor(y - barHeight / 2), width, barHeight);
            continue;
        }
        if (fits) {
            g.fillText(text, x, y);
            continue;
        }
        g.save();
        g.beginPath();
        g.rect(column.left, row.top, column.width - 1, row.height - 1);
        g.clip();
        g.fillText(text, x, y);
        g.restore();
    }
    if (greeked) g.fill();

    // Headings over everything, with their letters and numbers.
    g.fillStyle = '#c0c0c0';
    g.fillRect(rect[0], rect[1], width, grid.headerHeight);
    g.fillRect(rect[0], rect[1], grid.headerWidth, height);
    g.strokeStyle = '#000';
    g.beginPath();
    g.moveTo(rect[0], cellTop - 0.5);
    g.lineTo(rect[2], cellTop - 0.5);
    g.moveTo(cellLeft - 0.5, rect[1]);
    g.lineTo(cellLeft - 0.5, rect[3]);
    for (const column of grid.columns) {
        const x = column.left + column.width - 0.5;
        g.moveTo(x, rect[1]);
        g.lineTo(x, cellTop);
    }
    for (const row of grid.rows) {
        const y = row.top + row.height - 0.5;
        g.moveTo(rect[0], y);
        g.lineTo(cellLeft, y);
    }
    g.stroke();
    const headingSize = Math.max(1, Math.min(13, grid.headerHeight - 4));
    g.font = `${headingSize}px Arial, sans-serif`;
    g.fillStyle = '#000';
    g.textAlign = 'center';
    for (const column of grid.columns) {
        if (column.width >= headingSize) {
            g.fillText(column.name, column.left + column.width / 2, rect[1] + grid.headerHeight / 2);
        }
    }
    for (const row of grid.rows) {
        if (row.height >= headingSize / 2) {
            g.fillText(row.name, rect[0] + grid.headerWidth / 2, row.top + row.height / 2);
        }
    }

    if (active) {
        g.strokeStyle = '#000';
        g.lineWidth = 2;
        g.strokeRect(active[0], active[1], active[2] - active[0] - 1, active[3] - active[1] - 1);
    }
}

// The screen box of a cell area, clipped to what is visible, or null.
function areaBox(grid, r1, c1, r2, c2) {
    const columns = grid.columns.filter((c) => c.index >= c1 && c.index <= c2);
    const rows = grid.rows.filter((r) => r.index >= r1 && r.index <= r2);
    if (!columns.length || !rows.length) return null;
    const lastColumn = columns[columns.length - 1];
    const lastRow = rows[rows.length - 1];
    return [columns[0].left, rows[0].top, lastColumn.left + lastColumn.width,
        lastRow.top + lastRow.height];
}

// ---- Snapshots -------------------------------------------------------------

// What is drawn for each top-level window, by handle, so that a snapshot
// redraws only the windows that changed and the grid only when it changed.
const drawn = new Map();
// The grids the machine sent, by host window; a snapshot names its version.
const grids = new Map();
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

function render(snapshot) {
    let changed = false;
    const seen = new Set();
    let previous = null;
    for (const window of snapshot.windows) {
        seen.add(window.handle);
        let entry = drawn.get(window.handle);
        if (!entry) {
            entry = {
                element: element('div', 'abs'), key: '', gridVersion: null, grid: null,
                client: null, layers: new Map(),
            };
            drawn.set(window.handle, entry);
        }
        const host = window.host;
        const grid = host ? grids.get(window.handle) : null;
        // A dialog's own key leaves its controls out: they have layers.
        const key = JSON.stringify(window, (name, value) =>
            (name === 'children' && !host ? undefined : value));
        if (host && !entry.grid) entry.grid = element('canvas', 'grid-canvas');
        if (grid && grid.version === host.gridVersion && grid.version !== entry.gridVersion) {
            drawGrid(entry.grid, grid.grid, window.client);
            entry.gridVersion = grid.version;
        }
        if (key !== entry.key) {
            entry.element.replaceChildren();
            place(entry.element, window.rect);
            if (host) {
                drawHostChrome(window, entry.element, entry.grid);
            } else {
                entry.client = drawWindowFrame(window, entry.element);
                entry.layers.clear();
            }
            entry.key = key;
            changed = true;
        }
        if (!host) changed = drawControls(window, entry.client, entry.layers) || changed;
        // Lowest first: each window goes after the one below it.
        const wanted = previous ? previous.nextSibling : screenElement.firstChild;
        if (wanted !== entry.element) screenElement.insertBefore(entry.element, wanted);
        previous = entry.element;
    }
    for (const [handle, entry] of drawn) {
        if (!seen.has(handle)) {
            entry.element.remove();
            drawn.delete(handle);
            grids.delete(handle);
        }
    }
    if (changed) restartCaretBlink();
    if (lastBeeps !== null && snapshot.beeps > lastBeeps) beep();
    lastBeeps = snapshot.beeps;
}

const events = new EventSource('/events');
events.addEventListener('grid', (message) => {
    const part = JSON.parse(message.data);
    grids.set(part.handle, part);
});
// Drawn as it comes: the machine publishes only once the input it has
// waiting is handled, so snapshots come no faster than the page draws.
events.addEventListener('snapshot', (message) => {
    const snapshot = JSON.parse(message.data);
    showNotice('');
    render(snapshot);
    if (benchmarking) noteDrawn(snapshot.inputSeq || 0);
});
events.addEventListener('error', () => {
    showNotice('The connection to sheethost is lost; it tries again.');
});
