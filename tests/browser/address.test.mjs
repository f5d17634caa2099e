// What the server tells a tab left open when sheethost stops and starts
// again on the same address, as a browser's own event stream and fetch
// see it: while nothing listens the stream keeps trying; the new run
// refuses the tab's token, which closes the stream for good; the page
// reloaded without the new address says where to go; and a stream opened
// with the new address names a new run. Screenshots go to
// build/test-artifacts.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { start, artifacts } from './harness.mjs';

let machine;
before(async () => {
  mkdirSync(artifacts, { recursive: true });
  machine = await start();
});
after(async () => { await machine?.stop(); });

// An event stream of the page's own, beside the page's: the runs it names
// and its state at each error.
function watchStream(page) {
  return page.evaluate(() => {
    const watched = { runs: [], errors: [] };
    const events = new EventSource('/events');
    events.addEventListener('run', (message) => watched.runs.push(JSON.parse(message.data).run));
    events.addEventListener('error', () => watched.errors.push(events.readyState));
    window.watched = watched;
  });
}
const watched = (page) => page.evaluate(() => window.watched);
const fetchStatus = (page, target) => page.evaluate(async (to) => {
  try {
    const answer = await fetch(to, { credentials: 'same-origin' });
    return { status: answer.status, text: await answer.text() };
  } catch (error) {
    return { failed: error.name };
  }
}, target);

test('sheethost started again on the same address refuses the old tab and says where to go',
     async () => {
  const { page } = machine;
  const port = new URL(machine.url).port;
  await watchStream(page);
  await page.waitForFunction(() => window.watched.runs.length === 1);
  const [firstRun] = (await watched(page)).runs;
  assert.match(firstRun, /^[0-9a-f]{32}$/);
  assert.equal(firstRun, machine.snapshots.run, 'every stream of a run names the same run');

  // Stopped: the stream ends and keeps trying, and nothing answers.
  await machine.stopServer();
  await page.waitForFunction(() => window.watched.errors.includes(EventSource.CONNECTING));
  assert.deepEqual(await fetchStatus(page, '/style.css'), { failed: 'TypeError' });

  // Started again on the same port, with a new token: the tab's cookie is an
  // earlier run's. Its stream's next try is refused and it tries no more.
  await machine.restartServer();
  await page.waitForFunction(() => window.watched.errors.includes(EventSource.CLOSED));
  const refused = await fetchStatus(page, '/style.css');
  assert.equal(refused.status, 401);
  assert.match(refused.text, /^wrong token: .*open the address sheethost printed in its terminal\n$/);

  // Reloaded: a page that says what happened and what to do.
  const reloaded = await page.goto(`http://127.0.0.1:${port}/`);
  assert.equal(reloaded.status(), 401);
  const text = await page.locator('body').innerText();
  assert.match(text, /This is not the address sheethost printed/);
  assert.match(text, /has stopped, or has restarted with a new address/);
  assert.match(text, /Open the address sheethost printed in its terminal/);
  await page.screenshot({ path: path.join(artifacts, 'restart-notice.png') });

  // The new address: the page again, and a stream that names the new run.
  const opened = await page.goto(machine.url);
  assert.equal(opened.status(), 200);
  await watchStream(page);
  await page.waitForFunction(() => window.watched.runs.length === 1);
  const [secondRun] = (await watched(page)).runs;
  assert.match(secondRun, /^[0-9a-f]{32}$/);
  assert.notEqual(secondRun, firstRun);
});
