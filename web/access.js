// What assistive technology is told of the windows and controls the page
// draws: WAI-ARIA roles, names, states and values, from the same snapshot,
// which names each control's label (the one whose mnemonic reaches it) and
// group box.

import { idOf, menuId, keyShortcut } from './dom.js';
import { barAttributes } from './scrollbars.js';

// A dialog's controls, and each by its handle, for the labels and group
// boxes the snapshot names.
export function relationsOf(window) {
    const controls = window.children || [];
    return { controls, byHandle: new Map(controls.map((c) => [c.handle, c])) };
}

// A control without a label of its own (the slider) is named by its group
// box: by the box's text, or by the one label of the controls in a box
// without text.
function groupNameOf(control, relations) {
    const group = relations.byHandle.get(control.group);
    if (!group) return null;
    if (group.text) return idOf(group.handle);
    const labels = relations.controls.filter((c) =>
        c !== control && c.group === group.handle && c.label);
    return labels.length === 1 ? idOf(labels[0].label) : null;
}

const iconNames = {
    hand: 'Stop', question: 'Question', exclamation: 'Warning', asterisk: 'Information',
};

// The attributes of a control's own element, beyond those of its tag.
export function controlAttributes(control, relations) {
    const label = relations.byHandle.get(control.label);
    const labelledBy = label ? idOf(label.handle) : null;
    const keys = label ? keyShortcut(label.mnemonic) : null;
    const disabled = control.enabled ? null : 'true';
    switch (control.kind) {
    case 'group-box': {
        const members = relations.controls.filter((c) => c.group === control.handle);
        return { 'aria-owns': members.map((c) => idOf(c.handle)).join(' ') || null };
    }
    case 'push':
    case 'default-push':
        return { 'aria-keyshortcuts': keyShortcut(control.mnemonic) };
    case 'edit':
        return {
            role: 'textbox', 'aria-labelledby': labelledBy, 'aria-keyshortcuts': keys,
            'aria-disabled': disabled,
        };
    case 'list':
    case 'combolist': {
        const caret = shownEntries(control).find(([index]) => index === control.caretIndex);
        return {
            role: 'listbox', 'aria-labelledby': labelledBy, 'aria-keyshortcuts': keys,
            'aria-disabled': disabled,
            'aria-activedescendant': caret ? entryId(control, control.caretIndex) : null,
        };
    }
    case 'slider':
        return {
            role: 'slider', 'aria-labelledby': labelledBy || groupNameOf(control, relations),
            'aria-keyshortcuts': keys, 'aria-disabled': disabled,
            'aria-valuemin': control.rangeMin, 'aria-valuemax': control.rangeMax,
            'aria-valuenow': control.position, 'aria-valuetext': control.valueText || null,
        };
    case 'icon':
        return { role: 'img', 'aria-label': iconNames[control.text] || null };
    case 'scrollbar':
        return { ...barAttributes(control.bar), 'aria-labelledby': labelledBy };
    default:
        return {};
    }
}

// The entries a list shows, from the first shown, each itemHeight below
// the last within its item area, where the last may be cut off:
// [index, top] each, top in screen pixels.
export function shownEntries(list) {
    const shown = [];
    const area = list.itemArea;
    if (!area || !(list.itemHeight > 0)) return shown;
    const count = (list.entries || []).length;
    for (let index = list.topIndex, top = area[1]; index < count && top < area[3];
        ++index, top += list.itemHeight) {
        shown.push([index, top]);
    }
    return shown;
}

export function entryId(list, index) {
    return `${idOf(list.handle)}-${index}`;
}

// The attributes of a top-level window's element.
export function windowAttributes(window) {
    if (window.kind === 'host') return { role: 'region', 'aria-label': window.text };
    if (window.kind === 'menu') {
        return {
            id: menuId(window), role: 'menu', tabindex: -1,
            'aria-label': window.systemMenu ? 'System menu' : null,
        };
    }
    const lines = window.kind === 'messagebox'
        ? (window.children || []).filter((c) => c.kind.startsWith('static-') && c.text)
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
