// The page: draws each snapshot the machine publishes and sends every input
// to the machine. It keeps nothing of its own beyond what it draws.

import { listen, sendScreenSize } from './transport.js';
import { render, takeCells, takeGrid } from './screen.js';
import { showNotice } from './notice.js';
import './input.js';

// ?bench: bench/latency.mjs times the page (bench.js), which it loads alone.
if (new URLSearchParams(location.search).has('bench')) import('./bench.js');

window.addEventListener('resize', sendScreenSize);
sendScreenSize();

const lostNotices = {
    running: 'The connection to sheethost was interrupted; the page connects again.',
    stopped: 'sheethost has stopped. Start it again, then open the address it prints ' +
        'in its terminal; this page cannot reach a new run by itself.',
    restarted: 'sheethost was started again, with a new address. Open the address it ' +
        'printed in its terminal; this page belongs to the run before.',
};

// Drawn as it comes: the machine publishes only once the input it has
// waiting is handled, so snapshots come no faster than the page draws.
listen({
    grid: takeGrid,
    cells: takeCells,
    snapshot(snapshot) {
        showNotice(snapshot.notice);
        render(snapshot);
    },
    lost(state) {
        showNotice(lostNotices[state], { grave: state !== 'running' });
    },
});
