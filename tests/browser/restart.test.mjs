// The page when sheethost goes away: it says that sheethost stopped, and
// once a new run answers on the same port, that it was started again with
// a new address to open; it does not try again for ever in silence. Once
// the new address is open in another tab, the old tab follows it.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { start, artifacts } from './harness.mjs';

let machine;
before(async () => {
  mkdirSync(artifacts, { recursive: true });
  machine = await start();
  await machine.snapshots.until((s) => s.windows.length > 0, 'the first snapshot');
});
after(async () => { await machine?.stop(); });

async function graveNotice(page, words) {
  const notice = page.locator('#notice.grave');
  await notice.filter({ hasText: words }).waitFor();
  return notice.textContent();
}

test('a stopped sheethost is told, and then a restarted one with the address to open', async () => {
  const { page } = machine;
  await machine.stopServer();
  const stopped = await graveNotice(page, 'has stopped');
  assert.match(stopped, /open the address it prints/);
  assert.equal(await page.locator('#notice').getAttribute('role'), 'alert');
  await page.screenshot({ path: path.join(artifacts, 'sheethost-stopped.png') });

  await machine.restartServer();
  const restarted = await graveNotice(page, 'started again');
  assert.match(restarted, /new address/);
  await page.screenshot({ path: path.join(artifacts, 'sheethost-restarted.png') });

  // The new run's address opened in another tab: this browser now holds
  // its token, and the old tab starts afresh on the new run by itself.
  const reloaded = page.waitForEvent('load');
  const other = await page.context().newPage();
  await other.goto(machine.url);
  await other.locator('#screen .grid-canvas').waitFor();
  await reloaded;
  await page.locator('#notice').waitFor({ state: 'hidden' });
  await page.locator('#screen .grid-canvas').waitFor();
  assert.equal(await page.locator('#screen.gone').count(), 0);
  await other.close();
});
