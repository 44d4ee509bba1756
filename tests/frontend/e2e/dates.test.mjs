// Dates in the browser, with the clock stopped in zones on both sides of UTC: a stored date
// shows as the day it names, a new entry is dated the user's own today, the calendar files an
// entry under its own day, month and year, and the calendar's years field can be retyped.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { keepScreenshot } from '../support/browser.mjs';
import { withJournal } from '../support/journal.mjs';

// One moment per zone near its midnight: 20:00 on 16 December in Los Angeles is already the
// 17th by UTC; 08:00 on the 17th in Tokyo and 10:00 on the 17th in Kiritimati are still the
// 16th by UTC.
const CLOCKS = [
  { zone: 'America/Los_Angeles', now: '2026-12-17T04:00:00Z', today: '2026-12-16' },
  { zone: 'UTC', now: '2026-12-16T23:30:00Z', today: '2026-12-16' },
  { zone: 'Asia/Tokyo', now: '2026-12-16T23:00:00Z', today: '2026-12-17' },
  { zone: 'Pacific/Kiritimati', now: '2026-12-16T20:00:00Z', today: '2026-12-17' },
];

const bookRow = (title, date, id) => `${title},A,2020,4,${date},,${id},\r\n`;

// A journal with the given tables, its page opened with the clock stopped at `now` in `zone`.
async function withJournalAt({ zone, now }, tables, run) {
  const stopClock = ({ page }) => page.clock.setFixedTime(new Date(now));
  await withJournal({ ...tables, timezoneId: zone, beforeOpen: stopClock }, ({ page }) => run(page));
}

for (const clock of CLOCKS) {
  test(`a stored date shows as the day it names (${clock.zone})`, async () => {
    const tables = { books: bookRow('Dune', '2026-12-10', 1), movies: 'Heat,M,1995,8,2026-01-01,,2,\r\n' };
    await withJournalAt(clock, tables, async (page) => {
      assert.equal(await page.locator('.media-card .date-badge').textContent(), 'Dec 10, 2026');
      await page.click('.media-card');
      assert.match(await page.locator('.modal .detail-meta').textContent(), /✅ Dec 10, 2026/);
      if (clock.zone === 'America/Los_Angeles') await keepScreenshot(page, 'dates-detail-los-angeles');
      await page.click('.modal-close');
      await page.click('.nav-item:has-text("Movies")');
      assert.equal(await page.locator('.media-card .date-badge').textContent(), 'Jan 1, 2026');
    });
  });

  test(`the add dialog dates a new entry the user's today (${clock.zone})`, async () => {
    await withJournalAt(clock, { books: bookRow('Dune', '2026-12-10', 1) }, async (page) => {
      await page.click('.fab');
      assert.equal(await page.getByLabel('Date Finished').inputValue(), clock.today);
      if (clock.zone === 'America/Los_Angeles') await keepScreenshot(page, 'dates-add-los-angeles');
    });
  });
}

// The calendar's cells that hold entries, as their day text and emojis.
async function filledCells(page) {
  const cells = page.locator('.calendar-cell.has-items');
  const texts = [];
  for (const cell of await cells.all()) {
    const day = await cell.locator('.calendar-day').textContent();
    texts.push([day, await cell.locator('.calendar-emojis').textContent()]);
  }
  return texts;
}

for (const clock of CLOCKS.filter(({ zone }) => zone !== 'Pacific/Kiritimati')) {
  test(`the calendar files an entry under its own day, month and year (${clock.zone})`, async () => {
    const tables = {
      books: bookRow('Today', clock.today, 1) + bookRow('First', '2026-12-01', 2),
      movies: 'New Year,M,2020,8,2026-01-01,,3,\r\nEve,M,2020,8,2025-12-31,,4,\r\n',
    };
    await withJournalAt(clock, tables, async (page) => {
      await page.click('.nav-item:has-text("Calendar")');
      await page.locator('.calendar-grid').waitFor();
      const todayDay = String(Number(clock.today.slice(8)));
      assert.equal(await page.locator('.calendar-cell.today .calendar-day').textContent(), todayDay);
      assert.deepEqual(await filledCells(page), [
        ['Dec 1', '📚'],
        [todayDay, '📚'],
      ]);
      await page.locator('.calendar-cell.today').scrollIntoViewIfNeeded();
      const zoneName = clock.zone.split('/').at(-1).toLowerCase();
      await keepScreenshot(page, `dates-calendar-${zoneName}`);

      await page.click('.calendar-tab:has-text("12 Months")');
      const monthStats = (label) =>
        page.locator('.month-card').filter({ hasText: label }).locator('.month-stats').textContent();
      assert.equal(await monthStats('Dec 2026'), '📚 2');
      assert.equal(await monthStats('Nov 2026'), '—');
      assert.equal(await monthStats('Jan 2026'), '🍿 1');

      await page.click('.calendar-tab:has-text("Years")');
      const yearCounts = [];
      for (const card of await page.locator('.year-card').all()) {
        const counts = await card.locator('.year-stat-count').allTextContents();
        yearCounts.push([await card.locator('.year-number').textContent(), ...counts]);
      }
      assert.deepEqual(yearCounts, [
        ['2026', '2', '1'],
        ['2025', '0', '1'],
        ['2024', '0', '0'],
      ]);
    });
  });
}

test('the years field can be emptied and retyped; its bounds apply when it is left or Enter is pressed', async () => {
  await withJournalAt(CLOCKS[1], { books: bookRow('Dune', '2026-12-10', 1) }, async (page) => {
    await page.click('.nav-item:has-text("Calendar")');
    await page.click('.calendar-tab:has-text("Years")');
    const field = page.locator('.calendar-years');
    const cards = page.locator('.year-card');
    const shows = async (text, count) => {
      assert.equal(await field.inputValue(), text);
      assert.equal(await cards.count(), count);
    };

    await field.fill('');
    await shows('', 3);
    await keepScreenshot(page, 'dates-years-emptied');
    await field.pressSequentially('5');
    await shows('5', 5);

    await field.fill('');
    await field.press('Tab');
    await shows('5', 5);

    await field.fill('25');
    await shows('25', 20);
    await field.press('Enter');
    await shows('20', 20);

    await field.fill('0');
    await field.press('Tab');
    await shows('1', 1);
  });
});
