// sheethost as a person runs it beside itself and on a folder that keeps
// nothing: two runs on two ports, each in its own tab of one browser, each
// keep working, reloads included; and settings that cannot be saved are
// said in the page.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { start, startServer, artifacts } from './harness.mjs';

let machine;
before(async () => {
  mkdirSync(artifacts, { recursive: true });
  machine = await start();
  await machine.snapshots.until((s) => s.windows.length > 0, 'the first snapshot');
});
after(async () => { await machine?.stop(); });

// Until the tab draws a snapshot of its run, with no notice over it.
async function drawsItsRun(page) {
  await page.waitForFunction(() => Number(document.getElementById('screen').dataset.version) > 0);
  assert.equal(await page.locator('#notice').isHidden(), true,
               await page.locator('#notice').textContent());
}

test('two sheethosts in one browser each keep their tab, reloaded or not', async () => {
  const folder = mkdtempSync(path.join(tmpdir(), 'tavixl-second-run-'));
  const second = await startServer(['--port', '0', '--windows-dir', folder]);
  const context = machine.page.context();
  const other = await context.newPage();
  try {
    await drawsItsRun(machine.page);
    await other.goto(second.url);
    await drawsItsRun(other);
    // Each run's cookie is its own: the first tab's reload is let in.
    await machine.page.reload();
    await drawsItsRun(machine.page);
    await other.reload();
    await drawsItsRun(other);
    const names = (await context.cookies()).map((c) => c.name).sort();
    assert.deepEqual(names, [`tavixl_token_${new URL(machine.url).port}`,
                             `tavixl_token_${new URL(second.url).port}`].sort());
  } finally {
    await other.close();
    await second.stop();
    rmSync(folder, { recursive: true, force: true });
  }
});

test('settings that cannot be saved are said in the page', async () => {
  const folder = mkdtempSync(path.join(tmpdir(), 'tavixl-plain-'));
  const plain = path.join(folder, 'plain');
  writeFileSync(plain, 'a file where the Windows directory should be');
  const nowhere = await start({ args: ['--windows-dir', plain] });
  try {
    const s = await nowhere.snapshots.until((s) => s.notice && s, 'a notice');
    assert.equal(s.notice, `settings will not be saved: ${plain}: is not a folder`);
    const notice = nowhere.page.locator('#notice');
    await notice.filter({ hasText: 'settings will not be saved' }).waitFor();
    assert.equal(await notice.textContent(), s.notice);
    assert.equal(await notice.evaluate((n) => n.classList.contains('grave')), false);
    await nowhere.page.screenshot({ path: path.join(artifacts, 'settings-not-saved.png') });
  } finally {
    await nowhere.stop();
    rmSync(folder, { recursive: true, force: true });
  }
});
