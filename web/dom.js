// Small helpers for drawing the machine's windows as elements.

export function element(tag, className, parent) {
    const made = document.createElement(tag);
    if (className) made.className = className;
    if (parent) parent.appendChild(made);
    return made;
}

// Places `target` at the screen rectangle `rect`, relative to `origin`
// (the screen position of its parent element's corner).
export function place(target, rect, origin = [0, 0]) {
    target.style.left = `${rect[0] - origin[0]}px`;
    target.style.top = `${rect[1] - origin[1]}px`;
    target.style.width = `${Math.max(0, rect[2] - rect[0])}px`;
    target.style.height = `${Math.max(0, rect[3] - rect[1])}px`;
    return target;
}

// A text with its "&" mnemonics: the next character is underlined, "&&" is one "&".
export function mnemonicText(parent, text) {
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

// The aria-keyshortcuts value of a mnemonic's key as the machine names it:
// with Alt, or with the prefix given; null for none.
export function keyShortcut(key, prefix = 'Alt+') {
    return key ? prefix + key : null;
}

export function lookOf(window) {
    return window.threeD ? 'threeD' : 'flat';
}

export function focusRect(parent, inset) {
    const rect = element('div', 'focus-rect', parent);
    rect.style.inset = `${inset}px`;
    return rect;
}

// Sets the attributes named, leaving out those that are null or false, and
// touches only those that differ, so that a redraw tells assistive
// technology of nothing but what changed.
export function setAttributes(target, attributes) {
    for (const [name, value] of Object.entries(attributes)) {
        if (value === null || value === undefined || value === false) {
            if (target.hasAttribute(name)) target.removeAttribute(name);
            continue;
        }
        const text = String(value);
        if (target.getAttribute(name) !== text) target.setAttribute(name, text);
    }
}

// The element of a window or control by the machine's handle, for labels,
// descriptions and the focus to point at.
export function idOf(handle) {
    return `w${handle}`;
}

// The element of an open menu, which has no window handle of its own: by
// its menu's handle.
export function menuId(window) {
    return `m${window.menu}`;
}
