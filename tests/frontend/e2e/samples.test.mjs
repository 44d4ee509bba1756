// The sample journal shown while both tables are empty: marked on screen, read-only, and never
// stored, backed up, counted or sent to the AI as the user's history.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import { SAMPLE_BOOKS, SAMPLE_MOVIES } from '../../../frontend/src/lib/samples.js';
import { keepScreenshot } from '../support/browser.mjs';
import { reactionsWritten } from '../support/collection_page.mjs';
import { withGeminiJournal } from '../support/journal.mjs';
import { BOOK_HEADER, MOVIE_HEADER } from '../support/journal_server.mjs';
import { importFile, SNAPSHOT_TIME, toastMatching } from '../support/service_import.mjs';

const SAMPLE_TITLES = [...SAMPLE_BOOKS, ...SAMPLE_MOVIES].map((entry) => entry.title);
const NO_HISTORY = "User's books:\nNone\n\nUser's movies:\nNone\n";

// A set-up journal with empty tables, a relay that asks a Gemini stand-in, and the page open
// on the samples.
const withEmptyJournal = (run) => withGeminiJournal({ replies: ['A reply.'], ready: '.media-card >> nth=5' }, run);

const cardTitles = (page) => page.locator('.card-title').allTextContents();

function assertNoSampleIn(text, what) {
  for (const title of SAMPLE_TITLES) assert.ok(!text.includes(title), `${what} names the sample "${title}"`);
}

test('samples carry a banner, open read-only and count in no statistic', async () => {
  await withEmptyJournal(async ({ page }) => {
    const banner = page.locator('.sample-banner');
    assert.match(await banner.textContent(), /disappear when you add your first book or movie/);
    assert.deepEqual(await page.locator('.stat-value').allTextContents(), ['0', '—', '0']);
    await keepScreenshot(page, 'samples-books');

    await page.locator('.media-card', { hasText: 'Pale Fire' }).click();
    const dialog = page.locator('.modal');
    assert.equal(await dialog.locator('.modal-title').textContent(), 'Pale Fire');
    assert.equal(await dialog.locator('button', { hasText: 'Edit' }).count(), 0, 'a sample has no Edit');
    assert.match(await dialog.locator('.modal-footer').textContent(), /Sample entry/);
    await keepScreenshot(page, 'samples-detail');
    await dialog.locator('.modal-close').click();

    await page.click('.view-toggle button:has-text("☰")');
    assert.equal(await page.locator('.media-table tbody tr').count(), 6);
    await page.locator('.media-table tbody tr').first().click();
    assert.equal(await dialog.locator('button', { hasText: 'Edit' }).count(), 0, 'nor from the table');
    await dialog.locator('.modal-close').click();

    await page.click('.nav-item:has-text("Movies")');
    await page.locator('.media-card').nth(4).waitFor();
    assert.equal(await banner.count(), 1);
    assert.deepEqual(await page.locator('.stat-value').allTextContents(), ['0', '—', '0']);

    await page.click('.nav-item:has-text("Calendar")');
    await page.click('.calendar-tab:has-text("Years")');
    await page.locator('.calendar-years').fill('5');
    const counts = await page.locator('.year-stat-count').allTextContents();
    assert.deepEqual(counts, Array(10).fill('0'), 'the calendar counts no sample');

    const mirrored = await page.evaluate(() => localStorage.getItem('quillora_logs'));
    assert.equal(mirrored, '{}', 'no sample log reaches web storage');
  });
});

test('a backup and an append import over the samples store none of them', async () => {
  await withEmptyJournal(async ({ server, page }) => {
    await page.click('.nav-item:has-text("Settings")');
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('text=📤 Export Backup')]);
    assert.deepEqual(JSON.parse(readFileSync(await download.path(), 'utf8')), { books: [], movies: [], logs: {} });

    // One review shares a sample's title: it is the user's own book, not a duplicate.
    const reviews = [
      { book: 'Pale Fire', rating: 4, read_status: 'read', updated_at: '2024-05-01 10:00:00 UTC' },
      { book: 'Stoner', rating: 5, read_status: 'read', updated_at: '2024-06-01 10:00:00 UTC' },
    ];
    await importFile(page, { name: 'review.json', mimeType: 'application/json', buffer: Buffer.from(JSON.stringify(reviews)) });
    await toastMatching(page, `^Imported 2 books\\. Restore snapshot ${SNAPSHOT_TIME} to undo\\.$`);
    assert.equal(
      server.readData('books.csv'),
      `${BOOK_HEADER}Pale Fire,,,4,2024-05-01,Goodreads,1,\r\nStoner,,,5,2024-06-01,Goodreads,2,\r\n`,
    );
    assert.equal(server.readData('movies.csv'), MOVIE_HEADER);

    await page.click('.nav-item:has-text("Books")');
    assert.deepEqual(await cardTitles(page), ['Stoner', 'Pale Fire']);
    assert.equal(await page.locator('.sample-banner').count(), 0);
    await page.click('.nav-item:has-text("Movies")');
    assert.equal(await page.locator('.empty-title').textContent(), 'Your cinema awaits');
  });
});

test('the conversation and the reaction never hear of the samples; the first entry ends them', async () => {
  await withEmptyJournal(async ({ page, gemini }) => {
    await page.click('.nav-item:has-text("Conversation")');
    await page.click('.chat-suggestion >> nth=0');
    await page.locator('.chat-message.assistant:has-text("A reply.")').waitFor();
    assertNoSampleIn(gemini.prompts[0], 'the conversation');
    assert.ok(gemini.prompts[0].includes(NO_HISTORY));

    await page.click('.nav-item:has-text("Books")');
    await page.click('.fab');
    await page.locator('.modal input').first().fill('Stoner');
    await page.click('.modal-footer .btn-primary');
    await page.locator('.toast-message:text-is("Book added")').waitFor();
    // The reaction is asked for once the entry is stored.
    await reactionsWritten(page, ['Stoner']);
    assertNoSampleIn(gemini.prompts[1], 'the reaction prompt');
    assert.ok(gemini.prompts[1].includes(NO_HISTORY));

    assert.deepEqual(await cardTitles(page), ['Stoner']);
    assert.equal(await page.locator('.sample-banner').count(), 0);
    await page.click('.nav-item:has-text("Movies")');
    assert.equal(await page.locator('.empty-title').textContent(), 'Your cinema awaits');

    await page.reload();
    await page.locator('.media-card').first().waitFor();
    assert.deepEqual(await cardTitles(page), ['Stoner'], 'a reload shows the stored entry alone');
  });
});
