// Each control of a dialog, drawn from its part of the snapshot.

import { element, place, mnemonicText, lookOf, focusRect, idOf, setAttributes } from './dom.js';
import { controlAttributes, entryId, shownEntries } from './access.js';
import { drawComboButton, comboFieldAttributes } from './combobox.js';
import { drawBarParts, drawOwnBars } from './scrollbars.js';

// The control's own element: the one its last drawing made when it was of
// the same kind, emptied, so that a redraw keeps the browser's focus on it
// and assistive technology hears of what changed alone; what is drawn in
// it is new.
function rootOf(parent, tag, className, control) {
    let root = parent.firstElementChild;
    if (!root || root.localName !== tag || root.dataset.kind !== control.kind) {
        root = element(tag);
        root.dataset.kind = control.kind;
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

function drawGroupBox(control, origin, parent) {
    const box = place(rootOf(parent, 'fieldset', `ctl ${lookOf(control)}`, control), control.rect,
        origin);
    if (control.text) mnemonicText(element('legend', '', box), control.text);
    if (!control.enabled) box.classList.add('disabled');
    return box;
}

function drawButton(control, origin, parent) {
    const button = place(focusable(rootOf(parent, 'button', `ctl ${lookOf(control)}`, control)),
        control.rect, origin);
    button.disabled = !control.enabled;
    if (control.isDefault) button.classList.add('default');
    if (control.pressed) button.classList.add('pressed');
    mnemonicText(element('span', '', button), control.text);
    if (control.focused) focusRect(button, 4);
    return button;
}

// The style sheet's word for each alignment the machine names.
const textAlignments = { 'static-left': 'left', 'static-centre': 'center', 'static-right': 'right' };

function drawStatic(control, origin, parent) {
    const text = place(rootOf(parent, 'div', 'abs ctl-static', control), control.rect, origin);
    text.style.textAlign = textAlignments[control.kind] || 'left';
    if (!control.enabled) text.classList.add('disabled');
    if (control.noPrefix) text.textContent = control.text;
    else mnemonicText(text, control.text);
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

// The list's scroll bar and its thumb, where the machine lays them out.
function drawScrollBar(control, parent) {
    const bar = place(element('div', `scrollbar ${lookOf(control)}`, parent), control.scrollBar,
        control.rect);
    bar.setAttribute('aria-hidden', 'true');
    place(element('div', 'scroll-thumb', bar), control.scrollThumb, control.scrollBar);
}

function drawListBox(control, origin, parent) {
    const box = place(focusable(rootOf(parent, 'div', `abs field ${lookOf(control)}`, control)),
        control.rect, origin);
    const area = control.itemArea;
    const inner = place(element('div', 'abs', box), area, control.rect);
    inner.setAttribute('role', 'presentation');
    const entries = control.entries;
    for (const [index, top] of shownEntries(control)) {
        const entry = place(element('div', 'list-entry', inner),
            [area[0], top, area[2], top + control.itemHeight], area);
        entry.textContent = entries[index];
        setAttributes(entry, {
            id: entryId(control, index), role: 'option',
            'aria-selected': index === control.selected ? 'true' : 'false',
            'aria-posinset': index + 1, 'aria-setsize': entries.length,
        });
        if (index === control.selected) entry.classList.add('highlight');
        if (index === control.caretIndex && control.focused) focusRect(entry, 0);
    }
    if (control.scrollBar) drawScrollBar(control, box);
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

// A drop-down combo box: the box and its button; its field is its child.
function drawComboBox(control, origin, parent) {
    const box = place(rootOf(parent, 'div', `abs combo ${lookOf(control)}`, control), control.rect,
        origin);
    drawComboButton(control, box);
    if (!control.enabled) box.classList.add('disabled');
    return box;
}

// A SCROLLBAR control: the bar is the whole control.
function drawScrollBarControl(control, origin, parent) {
    const root = place(focusable(rootOf(parent, 'div', 'abs', control)), control.rect, origin);
    return drawBarParts(control.bar, root, lookOf(control));
}

const controlPainters = {
    push: drawButton, 'default-push': drawButton, 'group-box': drawGroupBox,
    'static-left': drawStatic, 'static-centre': drawStatic, 'static-right': drawStatic,
    edit: drawEdit, list: drawListBox, slider: drawSlider, icon: drawIcon,
    combobox: drawComboBox, combolist: drawListBox, scrollbar: drawScrollBarControl,
};

// The attributes of a control's element: a combo box's field is the combo
// box itself to assistive technology.
function attributesOf(control, relations, parent) {
    if (parent?.kind === 'combobox' && control.kind === 'edit') {
        return comboFieldAttributes(parent, control, relations.byHandle.get(parent.label));
    }
    return controlAttributes(control, relations);
}

// Draws a control in its layer, which holds nothing else, and any bars of
// its own; relations are its dialog's (access.js), for its name, and
// parent the control it is a child of, if any.
export function drawControl(control, origin, layer, relations, parent = null) {
    const painter = controlPainters[control.kind] || drawStatic;
    const root = painter(control, origin, layer);
    setAttributes(root, attributesOf(control, relations, parent));
    for (const child of control.children || []) {
        const holder = element('div', 'abs layer', layer);
        drawControl(child, origin, holder, relations, control);
    }
    drawOwnBars(control, origin, layer, lookOf(control));
}
