// An entry's whole life against the real data server: delete with its confirmation and Undo,
// a refused delete, editing title and date, shelves, and covers shown from the data folder.
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { keepScreenshot } from '../support/browser.mjs';
import { waitForToast } from '../support/collection_page.mjs';
import { field, plainLog, saveEdit } from '../support/entry_dialog.mjs';
import { COVER_PNG } from '../support/image_stand_in.mjs';
import { withGeminiJournal } from '../support/journal.mjs';
import { recordPosts } from '../support/posts.mjs';

// A table written by hand and by an earlier version: a column of someone else's, a rating
// written "4.0", a quoted cell, and the shelf and cover columns.
const HEADER = 'title,author,year,my_rating,date_finished,recommended_by,id,summary_path,shelf_mark,status,cover\r\n';
const EMMA = 'Emma,Jane Austen,1815,4.0,2024-03-01,"Ann, my aunt",b1,logs/books/emma.md,x,,covers/openlibrary-1-M.png\r\n';
const BELOVED = 'Beloved,Toni Morrison,1987,5,2024-02-01,,b2,,,,covers/missing-M.jpg\r\n';
const DUNE = 'Dune,Frank Herbert,1965,0,,,b3,,,reading,\r\n';
const EMMA_LOG = '# Emma – Jane Austen\n- Finished: 2024-03-01\n- Rating: 4/5\n\n## Notes\nWitty.\n\n## Reaction\nOld.';

function journal(extra = {}) {
  return {
    files: {
      'books.csv': HEADER + EMMA + BELOVED + DUNE,
      'logs/books/emma.md': EMMA_LOG,
      'covers/openlibrary-1-M.png': COVER_PNG,
    },
    ...extra,
  };
}

async function openEntry(page, title) {
  await page.locator('.media-card', { hasText: title }).click();
  await page.locator('.modal-title', { hasText: title }).waitFor();
}

test('delete asks first, removes the row and keeps the log; Undo brings the row back byte for byte', async () => {
  await withGeminiJournal(journal(), async ({ server, page }) => {
    const posts = recordPosts(page, '/api/books');
    await openEntry(page, 'Emma');
    await page.click('.modal-footer >> text=Delete');
    const question = page.locator('.modal', { hasText: 'Delete this book?' });
    assert.match(await question.textContent(), /"Emma" will be removed from your journal/);
    await question.locator('text=Cancel').click();
    assert.equal(posts.length, 0, 'a cancelled delete sends nothing');

    await page.click('.modal-footer >> text=Delete');
    await keepScreenshot(page, 'entry-delete-confirm');
    await question.locator('.btn-danger').click();
    await waitForToast(page, 'success', '"Emma" deleted');
    assert.deepEqual(posts[0], { book: { id: 'b1' }, action: 'delete' }, 'deleted by id only');
    assert.equal(server.readData('books.csv'), HEADER + BELOVED + DUNE);
    assert.equal(server.readData('logs/books/emma.md'), EMMA_LOG, 'the log stays on disk');
    assert.equal(await page.locator('.modal').count(), 0);
    assert.equal(await page.locator('.media-card', { hasText: 'Emma' }).count(), 0);

    await keepScreenshot(page, 'entry-delete-undo');
    await page.click('.toast-action:text-is("Undo")');
    await waitForToast(page, 'success', '"Emma" restored');
    assert.equal(server.readData('books.csv'), HEADER + EMMA + BELOVED + DUNE);
    await openEntry(page, 'Emma');
    assert.equal(await plainLog(page), EMMA_LOG, 'the restored entry finds its log');
  });
});

test('Undo brings back a row whose rating, written by hand, is off the half-star scale', async () => {
  const odd = 'Beloved,Toni Morrison,1987,4.3,2024-02-01,,b2,,,,\r\n';
  await withGeminiJournal(journal({ files: { 'books.csv': HEADER + odd + DUNE } }), async ({ server, page }) => {
    await openEntry(page, 'Beloved');
    await page.click('.modal-footer >> text=Delete');
    await page.locator('.modal', { hasText: 'Delete this book?' }).locator('.btn-danger').click();
    await waitForToast(page, 'success', '"Beloved" deleted');
    await page.click('.toast-action:text-is("Undo")');
    await waitForToast(page, 'success', '"Beloved" restored');
    assert.equal(server.readData('books.csv'), HEADER + odd + DUNE);
  });
});

test('a refused delete keeps the entry shown and says why', async () => {
  await withGeminiJournal(journal(), async ({ server, page }) => {
    await page.route('**/api/books', (route) =>
      route.request().method() === 'POST'
        ? route.fulfill({ status: 500, json: { error: 'the disk is full' } })
        : route.fallback(),
    );
    await openEntry(page, 'Emma');
    await page.click('.modal-footer >> text=Delete');
    await page.locator('.modal .btn-danger', { hasText: 'Delete' }).last().click();
    await waitForToast(page, 'error', 'Deleting the book failed: the disk is full');
    assert.equal(await page.locator('.modal-title', { hasText: 'Emma' }).count(), 1, 'the detail dialog stays');
    assert.equal(await page.locator('.media-card', { hasText: 'Emma' }).count(), 1);
    assert.equal(server.readData('books.csv'), HEADER + EMMA + BELOVED + DUNE);
  });
});

