// The calendar leads to entries: a day or month that holds entries lists their titles when it
// is focused or hovered, and choosing a title opens that entry's detail dialog on its page.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { keepScreenshot } from '../support/browser.mjs';
import { withJournal } from '../support/journal.mjs';
import { tabTo } from '../support/keyboard.mjs';

// The browser's clock and zone are UTC, so this is the calendar's today.
const TODAY = new Date().toISOString().slice(0, 10);

test('a day with entries lists its titles on keyboard focus; choosing one opens its detail dialog', async () => {
  const books =
    `Dune,Frank Herbert,1965,5,${TODAY},,b1,\r\n` +
    `Emma,Jane Austen,1815,4,${TODAY},,b2,\r\n` +
    `Middlemarch,George Eliot,1871,4,${TODAY},,b3,\r\n`;
  const movies = `Heat,Michael Mann,1995,9,${TODAY},,m1,\r\n`;
  await withJournal({ books, movies, timezoneId: 'UTC' }, async ({ page }) => {
    await page.click('.nav-item:has-text("Calendar")');
    await page.locator('.calendar-grid').waitFor();
    await page.focus('.calendar-tab.active');
    await tabTo(page, page.locator('button.calendar-cell.today'));
    const titles = page.locator('.calendar-popover .calendar-entry');
    assert.deepEqual(await titles.locator('.calendar-entry-title').allTextContents(), [
      'Dune',
      'Emma',
      'Middlemarch',
      'Heat',
    ]);
    assert.deepEqual(await titles.locator('.calendar-entry-kind').allTextContents(), ['Book', 'Book', 'Book', 'Movie']);
    await keepScreenshot(page, 'calendar-day-titles');

    // Escape hides the titles and leaves the focus on the day.
    await page.keyboard.press('Escape');
    assert.equal(await titles.count(), 0);
    assert.equal(await page.evaluate(() => document.activeElement.matches('.calendar-cell.today')), true);
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('Tab');

    await tabTo(page, titles.filter({ hasText: 'Emma' }), 3);
    await page.keyboard.press('Enter');
    const dialog = page.locator('.modal');
    await dialog.waitFor();
    assert.equal(await page.locator('.nav-item.active').textContent(), '📚Books');
    assert.equal(await dialog.locator('.modal-title').textContent(), 'Emma');
    assert.equal(await dialog.locator('.detail-creator').textContent(), 'Jane Austen');

    // The request is done with: going back to Books later opens no dialog.
    await page.click('.modal-close');
    await page.click('.nav-item:has-text("Movies")');
    await page.click('.nav-item:has-text("Books")');
    await page.locator('.media-card').first().waitFor();
    assert.equal(await dialog.count(), 0);
  });
});

test('a month lists its titles on hover, and a film opens on the Movies page', async () => {
  const books = `Dune,Frank Herbert,1965,5,${TODAY},,b1,\r\n`;
  const movies = `Heat,Michael Mann,1995,9,${TODAY},,m1,\r\n`;
  await withJournal({ books, movies, timezoneId: 'UTC' }, async ({ page }) => {
    await page.click('.nav-item:has-text("Calendar")');
    await page.click('.calendar-tab:has-text("12 Months")');
    const current = page.locator('.month-grid > *').last();
    await current.hover();
    assert.deepEqual(await current.locator('.calendar-entry-title').allTextContents(), ['Dune', 'Heat']);
    await keepScreenshot(page, 'calendar-month-titles');
    await current.locator('.calendar-entry', { hasText: 'Heat' }).click();
    await page.locator('.modal .detail-creator', { hasText: 'Michael Mann' }).waitFor();
    assert.equal(await page.locator('.nav-item.active').textContent(), '🍿Movies');
    assert.equal(await page.locator('.modal-title').textContent(), 'Heat');
  });
});
