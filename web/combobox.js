// The platform's drop-down combo box: its field is an edit control of its
// own, drawn as any edit; the box draws the button that drops its list,
// and the dropped list is a top-level window above every other, drawn as
// a list box.

import { element, place, idOf, keyShortcut } from './dom.js';

// Draws the button in box, an element placed at the combo box's rectangle.
export function drawComboButton(combo, box) {
    const button = place(element('div', 'abs combo-button', box), combo.comboButton, combo.rect);
    button.setAttribute('aria-hidden', 'true');
    if (combo.comboButtonPressed) button.classList.add('pressed');
    element('span', 'combo-arrow', button);
    return button;
}

// The field of a combo box is what assistive technology knows as the
// combo box: named by the box's label, expanded while the list is dropped.
export function comboFieldAttributes(combo, field, label) {
    return {
        role: 'combobox', 'aria-labelledby': label ? idOf(label.handle) : null,
        'aria-keyshortcuts': label ? keyShortcut(label.mnemonic) : null,
        'aria-disabled': field.enabled && combo.enabled ? null : 'true',
        'aria-expanded': combo.dropped ? 'true' : 'false',
        'aria-controls': combo.dropped && combo.droppedList ? idOf(combo.droppedList) : null,
    };
}

// The combo box whose list a top-level "combolist" window is, and the
// top-level window the box lies in; null for none.
export function comboOfList(snapshot, list) {
    let found = null;
    const visit = (window, top) => {
        if (window.kind === 'combobox' && window.droppedList === list.handle) {
            found = { combo: window, window: top };
        }
        for (const child of window.children || []) visit(child, top);
    };
    for (const window of snapshot.windows) visit(window, window);
    return found;
}
