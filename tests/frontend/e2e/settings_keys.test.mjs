// The API keys of the Settings page against the real server: a cleared key stays cleared
// wherever it is kept, and typing sends the keys once it pauses, not once per keystroke.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { setImmediate as setImmediatePromise } from 'node:timers/promises';
import { withJournal } from '../support/journal.mjs';
import { openSettings } from '../support/settings_page.mjs';
import { recordSettingsSends } from '../support/settings_sends.mjs';

// A page that never sends what it should waits for a send that never comes.
const WAITS = { timeout: 60000 };
const TMDB_FIELD = 'input[placeholder="For movie metadata"]';

const storedSettings = async (server) => (await fetch(`${server.url}/api/config`)).json();

// Everywhere the page and the server keep the TMDB key once the page has loaded again.
async function tmdbKeyEverywhere(server, page) {
  await page.reload();
  await openSettings(page);
  const config = await (await fetch(`${server.url}/api/config`)).json();
  return {
    field: await page.inputValue(TMDB_FIELD),
    webStorage: await page.evaluate(() => localStorage.getItem('quillora_tmdb_key')),
    getConfig: config.TMDB_API_KEY,
    settingsFile: server.readData('.env').match(/^TMDB_API_KEY=.*$/m)?.[0],
  };
}

test('a cleared key stays cleared in the field, web storage and the settings file', WAITS, async () => {
  await withJournal({ settings: 'TMDB_API_KEY=tmdb-old\n', open: false }, async ({ server, page }) => {
    await page.goto(server.url);
    await openSettings(page);
    assert.equal(await page.inputValue(TMDB_FIELD), 'tmdb-old');
    const sends = recordSettingsSends(page);
    await page.fill(TMDB_FIELD, '');
    await page.locator(TMDB_FIELD).blur();
    await sends.answered({ TMDB_API_KEY: '' });

    assert.deepEqual(await tmdbKeyEverywhere(server, page), {
      field: '',
      webStorage: '',
      getConfig: '',
      settingsFile: 'TMDB_API_KEY=',
    });
  });
});

test('a key the settings file no longer holds is not brought back from web storage', WAITS, async () => {
  await withJournal({ open: false }, async ({ server, page }) => {
    await page.goto(server.url);
    await openSettings(page);
    const sends = recordSettingsSends(page);
    await page.fill(TMDB_FIELD, 'tmdb-typed');
    await page.locator(TMDB_FIELD).blur();
    await sends.answered({ TMDB_API_KEY: 'tmdb-typed' });
    // Cleared outside this page, e.g. by hand in the file.
    server.writeData('.env', server.readData('.env').replace(/^TMDB_API_KEY=.*$/m, 'TMDB_API_KEY='));

    const reloadSends = recordSettingsSends(page);
    const keys = await tmdbKeyEverywhere(server, page);
    await reloadSends.answered({ AI_PROVIDER: 'gemini' });
    assert.deepEqual(keys, { field: '', webStorage: '', getConfig: '', settingsFile: 'TMDB_API_KEY=' });
    assert.ok(!reloadSends.bodies().some((body) => 'TMDB_API_KEY' in body), 'the load sends no TMDB key');
    assert.match(server.readData('.env'), /^TMDB_API_KEY=$/m);
  });
});

test('typing sends a key once it pauses, at once when leaving the field or the page', WAITS, async () => {
  await withJournal({ open: false }, async ({ server, page }) => {
    // The page's timers advance only through runFor, so a pause is the test's to make.
    await page.clock.install({ time: new Date('2026-01-01T00:00:00Z') });
    await page.goto(server.url);
    await openSettings(page);
    await page.clock.pauseAt(new Date('2026-01-01T00:01:00Z'));

    const sends = recordSettingsSends(page);
    await page.locator(TMDB_FIELD).pressSequentially('0123456789abcde');
    await page.clock.runFor(1000);
    await sends.answered({ TMDB_API_KEY: '0123456789abcde' });
    assert.deepEqual(sends.bodies(), [{ TMDB_API_KEY: '0123456789abcde' }], '15 characters, one request');

    await page.locator('input[placeholder="AIza..."]').pressSequentially('gemini');
    await page.keyboard.press('Tab');
    await sends.answered({ GEMINI_API_KEY: 'gemini' });
    assert.equal(sends.bodies().length, 2);

    await page.locator('input[placeholder="sk-ant-..."]').pressSequentially('sk-ant');
    await page.goto('about:blank');
    // A send as the page goes is no longer the page's to report, so the server is asked.
    while ((await storedSettings(server)).ANTHROPIC_API_KEY !== 'sk-ant') await setImmediatePromise();
    assert.match(server.readData('.env'), /^ANTHROPIC_API_KEY=sk-ant$/m);
  });
});
