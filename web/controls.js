// Each control of a dialog, drawn from its part of the snapshot.

import { element, place, mnemonicText, lookOf, focusRect, idOf, setAttributes } from './dom.js';
import { controlAttributes, entryId } from './access.js';

const BS_TYPE = 0xf;

// The control's own element: the one its last drawing made when it was of
// the same kind, emptied, so that a redraw keeps the browser's focus on it
// and assistive technology hears of what changed alone; what is drawn in
// it is new.
function rootOf(parent, tag, className, control) {
    let root = parent.firstElementChild;
    if (!root || root.localName !== tag || root.dataset.kind !== control.className) {
        root = element(tag);
        root.dataset.kind = control.className;
        root.id = idOf(control.handle);
        parent.replaceChildren(root);
    } else {
        root.replaceChildren();
        while (root.nextSibling) root.nextSibling.remove();
    }
    root.className = className;
    return root;
}

// The element of a control that can hold the focus: the browser's focus
// follows the machine's onto it, and it takes no input of its own.
function focusable(root) {
    root.tabIndex = -1;
    return root;
}

function drawButton(control, origin, parent) {
    const type = control.style & BS_TYPE;
    const look = lookOf(control);
    if (type === 7) {
        const box = place(rootOf(parent, 'fieldset', `ctl ${look}`, control), control.rect, origin);
        if (control.text) mnemonicText(element('legend', '', box), control.text);
        if (!control.enabled) box.classList.add('disabled');
        return box;
    }
    const button = place(focusable(rootOf(parent, 'button', `ctl ${look}`, control)),
        control.rect, origin);
    button.disabled = !control.enabled;
    if (control.isDefault || type === 1) button.classList.add('default');
    if (control.pressed) button.classList.add('pressed');
    mnemonicText(element('span', '', button), control.text);
    if (control.focused) focusRect(button, 4);
    return button;
}

function drawStatic(control, origin, parent) {
    const align = (control.style & BS_TYPE) === 2 ? 'right'
        : (control.style & BS_TYPE) === 1 ? 'center' : '';
    const text = place(rootOf(parent, 'div', `abs ctl-static ${align}`, control), control.rect,
        origin);
    text.style.textAlign = align || 'left';
    if (!control.enabled) text.classList.add('disabled');
    mnemonicText(text, control.text);
    return text;
}

function drawEdit(control, origin, parent) {
    const field = place(focusable(rootOf(parent, 'div', `abs field ${lookOf(control)}`, control)),
        control.rect, origin);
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
    return field;
}

function drawScrollBar(control, rect, origin, parent) {
    const bar = place(element('div', `scrollbar ${lookOf(control)}`, parent), rect, origin);
    bar.setAttribute('aria-hidden', 'true');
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
    const box = place(focusable(rootOf(parent, 'div', `abs field ${lookOf(control)}`, control)),
        control.rect, origin);
    const client = control.client;
    const inner = place(element('div', 'abs', box), client, control.rect);
    inner.setAttribute('role', 'presentation');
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
        setAttributes(entry, {
            id: entryId(control, index), role: 'option',
            'aria-selected': index === control.selected ? 'true' : 'false',
            'aria-posinset': index + 1, 'aria-setsize': entries.length,
        });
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
    return box;
}

function drawSlider(control, origin, parent) {
    const look = lookOf(control);
    const slider = place(focusable(rootOf(parent, 'div', 'abs', control)), control.rect, origin);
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
        // The dotted line on the client area's outermost pixels: an outline
        // goes round its element, and outside the slider's it would be cut off.
        const rect = focusRect(slider, 0);
        place(rect, [left + 1, top + 1, left + width - 1, top + height - 1]);
    }
    return slider;
}

// The message box's icons, by the name the machine gives each: a stop sign,
// a question mark, an exclamation mark and an "i" for information.
const iconMarks = { hand: 'STOP', question: '?', exclamation: '!', asterisk: 'i' };

function drawIcon(control, origin, parent) {
    const icon = place(rootOf(parent, 'div', `icon icon-${control.text}`, control), control.rect,
        origin);
    icon.textContent = iconMarks[control.text] || '';
    return icon;
}

const controlPainters = {
    button: drawButton, static: drawStatic, edit: drawEdit, listbox: drawListBox,
    slider: drawSlider, icon: drawIcon,
};

// Draws a control in its layer, which holds nothing else; relations are
// its dialog's (access.js), for its name.
export function drawControl(control, origin, layer, relations) {
    const painter = controlPainters[control.className] || drawStatic;
    const root = painter(control, origin, layer);
    setAttributes(root, controlAttributes(control, relations));
    for (const child of control.children || []) {
        const holder = element('div', 'abs layer', layer);
        drawControl(child, origin, holder, relations);
    }
}
