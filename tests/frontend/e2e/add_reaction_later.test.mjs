// Adding never waits on the AI: the entry and its log are stored at once, the reaction is
// written into the log afterwards (or the user is told why not), busy labels stay on the
// button that was clicked, and nothing the user cancelled is stored.
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { keepScreenshot } from '../support/browser.mjs';
import { OPEN_LIBRARY_DUNE, waitForToast } from '../support/collection_page.mjs';
import { field, plainLog } from '../support/entry_dialog.mjs';
import { withGeminiJournal } from '../support/journal.mjs';
import { BOOK_HEADER } from '../support/journal_server.mjs';

const prepareLogs = ({ server }) => mkdirSync(join(server.dataDir, 'logs/books'), { recursive: true });
const PLACEHOLDER = '(Could not generate reaction)';
const ADD = '.modal-footer .btn-primary';

async function fillAdd(page, title, notes) {
  await page.click('.fab');
  await field(page, 'Title').fill(title);
  await field(page, 'Notes').fill(notes);
}

// Resolves once the file at `name` in the data folder satisfies `holds`.
async function waitForData(server, name, holds) {
  while (!(existsSync(join(server.dataDir, name)) && holds(server.readData(name))))
    await new Promise((resolve) => setTimeout(resolve, 50));
}

