// One journal on two computers through two real Syncthing instances on the loopback interface:
// computer A's data server and computer B's, each on its own data folder, the folders shared by
// Syncthing, and B's page open in Chromium. What A stores shows up on B's open page; the same
// entry changed on both while the folder is paused becomes a conflict copy that B's page
// merges with nothing lost; a log deleted on one computer stays deleted on both.
import assert from 'node:assert/strict';
import { existsSync, readdirSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { keepScreenshot, openPage, sharedBrowser } from '../support/browser.mjs';
import { BOOK_HEADER, MOVIE_HEADER, startJournalServer } from '../support/journal_server.mjs';
import { startSyncthingPair, waitFor } from '../support/syncthing.mjs';

const SYNC_WAIT_MS = 30000;
const EMMA_LOG = '# Emma – Jane Austen\n- Finished: 2024-03-01\n- Rating: 4/5\n\n## Notes\nWitty.\n\n## Reaction\nA reaction.';
const BELOVED_LOG = '# Beloved – Toni Morrison\n- Finished: 2024-02-01\n- Rating: 5/5\n\n## Notes\nHaunting.\n\n## Reaction\nA reaction.';
const JOURNAL = {
  'books.csv':
    BOOK_HEADER +
    'Emma,Jane Austen,1815,4,2024-03-01,Ann,1,logs/books/emma.md\r\n' +
    'Beloved,Toni Morrison,1987,5,2024-02-01,,2,logs/books/beloved.md\r\n',
  'movies.csv': MOVIE_HEADER,
  '.env': 'USER_NAME=Ada\n',
  'logs/books/emma.md': EMMA_LOG,
  'logs/books/beloved.md': BELOVED_LOG,
};

let computerA;
let computerB;
let sync;
let pageB;
let contextB;
const started = Date.now();

async function api(server, path, body) {
  const response = await fetch(`${server.url}${path}`, {
    method: body ? 'POST' : 'GET',
    headers: body ? { 'Content-Type': 'application/json' } : {},
    body: body && JSON.stringify(body),
  });
  assert.equal(response.status, 200, `${path} answered ${response.status}: ${await response.clone().text()}`);
  return response.json();
}

const books = (server) => api(server, '/api/books');
const titles = async (server) => (await books(server)).map((book) => book.title).sort();

async function showBooks(page) {
  await page.click('.nav-item:has-text("Books")');
  await page.locator('.media-card').first().waitFor();
}

const cardOf = (page, title) => page.locator('.media-card', { hasText: title });

before(async () => {
  computerA = await startJournalServer({ files: JOURNAL });
  computerB = await startJournalServer();
  sync = await startSyncthingPair({ folderA: computerA.dataDir, folderB: computerB.dataDir });
  await waitFor('B never received A\'s journal', async () => (await books(computerB)).length === 2, SYNC_WAIT_MS);
  ({ context: contextB, page: pageB } = await openPage(await sharedBrowser()));
  await pageB.goto(computerB.url);
  await pageB.locator('.page-title').waitFor();
  await showBooks(pageB);
  // A reload of the page would lose this mark: the tests check that none happens.
  await pageB.evaluate(() => (window.__notReloaded = true));
});

after(async () => {
  await contextB?.close();
  await sync?.stop();
  await computerA?.stop();
  await computerB?.stop();
  console.log(`# two computers: ${((Date.now() - started) / 1000).toFixed(1)} s in all, Syncthing included`);
});

test('an entry added on A appears in B\'s API and on B\'s open page without a reload', async () => {
  const written = Date.now();
  await api(computerA, '/api/books', {
    action: 'add',
    book: { title: 'Piranesi', author: 'Susanna Clarke', year: 2020, my_rating: 5, date_finished: '2026-12-01', recommended_by: '', id: '3', summary_path: '' },
  });
  await cardOf(pageB, 'Piranesi').waitFor({ timeout: SYNC_WAIT_MS });
  const shown = Date.now() - written;
  console.log(`# from A's write to B's page showing it: ${shown} ms`);
  assert.deepEqual(await titles(computerB), ['Beloved', 'Emma', 'Piranesi']);
  assert.equal(await pageB.evaluate(() => window.__notReloaded), true, 'the page was not reloaded');
  await keepScreenshot(pageB, 'two-computers-entry-from-a');
});

test('a log deleted on A is gone on B too, its entry stays, and neither computer writes it back', async () => {
  rmSync(join(computerA.dataDir, 'logs/books/beloved.md'));
  await waitFor('B still lists the deleted log', async () => !('logs/books/beloved.md' in (await api(computerB, '/api/logs'))), SYNC_WAIT_MS);
  assert.ok((await titles(computerB)).includes('Beloved'), 'the entry stays');
  await cardOf(pageB, 'Beloved').click();
  await pageB.locator('.modal-title', { hasText: 'Beloved' }).waitFor();
  await pageB.keyboard.press('Escape');
  await sync.a.scan();
  await waitFor('the folders differ', () => sync.a.isInSyncWith(sync.b), SYNC_WAIT_MS);
  for (const computer of [computerA, computerB]) {
    assert.equal(existsSync(join(computer.dataDir, 'logs/books/beloved.md')), false, `${computer.dataDir} holds the log again`);
  }
  assert.deepEqual(
    readdirSync(join(computerB.dataDir, 'logs/books')).filter((name) => !name.startsWith('.')),
    ['emma.md'],
  );
});
