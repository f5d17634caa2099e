// The way to the machine: inputs go out in order, one request at a time;
// snapshots and grids come back on one event stream.

import { showNotice } from './notice.js';

const query = new URLSearchParams(location.search);
const token = query.get('token');
if (token) {
    // The cookie set with this page carries the token from here on; the
    // address bar need not show it, only what else it asks for.
    query.delete('token');
    const rest = query.toString();
    history.replaceState(null, '', rest ? `/?${rest}` : '/');
}

// One request at a time, so that the machine takes the inputs in order;
// what comes meanwhile waits, and goes together in the next request.
const outbox = [];
let sending = false;
let pumpQueued = false;

function send(path, body) {
    // A pointer move still waiting may be replaced by a newer one: only the
    // latest position matters, and drags stay close to the pointer.
    const last = outbox[outbox.length - 1];
    if (body.kind === 'move' && last && last.body.kind === 'move') {
        last.body = body;
    } else {
        outbox.push({ path, body });
    }
    // After the handler: what one input handler sends goes in one request.
    if (!pumpQueued) {
        pumpQueued = true;
        queueMicrotask(pump);
    }
}

// The inputs waiting at the head of the outbox, or the one other request.
const MAX_INPUTS_PER_POST = 32;
function nextRequest() {
    if (outbox[0].path !== '/input') return outbox.shift();
    const inputs = [];
    while (outbox.length > 0 && outbox[0].path === '/input' && inputs.length < MAX_INPUTS_PER_POST) {
        inputs.push(outbox.shift().body);
    }
    return { path: '/input', body: inputs.length === 1 ? inputs[0] : inputs };
}

async function pump() {
    pumpQueued = false;
    if (sending) return;
    sending = true;
    while (outbox.length > 0) {
        const { path, body } = nextRequest();
        const headers = { 'Content-Type': 'application/json' };
        if (token) headers['X-Tavixl-Token'] = token;
        try {
            const answer = await fetch(path, {
                method: 'POST', headers, body: JSON.stringify(body), credentials: 'same-origin',
            });
            if (answer.status === UNAUTHORIZED) {
                lostTo('restarted');
            } else if (!answer.ok) {
                showNotice(`${path}: ${answer.status} ${await answer.text()}`);
            }
        } catch {
            lostTo(await sheethostState());
        }
    }
    sending = false;
}

// Every input carries a number; the snapshot names the last one handled.
let lastSeq = 0;
export function sendInput(body) {
    body.seq = ++lastSeq;
    send('/input', body);
}

// The number of the last input sent; 0 before any.
export function lastInputSeq() {
    return lastSeq;
}

export function sendScreenSize() {
    send('/screen', { width: window.innerWidth, height: window.innerHeight });
}

// What became of sheethost when a request or the stream failed: still
// there ('running'), there but a later run whose address holds another
// token ('restarted'), or not answering ('stopped').
const UNAUTHORIZED = 401;
async function sheethostState() {
    try {
        const answer = await fetch('/', { credentials: 'same-origin', cache: 'no-store' });
        return answer.status === UNAUTHORIZED ? 'restarted' : 'running';
    } catch {
        return 'stopped';
    }
}

const LOST_PROBE_MS = 2000;
const RECONNECT_MS = 1000;
let handlers = null;
let events = null;
let lost = null;
let probe = null;

function lostTo(state) {
    if (state !== lost) handlers.lost(state);
    if (state === 'running') {
        lost = null;
        setTimeout(open, RECONNECT_MS);
        return;
    }
    lost = state;
    // The page asks again now and then: a new run may come up, and once the
    // user opens its address in another tab, this browser holds its token.
    probe ??= setTimeout(async () => {
        probe = null;
        lostTo(await sheethostState());
    }, LOST_PROBE_MS);
}

// The run the page began with. A stream may reach a later run that this
// browser already holds the token of (its new address opened in another
// tab): the page then starts afresh, since nothing it keeps belongs there.
let run = null;

function open() {
    events?.close();
    events = new EventSource('/events');
    events.addEventListener('run', (message) => {
        const named = JSON.parse(message.data).run;
        if (run !== null && named !== run) location.reload();
        run = named;
    });
    events.addEventListener('grid', (message) => handlers.grid(JSON.parse(message.data)));
    events.addEventListener('cells', (message) => handlers.cells(JSON.parse(message.data)));
    events.addEventListener('snapshot', (message) => handlers.snapshot(JSON.parse(message.data)));
    // The browser would try again for ever, whatever became of sheethost:
    // the page finds out instead, and says what to do.
    events.addEventListener('error', async () => {
        events.close();
        lostTo(await sheethostState());
    });
}

// The machine's grids, cell blocks and snapshots, each to its handler as it
// comes; `lost` hears what became of sheethost when the way to it fails.
export function listen(given) {
    handlers = given;
    open();
}
