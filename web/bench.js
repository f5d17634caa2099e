// What bench/latency.mjs measures of the page, loaded with ?bench alone.
// Each input's time, from the page's handler that sent it to the page
// having drawn the snapshot that answers it, goes into window.__latency;
// each grid drawn, with its zoom and when its drawing was done, into
// window.__gridsDrawn: a zoom change's time runs from its input to the
// first grid drawn at the new zoom.

import { lastInputSeq } from './transport.js';

const screenElement = document.getElementById('screen');
window.__latency = [];
window.__gridsDrawn = [];

// Inputs whose snapshot is not yet drawn. These handlers come after the
// page's own (input.js), which number what they send.
const awaitingDraw = [];
let lastTimed = lastInputSeq();
function timeInput(kind) {
    const seq = lastInputSeq();
    if (seq === lastTimed) return;
    lastTimed = seq;
    awaitingDraw.push({ seq, kind, at: performance.now() });
}
window.addEventListener('mousemove', () => timeInput('mousemove'));
window.addEventListener('keydown', () => timeInput('keydown'));

// The page marks each snapshot it draws on the screen and each grid on its
// canvas; the marks are seen once the drawing is done, before the browser
// shows it with its next frame. (Waiting for that frame here would itself
// ask for a frame, and the browser holds back other work after a key until
// the pending frame is out.) A snapshot answers every input up to its
// inputSeq.
new MutationObserver((records) => {
    const drawnAt = performance.now();
    for (const record of records) {
        if (record.attributeName === 'data-zoom') {
            window.__gridsDrawn.push({ zoom: Number(record.target.dataset.zoom), at: drawnAt });
            continue;
        }
        const inputSeq = Number(screenElement.dataset.inputSeq);
        while (awaitingDraw.length > 0 && awaitingDraw[0].seq <= inputSeq) {
            const { kind, at } = awaitingDraw.shift();
            window.__latency.push({ kind, ms: drawnAt - at });
        }
    }
}).observe(screenElement, { subtree: true, attributeFilter: ['data-version', 'data-zoom'] });
