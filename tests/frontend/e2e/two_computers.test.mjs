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

const conflictCopies = (folder) => readdirSync(folder).filter((name) => name.includes('.sync-conflict-'));

// Every entry each computer added while the other was away, and the version of Emma and of her
// log chosen in the merge.
const MERGED_TITLES = ['Beloved', 'Circe', 'Emma', 'Middlemarch', 'Piranesi'];

async function changeEmma(computer, { where, added }) {
  const emma = (await books(computer)).find((book) => book.title === 'Emma');
  await api(computer, '/api/books', { action: 'update', book: { ...emma, recommended_by: `Ann, ${where}` } });
  await api(computer, '/api/logs', { path: 'logs/books/emma.md', content: EMMA_LOG.replace('Witty.', `Witty. Read again ${where}.`) });
  // Each computer gives its new entry the next free id: the same id on both.
  const id = String(Math.max(...(await books(computer)).map((book) => Number(book.id))) + 1);
  await api(computer, '/api/books', {
    action: 'add',
    book: { title: added.title, author: added.author, year: added.year, my_rating: 4, date_finished: '2026-12-10', recommended_by: '', id, summary_path: '' },
  });
}

test('the same entry and log changed on both computers while paused: B merges, both keep every entry and the choice', async () => {
  await sync.a.setFolderPaused(true);
  await sync.b.setFolderPaused(true);
  await changeEmma(computerA, { where: 'on the train', added: { title: 'Circe', author: 'Madeline Miller', year: 2018 } });
  // Syncthing keeps the newer file under its name; B's is written a second later.
  await new Promise((resolve) => setTimeout(resolve, 1100));
  await changeEmma(computerB, { where: 'at home', added: { title: 'Middlemarch', author: 'George Eliot', year: 1871 } });
  // B's changes went to B's server straight from the test, which its page is not told of (the
  // server never echoes its own writes): the page reads them as if it had made them.
  await pageB.reload();
  await cardOf(pageB, 'Middlemarch').waitFor();
  await pageB.evaluate(() => (window.__notReloaded = true));
  await sync.a.setFolderPaused(false);
  await sync.b.setFolderPaused(false);

  const banner = pageB.locator('.merge-banner');
  await banner.waitFor({ timeout: SYNC_WAIT_MS });
  await waitFor('B lacks a conflict copy of the log', () => conflictCopies(join(computerB.dataDir, 'logs/books')).length === 1, SYNC_WAIT_MS);
  await waitFor('B\'s page lists fewer than two copies', async () => (await banner.textContent()).includes('2 changes'), SYNC_WAIT_MS);
  assert.match(await banner.textContent(), /A merge is waiting/);
  assert.equal(conflictCopies(computerB.dataDir).length, 1, 'one conflict copy of books.csv');
  await banner.getByRole('button', { name: 'Review and merge' }).click();
  const dialog = pageB.getByRole('dialog', { name: 'Merge the changes from another computer' });
  await dialog.waitFor();
  await keepScreenshot(pageB, 'two-computers-merge');
  // Emma: the train's version (the other computer's); her log: both sides' notes.
  const emmaChoice = dialog.getByRole('radiogroup', { name: 'Which version of "Emma" to keep' });
  assert.equal(await emmaChoice.getByRole('radio', { name: /This computer's \(newer\)/ }).isChecked(), true, 'the newer side is chosen first');
  await emmaChoice.locator('label', { hasText: "The other computer's" }).click();
  await dialog.getByRole('radiogroup', { name: 'What to keep of logs/books/emma.md' }).locator('label', { hasText: 'Combine' }).click();
  await dialog.getByRole('button', { name: 'Merge', exact: true }).click();
  await banner.waitFor({ state: 'detached', timeout: SYNC_WAIT_MS });

  for (const computer of [computerB, computerA]) {
    await waitFor(`${computer.dataDir} lacks the merged journal`, async () => (await titles(computer)).join() === MERGED_TITLES.join(), SYNC_WAIT_MS);
    const stored = await books(computer);
    assert.equal(stored.find((book) => book.title === 'Emma').recommended_by, 'Ann, on the train');
    assert.equal(new Set(stored.map((book) => book.id)).size, stored.length, 'every entry has an id of its own');
    await waitFor(`${computer.dataDir} lacks the combined log`, async () => {
      const log = (await api(computer, '/api/logs'))['logs/books/emma.md'];
      return log.includes('Read again on the train.') && log.includes('Read again at home.');
    }, SYNC_WAIT_MS);
    await waitFor(`${computer.dataDir} still holds conflict copies`, () =>
      conflictCopies(computer.dataDir).length === 0 && conflictCopies(join(computer.dataDir, 'logs/books')).length === 0, SYNC_WAIT_MS);
    assert.equal(conflictCopies(join(computer.dataDir, 'sync-conflicts')).length, 1, 'the table\'s copy is kept');
    assert.equal(conflictCopies(join(computer.dataDir, 'sync-conflicts/logs/books')).length, 1, 'the log\'s copy is kept');
  }
  for (const title of MERGED_TITLES) await cardOf(pageB, title).waitFor();
  assert.equal(await pageB.evaluate(() => window.__notReloaded), true, 'the page was not reloaded');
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
