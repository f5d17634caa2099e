// Starts sheethost and a headless Chromium on its page, and reads the
// machine's snapshots beside the page, so that a test clicks where the
// machine says a thing is and checks what the machine then shows.
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..', '..');
export const artifacts = path.join(root, 'build', 'test-artifacts');

// The numbers a header #defines for names of ids ("IDOK", "IDC_SLIDER").
function idsDefinedIn(header) {
  const text = readFileSync(path.join(root, header), 'latin1');
  return Object.fromEntries([...text.matchAll(/^#define\s+(ID\w*)\s+\(?(-?\d+)\)?/gm)]
    .map(([, name, value]) => [name, Number(value)]));
}

// Control ids by name: the platform's own buttons' (IDOK to IDNO) and the
// add-in's dialogs', from the headers the machine is built from.
export const ids = {
  ...idsDefinedIn('platform/win16/include/win16.h'),
  ...idsDefinedIn('resources/resource_ids.h'),
};

// The add-in the browser tests load in the real one's place, for a list
// whose inside is no multiple of its entries' height
// (tests/browser/list_addin.cpp); make test-browser builds it.
export const listAddin = process.env.LIST_ADDIN ||
  path.join(root, 'build', 'tests', 'list_addin.xll');

// How long any wait may take before it fails, naming what it waited for: a
// bound on a failure, never a pause. A machine busy on every core may take
// seconds for what takes milliseconds on a quiet one.
const WAIT_MS = 60000;

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'])
    .toString().trim();
}

// settings: a settings line to find in KORVI5.INI, as earlier sessions left it.
export async function start({ args = [], settings } = {}) {
  const windowsDir = mkdtempSync(path.join(tmpdir(), 'tavixl-browser-'));
  if (settings) {
    writeFileSync(path.join(windowsDir, 'KORVI5.INI'),
                  `[KORVI5ExcelVistel]\r\nKORVI5ExcelVistel=${settings}\r\n`);
  }
  let server = await startServer(['--port', '0', '--windows-dir', windowsDir, ...args]);
  const browser = await chromium.launch({
    executablePath: chromiumPath(),
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
  // A context of its own, in which axe (a11y.test.mjs) opens a page of its own.
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 } });
  context.setDefaultTimeout(WAIT_MS);
  const page = await context.newPage();
  await page.goto(server.url);
  const snapshots = new SnapshotReader(server.url);
  await snapshots.open();
  const machine = {
    url: server.url, page, snapshots, windowsDir,
    // Until the page has drawn the latest snapshot the harness holds (or a
    // later one): what the page shows, and where the browser's focus is, then
    // answer the machine as that snapshot shows it.
    async drawn() {
      await page.waitForFunction((version) => Number(document.getElementById('screen')
        .dataset.version) >= version, snapshots.latest.version);
    },
    // Stops sheethost, leaving the page open.
    async stopServer() {
      snapshots.close();
      await server.stop();
    },
    // Starts sheethost again on the same port, as a new run: a new token.
    async restartServer() {
      const port = new URL(server.url).port;
      server = await startServer(['--port', port, '--windows-dir', windowsDir, ...args]);
      machine.url = server.url;
    },
    async stop() {
      snapshots.close();
      await browser.close();
      await server.stop();
      rmSync(windowsDir, { recursive: true, force: true });
    },
  };
  return machine;
}

// sheethost with these options: its page's address, and a way to stop it.
export async function startServer(options) {
  const binary = process.env.SHEETHOST || path.join(root, 'build', 'app', 'linux', 'sheethost');
  const server = spawn(binary, options, { stdio: ['ignore', 'pipe', 'inherit'] });
  let exited = false;
  const exit = new Promise((resolve) => server.on('exit', () => { exited = true; resolve(); }));
  const url = await new Promise((resolve, reject) => {
    let out = '';
    server.stdout.on('data', (chunk) => {
      out += chunk;
      const found = out.match(/(http:\/\/127\.0\.0\.1:\d+\/\?token=[0-9a-f]+)/);
      if (found) resolve(found[1]);
    });
    server.on('exit', (code) => reject(new Error(`sheethost exited with ${code}: ${out}`)));
  });
  return {
    url,
    async stop() {
      if (!exited) server.kill('SIGINT');
      await exit;
    },
  };
}

// Reads /events as the page does, keeping the latest snapshot.
class SnapshotReader {
  constructor(url) {
    const u = new URL(url);
    this.events = `${u.origin}/events?token=${u.searchParams.get('token')}`;
    this.latest = null;
    this.waiters = [];
    this.grids = new Map();
    this.cellBlocks = new Map(); // by "handle:row,column"
    this.cellEvents = 0; // how many blocks came, in all
  }

