// What the Goodreads import reports against what it stored, and books and films without a
// rating: "Not rated" wherever a rating shows, and left out of the average.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { keepScreenshot } from '../support/browser.mjs';
import { withJournal } from '../support/journal.mjs';
import { chooseReviewFile, toastShown } from '../support/settings_page.mjs';

// Chooses a Goodreads export of unrated, read reviews of `titles`.
function upload(page, titles) {
  const reviews = titles.map((book) => ({
    book,
    rating: 0,
    read_status: 'read',
    updated_at: '2024-05-01 10:00:00 UTC',
  }));
  return chooseReviewFile(page, JSON.stringify(reviews));
}

const storedRows = (server) => server.readData('books.csv').split('\r\n').slice(1, -1);

test('the import toast counts the books it added and those the journal already held', async () => {
  const books = 'Dune,Frank Herbert,1965,5,2024-01-02,,1,\r\nBlood Meridian,Cormac McCarthy,1985,4,,,2,\r\n';
  await withJournal({ books }, async ({ server, page }) => {
    await page.click('.nav-item:has-text("Settings")');
    const five = ['Dune', 'Piranesi', ' blood meridian', 'Middlemarch', 'Stoner'];
    await upload(page, five);
    await toastShown(page, 'Imported 3 books; 2 were already in your journal');
    assert.equal(storedRows(server).length, 5);
    await keepScreenshot(page, 'import-counts-toast');

    await upload(page, five);
    await toastShown(page, 'No new books; 5 were already in your journal');
    assert.equal(storedRows(server).length, 5);

    await upload(page, ['Stoner', 'Emma', 'Emma']);
    await toastShown(page, 'Imported 1 book; 1 was already in your journal; 1 was repeated in the file');
    assert.equal(storedRows(server).length, 6);

    await page.click('.radio-option:has-text("Replace")');
    await upload(page, ['Emma']);
    await page.locator('.modal button:has-text("Replace")').click();
    await toastShown(page, 'Replaced your books with 1 imported book');
    assert.deepEqual(storedRows(server), ['Emma,,,,2024-05-01,Goodreads,1,']);
  });
});

test('a rating of 0 reads "Not rated" on cards, rows and details, and stays out of the average', async () => {
  const books =
    'Emma,Jane Austen,1815,4,2024-03-01,,1,\r\n' +
    'Unrated,Anon,,0,2024-02-01,,2,\r\n' +
    'Blank,Anon,,,2024-01-01,,3,\r\n';
  const movies = 'Heat,Michael Mann,1995,8,2024-03-01,,1,\r\nRan,Akira Kurosawa,1985,0,2024-02-01,,2,\r\n';
  await withJournal({ books, movies }, async ({ page }) => {
    const stats = () => page.locator('.stat-value').allTextContents();
    const badges = () => page.locator('.media-card .rating-badge').allTextContents();
    assert.deepEqual(await stats(), ['3', '4.0', '0']);
    assert.deepEqual(await badges(), ['★ 4/5', 'Not rated', 'Not rated']);
    await keepScreenshot(page, 'not-rated-cards');

    await page.locator('.media-card', { hasText: 'Blank' }).click();
    assert.equal(await page.locator('.detail-rating').textContent(), 'Not rated');
    await keepScreenshot(page, 'not-rated-detail');
    await page.locator('.modal-close').click();
    await page.click('.view-toggle button:has-text("☰")');
    assert.deepEqual(await page.locator('.media-table .table-rating').allTextContents(), [
      '★ 4/5',
      'Not rated',
      'Not rated',
    ]);
    await keepScreenshot(page, 'not-rated-table');

    await page.click('.nav-item:has-text("Movies")');
    assert.deepEqual(await stats(), ['2', '8.0', '0']);
    assert.deepEqual(await badges(), ['★ 8/10', 'Not rated']);
    await page.locator('.media-card', { hasText: 'Ran' }).click();
    assert.equal(await page.locator('.detail-rating').textContent(), 'Not rated');
  });
});
