// Books and films without a rating: "Not rated" wherever a rating shows, and left out of the
// average.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { keepScreenshot } from '../support/browser.mjs';
import { withJournal } from '../support/journal.mjs';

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
