// The Calendar page in the browser: today's entry on the cell marked today in zones on both
// sides of UTC, the month and year views and the years field.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { keepScreenshot } from '../support/browser.mjs';
import { withJournal } from '../support/journal.mjs';

// A journal with the given tables, its page on the Calendar.
async function withCalendar(options, run) {
  await withJournal(options, async ({ page }) => {
    await page.click('.nav-item:has-text("Calendar")');
    await page.locator('.calendar-grid').waitFor();
    await run(page);
  });
}

for (const zone of ['Pacific/Kiritimati', 'Pacific/Pago_Pago']) {
  test(`an entry added today shows on the cell marked today (${zone})`, async () => {
    // Dated as the add form dates a new entry: today in the browser's zone (en-CA writes dates
    // as YYYY-MM-DD).
    const todayISO = new Intl.DateTimeFormat('en-CA', { timeZone: zone }).format(new Date());
    const books = `Today,A,2025,4,${todayISO},,1,\r\n`;
    await withCalendar({ books, timezoneId: zone }, async (page) => {
      const today = page.locator('.calendar-cell.today');
      assert.equal(await today.count(), 1);
      assert.equal(await today.locator('.calendar-emojis').textContent(), '📚');
      assert.match(await today.getAttribute('class'), /has-items/);
      // The day number is the browser's local day, whatever the UTC date.
      const localDay = await page.evaluate(() => new Date().getDate());
      assert.match(await today.locator('.calendar-day').textContent(), new RegExp(`${localDay}$`));
      const cells = await page.locator('.calendar-cell').count();
      assert.ok(cells === 35 || cells === 42, `${cells} cells`);
      assert.deepEqual(await page.locator('.calendar-header-cell').allTextContents(), [
        'Mon',
        'Tue',
        'Wed',
        'Thu',
        'Fri',
        'Sat',
        'Sun',
      ]);
    });
  });
}

test('the month and year views, and the years field', async () => {
  const todayISO = new Date().toISOString().slice(0, 10);
  const books = `Today,A,2025,4,${todayISO},,1,\r\n`;
  // A stored film keeps the samples away; its date lies outside every view.
  const movies = 'Old,B,1999,8,2000-01-01,,1,\r\n';
  await withCalendar({ books, movies, timezoneId: 'UTC' }, async (page) => {
    await page.evaluate(() => document.fonts.ready);
    await keepScreenshot(page, 'calendar-30-days');
    await page.click('.calendar-tab:has-text("12 Months")');
    assert.equal(await page.locator('.calendar-tab.active').textContent(), '12 Months');
    const cards = page.locator('.month-card');
    assert.equal(await cards.count(), 12);
    const label = await page.evaluate(() =>
      new Date().toLocaleDateString('en-US', { month: 'short', year: 'numeric' }),
    );
    assert.equal(await cards.last().locator('.month-name').textContent(), label);
    assert.equal(await cards.last().locator('.month-stats').textContent(), '📚 1');
    const empty = cards.first().locator('.month-stats span');
    assert.equal(await empty.textContent(), '—');
    assert.equal(await empty.evaluate((node) => getComputedStyle(node).color), 'rgb(212, 207, 198)');
    await keepScreenshot(page, 'calendar-12-months');

    await page.click('.calendar-tab:has-text("Years")');
    const field = page.locator('.calendar-years');
    assert.equal(await field.inputValue(), '3');
    assert.equal(await page.locator('.year-card').count(), 3);
    // An emptied field stays empty while a new number is typed; the cards keep their count.
    await field.fill('');
    assert.equal(await field.inputValue(), '');
    assert.equal(await page.locator('.year-card').count(), 3);
    await field.fill('5');
    const years = await page.locator('.year-number').allTextContents();
    const thisYear = new Date().getUTCFullYear();
    assert.deepEqual(
      years.map(Number),
      [0, 1, 2, 3, 4].map((back) => thisYear - back),
    );
    assert.deepEqual(await page.locator('.year-card >> nth=4').locator('.year-stat-count').allTextContents(), [
      '0',
      '0',
    ]);
    await keepScreenshot(page, 'calendar-years');
  });
});