test('with a slow provider the dialog closes at once and the reaction lands later, the notes kept', async () => {
  const replies = ['A late reaction.', { status: 503, message: 'The model is overloaded.' }];
  await withGeminiJournal({ replies, beforeOpen: prepareLogs }, async ({ server, gemini, page }) => {
    const release = gemini.hold();
    await fillAdd(page, 'Dune', 'Spice.');
    await page.click(ADD);
    await page.locator('.modal').waitFor({ state: 'detached' });
    assert.match(server.readData('books.csv'), /^Dune,.*,logs\/books\/dune\.md\r$/m, 'the entry is stored');
    assert.match(server.readData('logs/books/dune.md'), /\n## Notes\nSpice\.\n\n## Reaction\n/, 'and its log');
    const card = page.locator('.media-card', { hasText: 'Dune' });
    await card.locator('.reaction-writing').waitFor();
    await keepScreenshot(page, 'add-reaction-being-written');

    // The notes edited while the reaction is on its way (this save's own reaction fails).
    gemini.letThrough();
    await card.click();
    assert.equal(await page.locator('.modal .reaction-writing').count(), 1, 'the detail says so too');
    await page.click('text=Edit');
    await field(page, 'Notes').fill('Spice, and worms.');
    await page.click('text=Save & Refresh');
    await page.locator('.modal-footer .btn-primary', { hasText: /^Edit$/ }).waitFor();
    await waitForData(server, 'logs/books/dune.md', (log) => log.includes('Spice, and worms.'));

    release();
    await waitForData(server, 'logs/books/dune.md', (log) => log.endsWith('A late reaction.'));
    assert.match(server.readData('logs/books/dune.md'), /\n## Notes\nSpice, and worms\.\n\n## Reaction\nA late reaction\.$/);
    await page.locator('.modal .reaction-writing').waitFor({ state: 'detached' });
    assert.match(await plainLog(page), /\nA late reaction\.$/);
  });
});

test('a reaction that fails is told with its reason and a way to write it later', async () => {
  const overloaded = { status: 503, message: 'The model is overloaded.' };
  const replies = [overloaded, overloaded, 'Written after all.'];
  await withGeminiJournal({ replies, beforeOpen: prepareLogs }, async ({ server, gemini, page }) => {
    await fillAdd(page, 'Emma', 'Witty.');
    await page.click(ADD);
    const failures = page.locator('.toast.error', { hasText: 'The reaction could not be written: ' });
    await failures.first().waitFor();
    assert.match(await failures.first().locator('.toast-message').textContent(), /overloaded/, 'the reason');
    assert.ok(server.readData('logs/books/emma.md').endsWith(`## Reaction\n${PLACEHOLDER}`));
    await keepScreenshot(page, 'add-reaction-failed');

    // The toast's button asks again at once; the entry's detail offers the same later.
    await failures.first().locator('button', { hasText: 'Write reaction' }).click();
    await page.locator('.media-card', { hasText: 'Emma' }).click();
    await page.locator('.modal button', { hasText: 'Write reaction' }).click();
    await waitForData(server, 'logs/books/emma.md', (log) => log.endsWith('Written after all.'));
    assert.match(server.readData('logs/books/emma.md'), /\n## Notes\nWitty\.\n\n## Reaction\nWritten after all\.$/);
    assert.equal(gemini.prompts.length, 3, 'asked on the add, from the toast and from the detail');
  });
});

test('a lookup cancelled in flight, or a form cancelled before Add, stores nothing', async () => {
  await withGeminiJournal({ beforeOpen: prepareLogs }, async ({ server, images, page }) => {
    let askedFirst;
    const firstAsked = new Promise((resolve) => (askedFirst = resolve));
    let answerFirst;
    const firstAnswered = new Promise((resolve) => (answerFirst = resolve));
    let lookups = 0;
    await page.route(
      (url) => url.hostname === 'openlibrary.org',
      async (route) => {
        lookups += 1;
        if (lookups === 1) {
          askedFirst();
          await firstAnswered;
          await route.fulfill({ json: OPEN_LIBRARY_DUNE });
          return;
        }
        const emma = { ...OPEN_LIBRARY_DUNE.docs[0], title: 'Emma', author_name: ['Jane Austen'], cover_i: 42 };
        await route.fulfill({ json: { ...OPEN_LIBRARY_DUNE, docs: [emma] } });
      },
    );
    await fillAdd(page, 'Dune', 'Spice.');
    await page.click('text=🔍 Fetch Metadata');
    await firstAsked;
    assert.equal(await page.locator(ADD).textContent(), 'Add Book', 'the busy label is on the button clicked');
    assert.equal(await page.locator('.lookup-button').textContent(), 'Fetching...');
    await page.click('.modal-footer .btn-secondary');
    await page.locator('.modal').waitFor({ state: 'detached' });
    answerFirst();

    // A second lookup, answered at once, comes after the cancelled one in every way.
    await page.click('.fab');
    await field(page, 'Title').fill('Emma');
    await page.click('text=🔍 Fetch Metadata');
    await waitForToast(page, 'success', 'Metadata fetched');
    assert.deepEqual(images.asked, ['/b/id/42-M.jpg'], 'only the second cover is kept');
    assert.equal(await field(page, 'Author').inputValue(), 'Jane Austen');
    await page.click('.modal-footer .btn-secondary');

    assert.equal(server.readData('books.csv'), BOOK_HEADER);
    assert.deepEqual(readdirSync(join(server.dataDir, 'logs/books')), []);
  });
});

test('a cover stored in the instant before Cancel, or for a form then discarded, is taken back', async () => {
  await withGeminiJournal({ beforeOpen: prepareLogs }, async ({ server, images, page }) => {
    await page.route(
      (url) => url.hostname === 'openlibrary.org',
      (route) => route.fulfill({ json: OPEN_LIBRARY_DUNE }),
    );
    const covers = join(server.dataDir, 'covers');
    const storedCovers = () => (existsSync(covers) ? readdirSync(covers) : []);
    const discarded = () => page.waitForResponse((answer) => answer.url().endsWith('/api/covers/discard'));

    // The image is on its way to the data server when the dialog is cancelled.
    const release = images.hold();
    await fillAdd(page, 'Dune', 'Spice.');
    await page.click('text=🔍 Fetch Metadata');
    while (images.asked.length === 0) await new Promise((resolve) => setTimeout(resolve, 20));
    await page.click('.modal-footer .btn-secondary');
    await page.locator('.modal').waitFor({ state: 'detached' });
    const takenBack = discarded();
    release();
    await takenBack;
    assert.deepEqual(storedCovers(), []);

    // A looked-up cover shown in a form the user then discards goes with the form.
    await fillAdd(page, 'Dune', 'Spice.');
    await page.click('text=🔍 Fetch Metadata');
    await waitForToast(page, 'success', 'Metadata fetched');
    assert.equal(storedCovers().length, 1);
    await page.keyboard.press('Escape');
    const goneWithForm = discarded();
    await page.locator('.modal button', { hasText: 'Discard' }).click();
    await goneWithForm;
    assert.deepEqual(storedCovers(), []);
    assert.equal(server.readData('books.csv'), BOOK_HEADER);
  });
});