test('editing title and date rewrites the row and the log headline and keeps the log path', async () => {
  await withGeminiJournal(journal({ replies: ['New reaction.'] }), async ({ server, page }) => {
    await openEntry(page, 'Emma');
    await page.click('text=Edit');
    await field(page, 'Title').fill('Emma (Penguin)');
    await field(page, 'Date Finished').fill('2024-04-02');
    await saveEdit(page);
    await waitForToast(page, 'success', 'Book updated');
    assert.equal(
      server.readData('books.csv'),
      HEADER +
        'Emma (Penguin),Jane Austen,1815,4,2024-04-02,"Ann, my aunt",b1,logs/books/emma.md,x,,covers/openlibrary-1-M.png\r\n' +
        BELOVED +
        DUNE,
    );
    assert.equal(
      server.readData('logs/books/emma.md'),
      '# Emma (Penguin) – Jane Austen\n- Finished: 2024-04-02\n- Rating: 4/5\n\n## Notes\nWitty.\n\n## Reaction\nNew reaction.',
    );
    assert.ok(!existsSync(join(server.dataDir, 'logs/books/emma_penguin.md')));
  });
});

test('shelves: the finished shelf is the first view, the others apart, and only finished entries count', async () => {
  await withGeminiJournal({ books: 'Emma,Jane Austen,1815,4,2024-03-01,,b1,\r\n' }, async ({ server, page }) => {
    const tab = (label) => page.locator('.shelf-tab').filter({ hasText: new RegExp(`^${label}\\d+$`) });
    assert.equal(await tab('Read').getAttribute('aria-selected'), 'true');
    assert.equal(await page.locator('.stat-card', { hasText: 'Books read' }).locator('.stat-value').textContent(), '1');

    await page.click('.fab');
    await field(page, 'Title').fill('Middlemarch');
    await page.selectOption('.modal .shelf-select', 'want-to-read');
    assert.equal(await field(page, 'Date Finished').count(), 0, 'no date of finishing on this shelf');
    assert.equal(await page.locator('.modal .rating-input').count(), 0, 'and no rating');
    await page.click('.modal-footer .btn-primary');
    await waitForToast(page, 'success', 'Book added');

    assert.deepEqual(await page.locator('.media-card .card-title').allTextContents(), ['Emma']);
    assert.equal(await tab('Want to read').locator('.shelf-count').textContent(), '1');
    assert.equal(await page.locator('.stat-card', { hasText: 'Books read' }).locator('.stat-value').textContent(), '1');
    await tab('Want to read').click();
    assert.deepEqual(await page.locator('.media-card .card-title').allTextContents(), ['Middlemarch']);
    assert.equal(await page.locator('.media-card .shelf-badge').textContent(), 'Want to read', 'no rating to show');
    await keepScreenshot(page, 'entry-shelves');

    const [header, added, emma] = server.readData('books.csv').split('\r\n');
    assert.equal(header, 'title,author,year,my_rating,date_finished,recommended_by,id,summary_path,status');
    assert.match(added, /^Middlemarch,,,0,,,[^,]+,logs\/books\/middlemarch\.md,want-to-read$/);
    assert.equal(emma, 'Emma,Jane Austen,1815,4,2024-03-01,,b1,,', 'an earlier row keeps its cells, its shelf empty');
    assert.match(server.readData('logs/books/middlemarch.md'), /^# Middlemarch – \n- Shelf: Want to read\n/);

    await tab('Reading').click();
    assert.equal(await page.locator('.empty-title').textContent(), 'Nothing on this shelf');
  });
});

test('covers come from the data folder with every catalogue out of reach; a missing one leaves the card whole', async () => {
  await withGeminiJournal(journal(), async ({ server, page }) => {
    const outside = [];
    await page.route(
      (url) => url.host !== new URL(server.url).host,
      (route) => {
        outside.push(route.request().url());
        route.abort();
      },
    );
    await page.reload();
    const emmaCover = page.locator('.media-card', { hasText: 'Emma' }).locator('img.card-cover');
    await emmaCover.waitFor();
    assert.equal(await emmaCover.getAttribute('src'), '/api/covers/openlibrary-1-M.png');
    await page.waitForFunction(
      () => document.querySelector('.media-card img.card-cover')?.naturalWidth === 20,
    );
    const beloved = page.locator('.media-card', { hasText: 'Beloved' });
    await page.waitForFunction(() => document.querySelectorAll('img.card-cover').length === 1);
    assert.equal(await beloved.locator('.card-title').textContent(), 'Beloved', 'a broken cover is left out');
    await openEntry(page, 'Emma');
    await page.waitForFunction(() => document.querySelector('img.detail-cover')?.naturalWidth === 20);
    await keepScreenshot(page, 'entry-cover-detail');
    assert.deepEqual(outside, []);
  });
});
