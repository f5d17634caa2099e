// What assistive technology is told of the windows and controls the page
// draws: WAI-ARIA roles, names, states and values, from the same snapshot.
// A control's label is the static just before it in the dialog's order, as
// the platform's dialog manager pairs a label's mnemonic with the control
// after it.

import { idOf, mnemonicOf } from './dom.js';

const BS_TYPE = 0xf;
const BS_GROUPBOX = 7;

function isGroupBox(control) {
    return control.className === 'button' && (control.style & BS_TYPE) === BS_GROUPBOX;
}

function takesLabel(control) {
    return ['edit', 'listbox', 'slider'].includes(control.className);
}

function contains(outer, inner) {
    return inner[0] >= outer[0] && inner[1] >= outer[1] && inner[2] <= outer[2] &&
        inner[3] <= outer[3];
}

function areaOf(rect) {
    return (rect[2] - rect[0]) * (rect[3] - rect[1]);
}

function shortcut(text, prefix = 'Alt+') {
    const letter = mnemonicOf(text || '');
    return letter ? prefix + letter : null;
}

// For a dialog's controls: the label of each control that takes one, and
// the group box each control stands in (the smallest that holds it).
export function relationsOf(window) {
    const controls = window.children || [];
    const labels = new Map();
    controls.forEach((control, index) => {
        const before = controls[index - 1];
        if (takesLabel(control) && before?.className === 'static' && before.text) {
            labels.set(control.handle, before);
        }
    });
    const groups = controls.filter(isGroupBox);
    const groupOf = new Map();
    for (const control of controls) {
        let best = null;
        for (const group of groups) {
            if (group === control || !contains(group.rect, control.rect)) continue;
            if (!best || areaOf(group.rect) < areaOf(best.rect)) best = group;
        }
        if (best) groupOf.set(control.handle, best);
    }
    return { controls, labels, groupOf, isGroupBox };
}

// A control without a label of its own (the slider) is named by its group
// box: by the box's text, or by the one label in a box without text.
function groupNameOf(control, relations) {
    const group = relations.groupOf.get(control.handle);
    if (!group) return null;
    if (group.text) return idOf(group.handle);
    const inside = [...relations.labels].filter(([handle]) =>
        handle !== control.handle && relations.groupOf.get(handle) === group);
    return inside.length === 1 ? idOf(inside[0][1].handle) : null;
}

// A slider's scale is written at its ends ("10%" and "400%"), by statics
// in its group box; its value is written the same way. Answers null when
// no such pair of statics is there.
function valueTextOf(slider, relations) {
    const group = relations.groupOf.get(slider.handle);
    const ends = {};
    for (const control of relations.controls) {
        if (control.className !== 'static' || relations.groupOf.get(control.handle) !== group) continue;
        const parts = /^(\D*)(\d+)(\D*)$/.exec(control.text);
        if (!parts) continue;
        const value = Number(parts[2]);
        if (value === slider.rangeMin) ends.min = [parts[1], parts[3]];
        if (value === slider.rangeMax) ends.max = [parts[1], parts[3]];
    }
    if (!ends.min || !ends.max || ends.min.join() !== ends.max.join()) return null;
    return `${ends.min[0]}${slider.position}${ends.min[1]}`;
}

const iconNames = {
    hand: 'Stop', question: 'Question', exclamation: 'Warning', asterisk: 'Information',
};

// The attributes of a control's own element, beyond those of its tag.
export function controlAttributes(control, relations) {
    const label = relations.labels.get(control.handle);
    const labelledBy = label ? idOf(label.handle) : null;
    const keys = label ? shortcut(label.text) : null;
    const disabled = control.enabled ? null : 'true';
    switch (control.className) {
    case 'button':
        if (isGroupBox(control)) {
            const members = relations.controls.filter((c) =>
                relations.groupOf.get(c.handle) === control);
            return { 'aria-owns': members.map((c) => idOf(c.handle)).join(' ') || null };
        }
        return { 'aria-keyshortcuts': shortcut(control.text) };
    case 'edit':
        return {
            role: 'textbox', 'aria-labelledby': labelledBy, 'aria-keyshortcuts': keys,
            'aria-disabled': disabled,
        };
    case 'listbox':
        return {
            role: 'listbox', 'aria-labelledby': labelledBy, 'aria-keyshortcuts': keys,
            'aria-disabled': disabled,
            'aria-activedescendant': isDrawnEntry(control, control.caretIndex)
                ? entryId(control, control.caretIndex) : null,
        };
    case 'slider':
        return {
            role: 'slider', 'aria-labelledby': labelledBy || groupNameOf(control, relations),
            'aria-keyshortcuts': keys, 'aria-disabled': disabled,
            'aria-valuemin': control.rangeMin, 'aria-valuemax': control.rangeMax,
            'aria-valuenow': control.position, 'aria-valuetext': valueTextOf(control, relations),
        };
    case 'icon':
        return { role: 'img', 'aria-label': iconNames[control.text] || null };
    default:
        return {};
    }
}

// List entries are drawn for the visible rows only.
export function isDrawnEntry(list, index) {
    return index >= list.topIndex && index < list.topIndex + Math.max(1, list.visibleCount) &&
        index < (list.entries || []).length;
}

export function entryId(list, index) {
    return `${idOf(list.handle)}-${index}`;
}

// The attributes of a top-level window's element.
export function windowAttributes(window) {
    if (window.kind === 'host') return { role: 'region', 'aria-label': window.text };
    const lines = window.kind === 'messagebox'
        ? (window.children || []).filter((c) => c.className === 'static' && c.text)
        : [];
    return {
        id: idOf(window.handle), role: window.kind === 'messagebox' ? 'alertdialog' : 'dialog',
        tabindex: -1,
        'aria-modal': window.modal ? 'true' : null,
        'aria-label': window.text || null,
        'aria-describedby': lines.map((c) => idOf(c.handle)).join(' ') || null,
    };
}

// Where the machine's focus is: the handle of the focused control of any
// window, or of the focused top-level window; 0 for none.
export function focusedHandle(snapshot) {
    let found = 0;
    const visit = (window) => {
        if (window.focused) found = window.handle;
        for (const child of window.children || []) visit(child);
    };
    for (const window of snapshot.windows) visit(window);
    return found;
}
