// The page: draws each snapshot the machine publishes and sends every input
// to the machine. It keeps nothing of its own beyond what it draws.

import { benchmarking, listen, noteDrawn, noteGridsDrawn, sendScreenSize } from './transport.js';
import { render, takeCells, takeGrid } from './screen.js';
import { showNotice } from './notice.js';
import './input.js';

window.addEventListener('resize', sendScreenSize);
sendScreenSize();

// Drawn as it comes: the machine publishes only once the input it has
// waiting is handled, so snapshots come no faster than the page draws.
listen({
    grid: takeGrid,
    cells: takeCells,
    snapshot(snapshot) {
        showNotice('');
        const gridsDrawn = render(snapshot);
        if (benchmarking) {
            noteDrawn(snapshot.inputSeq || 0);
            noteGridsDrawn(gridsDrawn);
        }
    },
    lost() {
        showNotice('The connection to sheethost is lost; it tries again.');
    },
});