  async open() {
    this.controller = new AbortController();
    const response = await fetch(this.events, { signal: this.controller.signal });
    const reader = response.body.getReader();
    const decoder = new TextDecoder();
    let buffer = '';
    (async () => {
      try {
        for (;;) {
          const { value, done } = await reader.read();
          if (done) return;
          buffer += decoder.decode(value, { stream: true });
          let end;
          while ((end = buffer.indexOf('\n\n')) >= 0) {
            const block = buffer.slice(0, end);
            buffer = buffer.slice(end + 2);
            const lines = block.split('\n');
            const name = (lines.find((l) => l.startsWith('event:')) || '').slice(6).trim();
            const data = lines.filter((l) => l.startsWith('data:'))
              .map((l) => l.slice(5).trimStart()).join('\n');
            if (!data) continue;
            if (name === 'run') {
              this.run = JSON.parse(data).run;
            } else if (name === 'grid') {
              const part = JSON.parse(data);
              this.grids.set(part.handle, part);
            } else if (name === 'cells') {
              const part = JSON.parse(data);
              this.cellBlocks.set(`${part.handle}:${part.block}`, part);
              this.cellEvents += 1;
            } else {
              this.receive(JSON.parse(data));
            }
          }
        }
      } catch (error) {
        // An aborted read is the reader closing; anything else fails every wait.
        if (error.name === 'AbortError') return;
        this.failure = error;
        for (const { reject } of this.waiters) reject(error);
        this.waiters = [];
      }
    })();
    await this.until(() => true);
  }

  // Each host window gets the grid its snapshot names, as the page draws it,
  // with the texts of the blocks the grid names as its `cells`, one by one:
  // [row, column, text, alignment].
  receive(snapshot) {
    for (const window of snapshot.windows) {
      if (!window.host) continue;
      const part = this.grids.get(window.handle);
      if (!part || part.version !== window.host.gridVersion) {
        throw new Error(`snapshot ${snapshot.version} names grid ${window.host.gridVersion} ` +
                        `of window ${window.handle}, which did not come first`);
      }
      window.host.grid = part.grid;
      window.host.grid.cells = part.grid.cellBlocks.flatMap((block) => {
        const cells = this.cellBlocks.get(`${window.handle}:${block}`);
        if (!cells || cells.cellsVersion !== part.grid.cellsVersion) {
          throw new Error(`grid ${part.version} names block ${block}, which did not come first`);
        }
        return cells.runs.flatMap(([row, column, alignments, ...texts]) => texts.map(
          (text, i) => [row, column + i, text, alignments[i] === 'r' ? 'right' : 'left']));
      });
    }
    this.latest = snapshot;
    this.waiters = this.waiters.filter(({ test, resolve }) => {
      const found = test(snapshot);
      if (found) resolve(found);
      return !found;
    });
  }

  // The first snapshot (the latest included) for which test answers something.
  until(test, what = 'a snapshot') {
    if (this.failure) return Promise.reject(this.failure);
    if (this.latest) {
      const found = test(this.latest);
      if (found) return Promise.resolve(found);
    }
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.waiters = this.waiters.filter((w) => w !== entry);
        reject(new Error(`timed out waiting for ${what}`));
      }, WAIT_MS);
      const entry = {
        test,
        resolve(found) { clearTimeout(timer); resolve(found); },
        reject(error) { clearTimeout(timer); reject(error); },
      };
      this.waiters.push(entry);
    });
  }

  close() { this.controller.abort(); }
}

// Searching a snapshot.
export function windows(snapshot) { return snapshot.windows; }
// The menu the window manager has open last (a window of kind "menu"), or
// undefined outside menu mode.
export function openMenu(snapshot) {
  return snapshot.windows.filter((w) => w.kind === 'menu').at(-1);
}

export function hostWindows(snapshot) { return snapshot.windows.filter((w) => w.kind === 'host'); }
export function modal(snapshot, caption) {
  return snapshot.windows.find((w) => w.modal && (!caption || w.text === caption));
}
export function control(window, id) { return window.children.find((c) => c.id === id); }
// A host window's toolbar: its Zoom button, its zoom box, the box's field
// (where its text is, and the keyboard while the box has it) and the box's
// dropped list (a top-level window of kind "combolist"), or undefined.
export function toolbarButton(host) { return control(host, 100); }
export function zoomBox(host) { return control(host, 103); }
export function zoomField(host) { return zoomBox(host).children.find((c) => c.kind === 'edit'); }
export function zoomList(snapshot, host) {
  const box = zoomBox(host);
  return box.dropped ? snapshot.windows.find((w) => w.handle === box.droppedList) : undefined;
}
// The screen rectangle of a dropped list's entry, which must be shown.
export function entryRect(list, index) {
  const top = list.itemArea[1] + (index - list.topIndex) * list.itemHeight;
  return [list.itemArea[0], top, list.itemArea[2], top + list.itemHeight];
}
export function centre(rect) { return { x: (rect[0] + rect[2]) / 2, y: (rect[1] + rect[3]) / 2 }; }
export async function clickAt(page, rect) {
  const { x, y } = centre(rect);
  await page.mouse.click(x, y);
}

// Closes the help window with its Close button, then the dialog under it
// with Escape.
export async function closeHelpAndDialog({ page, snapshots }, help) {
  await clickAt(page, help.children.find((c) => c.text === 'Close').rect);
  await snapshots.until((s) => !s.windows.some((w) => w.kind === 'help'),
                        'the help window to close');
  await page.keyboard.press('Escape');
  await snapshots.until((s) => !modal(s), 'the dialog to close');
}

// Confirms the in-use message box with Enter, then cancels the dialog whose
// caption is given, which it left running.
export async function confirmInUseAndCancel({ page, snapshots }, caption) {
  const { IDCANCEL } = ids;
  await page.keyboard.press('Enter');
  const running = await snapshots.until(
    (s) => !s.windows.some((w) => w.kind === 'messagebox') && modal(s, caption),
    'the message box to close');
  await clickAt(page, control(running, IDCANCEL).rect);
  await snapshots.until((s) => !modal(s), 'the dialog to close');
}
