// The user's keys and pointer, each sent to the machine as it comes; the
// browser itself acts on none of them.

import { sendInput } from './transport.js';
import { startAudio } from './beep.js';

function modifiers(event) {
    return { shift: event.shiftKey, ctrl: event.ctrlKey, alt: event.altKey };
}

window.addEventListener('mousemove', (event) => {
    sendInput({ kind: 'move', x: event.clientX, y: event.clientY, ...modifiers(event) });
});
window.addEventListener('mousedown', (event) => {
    // No press moves the browser's focus: it stays where the machine's is.
    event.preventDefault();
    if (event.button !== 0) return;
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

// The wheel's turn in the platform's units, WHEEL_DELTA (120) a notch and
// positive away from the user; the browser counts a notch as about 100
// pixels, 3 lines or a page.
const WHEEL_DELTA = 120;
const PIXELS_A_NOTCH = 100;
const LINES_A_NOTCH = 3;
function wheelTurn(event) {
    const notches = event.deltaMode === WheelEvent.DOM_DELTA_PIXEL ? event.deltaY / PIXELS_A_NOTCH
        : event.deltaMode === WheelEvent.DOM_DELTA_LINE ? event.deltaY / LINES_A_NOTCH
            : event.deltaY;
    return Math.max(-32768, Math.min(32767, Math.round(-notches * WHEEL_DELTA)));
}
window.addEventListener('wheel', (event) => {
    event.preventDefault();
    const delta = wheelTurn(event);
    if (delta) {
        sendInput({ kind: 'wheel', x: event.clientX, y: event.clientY, delta, ...modifiers(event) });
    }
}, { passive: false });

const namedKeys = {
    Tab: 9, Enter: 13, Escape: 27, ' ': 32, PageUp: 33, PageDown: 34, End: 35, Home: 36,
    ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39, ArrowDown: 40, Delete: 46, Backspace: 8, F1: 112,
    F4: 115, F6: 117,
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

// The browser's own zoom keys stay the browser's: the sheet zooms with
// Ctrl and the wheel instead.
function isBrowserZoomKey(event) {
    return event.ctrlKey && !event.altKey && ['+', '=', '-', '_', '0'].includes(event.key);
}

window.addEventListener('keydown', (event) => {
    startAudio();
    if (isBrowserZoomKey(event)) return;
    const key = virtualKey(event);
    if (key) sendInput({ kind: 'keydown', key, ...modifiers(event) });
    if (!event.ctrlKey && !event.altKey && isSendableCharacter(event.key)) {
        sendInput({ kind: 'char', char: event.key, ...modifiers(event) });
    }
    if (key || isSendableCharacter(event.key)) event.preventDefault();
});
window.addEventListener('keyup', (event) => {
    if (isBrowserZoomKey(event)) return;
    const key = virtualKey(event);
    if (key) {
        sendInput({ kind: 'keyup', key, ...modifiers(event) });
        event.preventDefault();
    }
});
